#include "FontHeader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace FontHeader;

const std::filesystem::path Fixtures = std::filesystem::path(ENGINE_SOURCE_DIR) / "tests" / "fixtures" / "media";

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

EVeredicto Judge(const std::string& font) { return Leer((const unsigned char*)font.data(), font.size()); }

unsigned long BE(const std::string& s, size_t at, int bytes) {
    unsigned long v = 0;
    for (int i = 0; i < bytes; i++) v = v << 8 | (unsigned char)s[at + i];
    return v;
}
void PutBE(std::string& s, size_t at, long value, int bytes) {
    for (int i = 0; i < bytes; i++) s[at + i] = (char)((unsigned long)value >> (8 * (bytes - 1 - i)) & 0xFF);
}

// Where a table of the font starts (its record is found by tag).
size_t Table(const std::string& font, const char* tag) {
    for (size_t i = 0; i < BE(font, 4, 2); i++)
        if (font.compare(12 + 16 * i, 4, tag) == 0) return BE(font, 12 + 16 * i + 8, 4);
    ADD_FAILURE() << "no table " << tag;
    return 0;
}
size_t Record(const std::string& font, const char* tag) {
    for (size_t i = 0; i < BE(font, 4, 2); i++)
        if (font.compare(12 + 16 * i, 4, tag) == 0) return 12 + 16 * i;
    return 0;
}

// The fixture font: 2048 units per em, so 4 em is 8192 units.
TEST(FontHeader, JudgesLinesAndGlyphsAsTheLibraryPlacesThem) {
    const std::string sana = Read(Fixtures / "fuente_sana.ttf");
    ASSERT_EQ(BE(sana, Table(sana, "head") + 18, 2), 2048u);
    const size_t head = Table(sana, "head"), hhea = Table(sana, "hhea"), os2 = Table(sana, "OS/2"),
                 hmtx = Table(sana, "hmtx"), glyf = Table(sana, "glyf"), loca = Table(sana, "loca");
    size_t g = 1;  // the first glyph with an outline after .notdef (long offsets)
    while (BE(sana, loca + 4 * g + 4, 4) == BE(sana, loca + 4 * g, 4)) g++;
    const size_t box = glyf + BE(sana, loca + 4 * g, 4), advance = hmtx + 4 * g, bearing = advance + 2;
    struct Case {
        const char* name;
        std::function<void(std::string&)> change;
        EVeredicto expected;
    };
    const Case cases[] = {
        {"as made", [](std::string&) {}, ACEPTADA},
        {"'true' tag", [](std::string& f) { f.replace(0, 4, "true"); }, ACEPTADA},
        {"CFF tag without CFF outlines", [](std::string& f) { f.replace(0, 4, "OTTO"); }, NO_SOPORTADA},
        {"collection", [](std::string& f) { f.replace(0, 4, "ttcf"); }, NO_SOPORTADA},
        {"no glyf table", [&](std::string& f) { f.replace(Record(f, "glyf"), 4, "xxxx"); }, NO_SOPORTADA},
        {"directory past the end", [](std::string& f) { PutBE(f, 4, 4000, 2); }, DANADA},
        {"head past the end", [&](std::string& f) { PutBE(f, Record(f, "head") + 8, (long)f.size() - 40, 4); },
         DANADA},
        {"no hmtx table", [&](std::string& f) { f.replace(Record(f, "hmtx"), 4, "xxxx"); }, DANADA},
        {"loca one glyph short",
         [&](std::string& f) { PutBE(f, Record(f, "loca") + 12, (long)BE(f, Record(f, "loca") + 12, 4) - 4, 4); },
         DANADA},
        {"15 units per em", [&](std::string& f) { PutBE(f, head + 18, 15, 2); }, DESMESURADA},
        {"16 units per em", [&](std::string& f) { PutBE(f, head + 18, 16, 2); }, DESMESURADA},
        {"ascender 4 em", [&](std::string& f) { PutBE(f, hhea + 4, 8192, 2); }, ACEPTADA},
        {"ascender past 4 em", [&](std::string& f) { PutBE(f, hhea + 4, 8193, 2); }, DESMESURADA},
        {"descender past -4 em", [&](std::string& f) { PutBE(f, hhea + 6, -8193, 2); }, DESMESURADA},
        {"line gap past 4 em", [&](std::string& f) { PutBE(f, hhea + 8, 8193, 2); }, DESMESURADA},
        {"ascender below descender", [&](std::string& f) { PutBE(f, hhea + 4, -484, 2); }, DESMESURADA},
        {"ascender at descender", [&](std::string& f) { PutBE(f, hhea + 4, -483, 2); }, ACEPTADA},
        // OS/2's metrics count only where the library takes them.
        {"wild OS/2 metrics unused", [&](std::string& f) { PutBE(f, os2 + 68, -32768, 2); }, ACEPTADA},
        {"OS/2 metrics asked for", [&](std::string& f) { PutBE(f, os2 + 68, -32768, 2); PutBE(f, os2 + 62, 128, 2); },
         DESMESURADA},
        {"OS/2 metrics when the header's are 0",
         [&](std::string& f) { PutBE(f, hhea + 4, 0, 4); PutBE(f, os2 + 68, 9000, 2); }, DESMESURADA},
        {"Windows metrics when the others are 0",
         [&](std::string& f) { PutBE(f, hhea + 4, 0, 4); PutBE(f, os2 + 68, 0, 4); PutBE(f, os2 + 76, 9000, 2); },
         DESMESURADA},
        {"advance 4 em", [&](std::string& f) { PutBE(f, advance, 8192, 2); }, ACEPTADA},
        {"advance past 4 em", [&](std::string& f) { PutBE(f, advance, 8193, 2); }, DESMESURADA},
        {"bearing -4 em", [&](std::string& f) { PutBE(f, bearing, -8192, 2); }, ACEPTADA},
        {"bearing past -4 em", [&](std::string& f) { PutBE(f, bearing, -8193, 2); }, DESMESURADA},
        {"right edge past 4 em",
         [&](std::string& f) { PutBE(f, bearing, 8192 - (long)(BE(f, box + 6, 2) - BE(f, box + 2, 2)) + 1, 2); },
         DESMESURADA},
        {"top past 4 em", [&](std::string& f) { PutBE(f, box + 8, 8193, 2); }, DESMESURADA},
        {"bottom past -4 em", [&](std::string& f) { PutBE(f, box + 4, -8193, 2); }, DESMESURADA},
        {"box of a glyph without outline", [&](std::string& f) { PutBE(f, box, 0, 2); PutBE(f, box + 8, 30000, 2); },
         ACEPTADA},
    };
    for (const Case& c : cases) {
        std::string font = sana;
        c.change(font);
        EXPECT_EQ(Judge(font), c.expected) << c.name;
    }
    for (size_t size : {0, 11, 12, 200}) EXPECT_NE(Judge(sana.substr(0, size)), ACEPTADA) << size;
}

TEST(FontHeader, RefusesTheIssuesFontsAndAcceptsRealOnes) {
    EXPECT_EQ(Judge(Read(Fixtures / "fuente_izquierda.ttf")), DESMESURADA);
    EXPECT_EQ(Judge(Read(Fixtures / "fuente_metricas.ttf")), DESMESURADA);
    EXPECT_EQ(Judge(Read(Fixtures / "fuente_em16.ttf")), DESMESURADA);
    EXPECT_EQ(Judge(Read(Fixtures / "fuente_corrida.ttf")), ACEPTADA);  // drawn safely instead
    std::vector<std::filesystem::path> real;
    for (const char* folder : {"/usr/share/fonts/truetype/dejavu", ENGINE_SOURCE_DIR "/demo/resources/common/fonts",
                               "/usr/share/fonts/opentype/urw-base35"})
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".ttf" || entry.path().extension() == ".otf") real.push_back(entry.path());
    ASSERT_GE(real.size(), 40u);  // fonts-dejavu-core, the demo's three and fonts-urw-base35 (CFF outlines)
    for (const auto& path : real) EXPECT_EQ(Judge(Read(path)), ACEPTADA) << path;
}

}  // namespace
