// Reads a text file line by line with a bound on the line length, so that no listing or system
// file can grow a line without limit.
#pragma once

#include <cstdio>
#include <string>

class CLineReader {
public:
    // The reader borrows the file; the caller closes it.
    CLineReader(FILE* file, size_t maxLength) : File(file), MaxLength(maxLength) {}

    // Next line without its line feed. A line longer than the bound is consumed whole and
    // returned cut to the bound, with Overlong() true. False at the end of the file.
    bool Next(std::string& line);
    bool Overlong() const { return IndOverlong; }

private:
    FILE* File;
    size_t MaxLength;
    bool IndOverlong = false;
};
