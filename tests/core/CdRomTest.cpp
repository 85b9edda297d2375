/*
 * Tests the fstab handling of CCdRom through its static functions. ParseFstabLine splits one line
 * into fields, FstabLineMatchesDrive says whether a parsed line names a given drive, and DriveRoot
 * reads the file set by SetFstabPath to find that drive's mount folder. The first test checks
 * lines one by one; the second writes a scratch fstab and checks which line wins and what comes
 * back when no line or no file fits. The fstab path is shared static state, so the test ends by
 * setting it to an empty path, which FstabPath reports as /etc/fstab.
 */
#include "CdRom.h"
#include "PakTestTools.h"

#include <gtest/gtest.h>

using namespace paktest;

namespace {

// Each fstab line against the drive /dev/hdc: does it parse, which mount point, does it match.
TEST(CdRomFstab, LinesParseAndMatchTheDrive) {
    // One line checked against /dev/hdc: whether it parses, the mount point it yields and whether
    // it names that drive.
    struct Case {
        const char* line;
        bool parses;
        const char* mountPoint;
        bool matches;
    };
    // The drive name matches without regard to case. A supermount line matches through its dev=
    // option, but dev= on an iso9660 line does not. A tab does not split fields, so the tab line's
    // second field is iso9660. Four fields are refused.
    const Case cases[] = {
        {"/dev/hdc /mnt/cdrom iso9660 ro,user,noauto 0 0", true, "/mnt/cdrom", true},
        {"   /DEV/HDC   /media/cd   auto   ro   0 0", true, "/media/cd", true},
        {"none /mnt/cdrom supermount dev=/dev/hdc,fs=auto 0 0", true, "/mnt/cdrom", true},
        {"none /mnt/cdrom supermount dev=/dev/hdd,fs=auto 0 0", true, "/mnt/cdrom", false},
        {"none /mnt/cdrom iso9660 dev=/dev/hdc 0 0", true, "/mnt/cdrom", false},
        {"/dev/hdc\t/mnt/cdrom iso9660 ro 0 0", true, "iso9660", false},
        {"/dev/hda1 / ext3 defaults 0 1", true, "/", false},
        {"# <file system> <mount point> <type> <options> <dump> <pass>", true, "<file", false},
        {"/dev/hdc /mnt/cdrom iso9660 ro", false, "", false},
        {"", false, "", false},
    };
    // ASSERT stops at the first line whose parse result is wrong, because reading fields from a
    // line that should have failed would mean nothing.
    for (const Case& c : cases) {
        SFstabLine line;
        ASSERT_EQ(CCdRom::ParseFstabLine(c.line, line), c.parses) << c.line;
        if (!c.parses) continue;
        EXPECT_EQ(line.MountPoint, c.mountPoint) << c.line;
        EXPECT_EQ(CCdRom::FstabLineMatchesDrive(line, "/dev/hdc"), c.matches) << c.line;
    }
    // A supermount line with an empty dev= value parses but does not match an empty drive name.
    SFstabLine none;
    ASSERT_TRUE(CCdRom::ParseFstabLine("none /mnt/cdrom supermount dev=,fs=auto 0 0", none));
    EXPECT_FALSE(CCdRom::FstabLineMatchesDrive(none, ""));
}

// The short /dev/hdc line and the line longer than MaxLineLength are skipped without hiding the
// lines after them. The first full /dev/hdc line wins over the later one. A drive with no line, or
// a missing file, gives the drive name with a slash added. An empty drive gives an empty string.
TEST(CdRomFstab, FirstMatchingLineGivesTheRoot) {
    std::string dir = ScratchDir();
    WriteFile(dir + "fstab",
              "/dev/hdc short line\n" + std::string(CCdRom::MaxLineLength + 10, 'x') +
                  "\n/dev/hda1 / ext3 defaults 0 1\n"
                  "/dev/hdc /mnt/cdrom iso9660 ro 0 0\n"
                  "/dev/hdc /mnt/other iso9660 ro 0 0\n"
                  "/dev/hdd / iso9660 ro 0 0\n");
    CCdRom::SetFstabPath(dir + "fstab");
    EXPECT_EQ(CCdRom::DriveRoot("/dev/hdc"), "/mnt/cdrom/");
    EXPECT_EQ(CCdRom::DriveRoot("/dev/hdd"), "/");
    EXPECT_EQ(CCdRom::DriveRoot("/dev/sr0"), "/dev/sr0/");
    EXPECT_EQ(CCdRom::DriveRoot(""), "");
    CCdRom::SetFstabPath(dir + "missing");
    EXPECT_EQ(CCdRom::DriveRoot("/dev/hdc"), "/dev/hdc/");
    CCdRom::SetFstabPath("");
    EXPECT_EQ(CCdRom::FstabPath(), "/etc/fstab");
}

}  // namespace
