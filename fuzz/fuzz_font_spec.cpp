// Font descriptions and text layout on arbitrary texts.
#include <cstdint>
#include <cstring>
#include <string>

#include "SDLRaster.h"
#include "TextLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    int boxWidth = (int8_t)data[0] * 4;
    std::string text((const char*)data + 1, size - 1);

    SFontSpec spec = ParseFontSpec(text.c_str());
    if (spec.FileName.size() > text.size()) __builtin_trap();

    // Widths that vary by character, as a real font's do.
    CTextLayout layout;
    layout.Layout(text.c_str(), boxWidth, [](const char* line) {
        int width = 0;
        for (const unsigned char* p = (const unsigned char*)line; *p; p++) width += 1 + *p % 13;
        return width;
    });
    if (layout.NumLines() < 1) __builtin_trap();
    for (int i = 0; i < layout.NumLines(); i++)
        if (strlen(layout.LineText(i)) > text.size()) __builtin_trap();
    return 0;
}
