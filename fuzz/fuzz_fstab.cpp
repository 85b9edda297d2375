// fstab text: any content gives a mount point only from a line that parses and names the drive.
#include "CdRom.h"

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    FILE* fstab = fmemopen((void*)data, size, "r");
    if (!fstab) return 0;
    std::string mountPoint;
    bool found = CCdRom::FindMountPoint(fstab, "/dev/hdc", mountPoint);
    fclose(fstab);
    if (found && (mountPoint.empty() || mountPoint.find(' ') != std::string::npos)) __builtin_trap();
    return 0;
}
