#include "TextLayout.h"

#include <cstring>

namespace {

const char Blank = ' ';

size_t SkipBlanks(const std::string& text, size_t pos) {
    while (pos < text.size() && text[pos] == Blank) pos++;
    return pos;
}

}  // namespace

int CTextLayout::MeasureRange(const std::string& text, size_t start, size_t end, const MeasureFn& measure) {
    Scratch.assign(text, start, end - start);
    return measure(Scratch.c_str());
}

// A line grows word by word until a piece reaches the box width; when the piece overflows, the
// line ends at its last blank, so the overflowing word opens the next line. A run of blanks is
// one separator but stays inside the line; a lone word wider than the box keeps its own line.
size_t CTextLayout::LineEnd(const std::string& text, size_t start, int boxWidth, const MeasureFn& measure) {
    size_t pieceEnd = start;
    int pieceWidth = -1;
    for (size_t search = start;;) {
        size_t word = SkipBlanks(text, search);
        pieceEnd = text.find(Blank, word);
        if (pieceEnd == std::string::npos) {
            pieceEnd = text.size();
            pieceWidth = MeasureRange(text, start, pieceEnd, measure);
            break;
        }
        pieceWidth = MeasureRange(text, start, pieceEnd, measure);
        if (pieceWidth >= boxWidth) break;
        search = pieceEnd;
    }
    if (pieceWidth > boxWidth) {
        size_t lastBlank = text.rfind(Blank, pieceEnd - 1);
        if (pieceEnd > start && lastBlank != std::string::npos && lastBlank >= start) return lastBlank;
    }
    return pieceEnd;
}

void CTextLayout::AddLine(size_t start, size_t end, const MeasureFn& measure) {
    if ((size_t)NumLinesUsed == Lines.size()) Lines.emplace_back();
    SLine& line = Lines[NumLinesUsed++];
    line.Text.assign(Shown, start, end - start);
    line.Start = start;
    line.Width = measure(line.Text.c_str());
}

void CTextLayout::AlignLastLineWithTail(int boxWidth, const MeasureFn& measure) {
    SLine& last = Lines[NumLinesUsed - 1];
    if (last.Start > Tail.size()) return;  // the tail is not the complete text: keep the width
    size_t end = LineEnd(Tail, last.Start, boxWidth, measure);
    last.Width = MeasureRange(Tail, last.Start, end, measure);
}

void CTextLayout::Layout(const char* text, int boxWidth, const MeasureFn& measure) {
    if (!text) text = "";
    const char* mark = strchr(text, RevealMark);
    HasTail = mark != nullptr;
    if (HasTail) {
        Shown.assign(text, (size_t)(mark - text));
        Tail.assign(mark + 1);
    } else {
        Shown.assign(text);
    }

    // Leading blanks stay in the first line only; every other line starts at a word.
    NumLinesUsed = 0;
    size_t start = 0;
    do {
        size_t end = LineEnd(Shown, start, boxWidth, measure);
        AddLine(start, end, measure);
        start = SkipBlanks(Shown, end);
    } while (start < Shown.size());

    if (HasTail) AlignLastLineWithTail(boxWidth, measure);
}
