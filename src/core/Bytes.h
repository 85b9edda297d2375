// Numbers of fixed width read from bytes in a file's byte order, whatever the machine's.
#pragma once

namespace Bytes {

inline unsigned LE16(const unsigned char* p) { return p[0] | (unsigned)p[1] << 8; }
inline unsigned long LE32(const unsigned char* p) { return LE16(p) | (unsigned long)LE16(p + 2) << 16; }
inline unsigned long long LE64(const unsigned char* p) { return LE32(p) | (unsigned long long)LE32(p + 4) << 32; }
inline unsigned BE16(const unsigned char* p) { return (unsigned)p[0] << 8 | p[1]; }
inline unsigned long BE32(const unsigned char* p) { return (unsigned long)BE16(p) << 16 | BE16(p + 2); }

}  // namespace Bytes
