/*
 * Finds the folder where a CD-ROM drive's files can be read. DriveNames lists SDL's drives, unless
 * a replacement list has been set. DriveRoot turns a drive name into a folder by scanning the
 * fstab file for the first entry whose device is that drive, or a supermount entry whose options
 * name it. The fstab path and the replacement list live in function-local statics, so setting
 * either one affects every later call until it is reset.
 */
#include "CdRom.h"

#include "GeneralFuntions.h"
#include "LineReader.h"

#include <SDL/SDL.h>

namespace {

const char* const kDefaultFstab = "/etc/fstab";

// A function-local static, so the default is in place on first use whatever the order in which
// statics are initialised.
std::string& FstabPathSetting() {
    static std::string path = kDefaultFstab;
    return path;
}

// Holds a borrowed pointer that DriveNames dereferences, so the caller's vector must outlive every
// call made while it is set.
const std::vector<std::string>*& ReplacedDrives() {
    static const std::vector<std::string>* drives = nullptr;
    return drives;
}

bool IsScanfBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

void SkipBlanks(const std::string& line, size_t& pos) {
    while (pos < line.size() && IsScanfBlank(line[pos])) pos++;
}

// One field up to the next space (a tab stays inside the field); never empty.
bool ReadField(const std::string& line, size_t& pos, std::string& field) {
    // Leading blanks of every kind are skipped, but the field then ends only at a space; for
    // "\t/dev/hdc\t/mnt x" the field is "/dev/hdc\t/mnt".
    SkipBlanks(line, pos);
    size_t start = pos;
    while (pos < line.size() && line[pos] != ' ') pos++;
    field.assign(line, start, pos - start);
    return !field.empty();
}

}  // namespace

std::vector<std::string> CCdRom::DriveNames() {
    if (ReplacedDrives()) return *ReplacedDrives();
    std::vector<std::string> names;
    int count = SDL_CDNumDrives();
    for (int drive = 0; drive < count; drive++) {
        const char* name = SDL_CDName(drive);
        // A null name becomes "", which keeps each index equal to its SDL drive number;
        // FstabLineMatchesDrive never matches an empty name.
        names.push_back(name ? name : "");
    }
    return names;
}

std::string CCdRom::DriveRoot(const std::string& drive) {
    std::string root = drive;
#if !defined(__APPLE__)
    // Elsewhere SDL names the device; the files are where fstab mounts it. On Mac OS X the
    // name already is the mount point.
    FILE* fstab = fopen(FstabPath().c_str(), "r");
    // When the file cannot be opened, the root stays the drive name itself.
    if (fstab) {
        std::string mountPoint;
        if (FindMountPoint(fstab, drive, mountPoint)) root = mountPoint;
        fclose(fstab);
    }
#endif
    // For example, "/mnt/cdrom" becomes "/mnt/cdrom/"; an empty root gets no separator.
    if (!root.empty() && root.back() != '/' && root.back() != '\\') root += '/';
    return root;
}

bool CCdRom::ParseFstabLine(const std::string& line, SFstabLine& out) {
    size_t pos = 0;
    if (!ReadField(line, pos, out.Device) || !ReadField(line, pos, out.MountPoint) ||
        !ReadField(line, pos, out.Type) || !ReadField(line, pos, out.Options))
        return false;
    SkipBlanks(line, pos);
    out.Rest.assign(line, pos, std::string::npos);
    // A line needs a fifth field, so "/dev/hdc /mnt/cdrom iso9660 ro" with nothing after the
    // options is rejected.
    return !out.Rest.empty();
}

bool CCdRom::FstabLineMatchesDrive(const SFstabLine& line, const std::string& drive) {
    if (drive.empty()) return false;
    // The device is compared without regard to case.
    if (EqualsNoCase(line.Device, drive.c_str())) return true;
    return line.Device == "none" && line.Type == "supermount" &&
           line.Options.find("dev=" + drive) != std::string::npos;
}

bool CCdRom::FindMountPoint(FILE* fstab, const std::string& drive, std::string& mountPoint) {
    CLineReader reader(fstab, MaxLineLength);
    std::string text;
    SFstabLine line;
    while (reader.Next(text)) {
        // Lines the reader flags as overlong, and lines with fewer than five fields, are passed
        // over rather than ending the search.
        if (reader.Overlong() || !ParseFstabLine(text, line)) continue;
        if (FstabLineMatchesDrive(line, drive)) {
            mountPoint = line.MountPoint;
            return true;
        }
    }
    return false;
}

// An empty path restores the default /etc/fstab.
void CCdRom::SetFstabPath(const std::string& path) { FstabPathSetting() = path.empty() ? kDefaultFstab : path; }

const std::string& CCdRom::FstabPath() { return FstabPathSetting(); }

void CCdRom::ReplaceDriveNames(const std::vector<std::string>* names) { ReplacedDrives() = names; }
