/*
 * Reads one line per call, keeping its first MaxLength bytes.
 */
#include "LineReader.h"

bool CLineReader::Next(std::string& line) {
    line.clear();
    IndOverlong = false;
    if (!File) return false;
    int c = fgetc(File);
    // A final line feed yields no extra empty line.
    if (c == EOF) return false;
    for (; c != EOF && c != '\n'; c = fgetc(File)) {
        if (line.size() < MaxLength) line += (char)c;
        else IndOverlong = true;
    }
    return true;
}
