// Word wrapping of one text into lines for a box of a given width. The buffers are kept between
// calls, so laying out the same texts every frame allocates nothing once they have grown.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CTextLayout {
public:
    // Width in pixels of a text in the font being laid out.
    typedef std::function<int(const char*)> MeasureFn;

    // Text before this character is shown; the text after it is the complete text, used only to
    // align the last shown line as it will stand when everything is shown.
    static constexpr char RevealMark = '\x01';

    void Layout(const char* text, int boxWidth, const MeasureFn& measure);

    int NumLines() const { return NumLinesUsed; }
    const char* LineText(int i) const { return Lines[i].Text.c_str(); }
    int LineWidth(int i) const { return Lines[i].Width; }
    // Where the line starts in the text laid out, and its length.
    size_t LineStart(int i) const { return Lines[i].Start; }
    size_t LineLength(int i) const { return Lines[i].Text.size(); }

private:
    struct SLine {
        std::string Text;
        size_t Start;
        int Width;
    };

    size_t LineEnd(const std::string& text, size_t start, int boxWidth, const MeasureFn& measure);
    int MeasureRange(const std::string& text, size_t start, size_t end, const MeasureFn& measure);
    void AddLine(size_t start, size_t end, const MeasureFn& measure);
    void AlignLastLineWithTail(int boxWidth, const MeasureFn& measure);

    std::string Shown;
    std::string Tail;
    bool HasTail = false;
    std::string Scratch;
    std::vector<SLine> Lines;
    int NumLinesUsed = 0;
};
