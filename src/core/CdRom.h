// Platform layer for the CD-ROM fallback of pak archives: the drives SDL knows of and where each
// one is mounted.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// One line of an fstab file, split into its first five blank-separated fields (the fifth is the
// rest of the line). A tab does not separate fields.
struct SFstabLine {
    std::string Device;
    std::string MountPoint;
    std::string Type;
    std::string Options;
    std::string Rest;
};

class CCdRom {
public:
    static const size_t MaxLineLength = 4096;

    // Names SDL gives for the CD-ROM drives (device paths on Linux), in drive order.
    static std::vector<std::string> DriveNames();
    // Folder that holds the drive's files, always ending in a separator unless empty.
    static std::string DriveRoot(const std::string& drive);

    static bool ParseFstabLine(const std::string& line, SFstabLine& out);
    // The drive's own device, or a supermount entry whose options name the drive.
    static bool FstabLineMatchesDrive(const SFstabLine& line, const std::string& drive);
    // Mount point of the first matching line; false when none matches.
    static bool FindMountPoint(FILE* fstab, const std::string& drive, std::string& mountPoint);

    // Seams for tests: another fstab file ("" restores /etc/fstab) and a fixed drive list
    // (null restores SDL's).
    static void SetFstabPath(const std::string& path);
    static const std::string& FstabPath();
    static void ReplaceDriveNames(const std::vector<std::string>* names);
};
