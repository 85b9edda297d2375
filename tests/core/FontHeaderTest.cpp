/*
 * Tests FontHeader::Leer, which reads raw font bytes and returns one of four verdicts: ACEPTADA,
 * NO_SOPORTADA, DANADA or DESMESURADA. The tests read fixture fonts, patch single big-endian
 * fields through BE, PutBE, Table and Record, and check that the verdict changes exactly at the
 * bounds set by the Max...Octavos constants. Other tests cover which glyphs a replacement
 * character map makes reachable, which face of a collection counts, fonts saved from reported
 * problems and the real fonts installed on the system.
 */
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

// Reads the whole file as bytes; binary mode keeps every byte as it is.
std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

EVeredicto Judge(const std::string& font) { return Leer((const unsigned char*)font.data(), font.size()); }

// Reads bytes big-endian from offset at; for example, bytes 0x08 0x00 give 2048.
unsigned long BE(const std::string& s, size_t at, int bytes) {
    unsigned long v = 0;
    for (int i = 0; i < bytes; i++) v = v << 8 | (unsigned char)s[at + i];
    return v;
}
// Writes the low bytes of value big-endian. A negative value goes through unsigned long as two's
// complement, so -484 in two bytes becomes 0xFE1C.
void PutBE(std::string& s, size_t at, long value, int bytes) {
    for (int i = 0; i < bytes; i++) s[at + i] = (char)((unsigned long)value >> (8 * (bytes - 1 - i)) & 0xFF);
}

// Where a table of the font starts (its record is found by tag).
size_t Table(const std::string& font, const char* tag) {
    // numTables is the 2-byte field at offset 4. Directory records are 16 bytes each from offset
    // 12: tag, checksum, offset at +8, length at +12.
    for (size_t i = 0; i < BE(font, 4, 2); i++)
        if (font.compare(12 + 16 * i, 4, tag) == 0) return BE(font, 12 + 16 * i + 8, 4);
    // A missing table fails the test without stopping it, and 0 is returned so the caller still
    // gets an offset.
    ADD_FAILURE() << "no table " << tag;
    return 0;
}
// Gives the record itself, so a case can rename a table or move its offset or length. It returns 0
// when the tag is absent.
size_t Record(const std::string& font, const char* tag) {
    for (size_t i = 0; i < BE(font, 4, 2); i++)
        if (font.compare(12 + 16 * i, 4, tag) == 0) return 12 + 16 * i;
    return 0;
}

// A bound in the fixture's units: 2048 per em, 256 an eighth.
long Units(long octavos) { return octavos * 256; }

// The fixture font: 2048 units per em.
TEST(FontHeader, JudgesLinesAndGlyphsAsTheLibraryPlacesThem) {
    const std::string sana = Read(Fixtures / "fuente_sana.ttf");
    // unitsPerEm sits at head+18. The bounds from Units assume it is 2048.
    ASSERT_EQ(BE(sana, Table(sana, "head") + 18, 2), 2048u);
    const size_t head = Table(sana, "head"), hhea = Table(sana, "hhea"), os2 = Table(sana, "OS/2"),
                 hmtx = Table(sana, "hmtx"), glyf = Table(sana, "glyf"), loca = Table(sana, "loca");
    // With long loca offsets, glyph g is empty when entry g+1 equals entry g; the loop stops at
    // the first glyph that has data.
    size_t g = 1;  // the first glyph with an outline after .notdef (long offsets), which "." maps to
    while (BE(sana, loca + 4 * g + 4, 4) == BE(sana, loca + 4 * g, 4)) g++;
    // The glyph header holds numberOfContours, then xMin at +2, yMin at +4, xMax at +6 and yMax at
    // +8. An hmtx long metric is the 2-byte advance followed by the 2-byte left bearing.
    const size_t box = glyf + BE(sana, loca + 4 * g, 4), advance = hmtx + 4 * g, bearing = advance + 2;
    const long width = (long)(BE(sana, box + 6, 2) - BE(sana, box + 2, 2));
    const long ascender = Units(MaxAscenderOctavos), descender = Units(MaxDescenderOctavos), gap = Units(MaxGapOctavos),
               wide = Units(MaxAvanceOctavos), reach = Units(MaxAnchoOctavos), tall = Units(MaxAltoOctavos);
    struct Case {
        const char* name;
        std::function<void(std::string&)> change;
        EVeredicto expected;
    };
    // Offsets within hhea are ascender at +4, descender at +6 and line gap at +8. In OS/2, +62 is
    // fsSelection, where 128 sets USE_TYPO_METRICS; +68 and +70 are the typo ascender and
    // descender, and +76 is usWinDescent. Writing 4 bytes at hhea+4 or os2+68 zeroes an ascender
    // and its descender together.
    const Case cases[] = {
        {"as made", [](std::string&) {}, ACEPTADA},
        {"'true' tag", [](std::string& f) { f.replace(0, 4, "true"); }, ACEPTADA},
        {"CFF tag without CFF outlines", [](std::string& f) { f.replace(0, 4, "OTTO"); }, NO_SOPORTADA},
        {"collection tag on a single face: no face where it points", [](std::string& f) { f.replace(0, 4, "ttcf"); }, DANADA},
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
        {"ascender at its bound", [&](std::string& f) { PutBE(f, hhea + 4, ascender, 2); }, ACEPTADA},
        {"ascender past", [&](std::string& f) { PutBE(f, hhea + 4, ascender + 1, 2); }, DESMESURADA},
        {"descender at its bound", [&](std::string& f) { PutBE(f, hhea + 6, -descender, 2); }, ACEPTADA},
        {"descender past", [&](std::string& f) { PutBE(f, hhea + 6, -descender - 1, 2); }, DESMESURADA},
        {"line height at its bound",
         [&](std::string& f) { PutBE(f, hhea + 4, ascender, 2); PutBE(f, hhea + 6, ascender - Units(MaxAltoLineaOctavos), 2); },
         ACEPTADA},
        {"line height past",
         [&](std::string& f) { PutBE(f, hhea + 4, ascender, 2); PutBE(f, hhea + 6, ascender - Units(MaxAltoLineaOctavos) - 1, 2); },
         DESMESURADA},
        {"line gap at its bound", [&](std::string& f) { PutBE(f, hhea + 8, gap, 2); }, ACEPTADA},
        {"line gap past", [&](std::string& f) { PutBE(f, hhea + 8, gap + 1, 2); }, DESMESURADA},
        {"negative line gap past", [&](std::string& f) { PutBE(f, hhea + 8, -gap - 1, 2); }, DESMESURADA},
        {"ascender below descender", [&](std::string& f) { PutBE(f, hhea + 4, -484, 2); }, DESMESURADA},
        {"ascender at descender", [&](std::string& f) { PutBE(f, hhea + 4, -483, 2); }, ACEPTADA},
        // OS/2's metrics count only where the library takes them.
        {"wild OS/2 metrics unused", [&](std::string& f) { PutBE(f, os2 + 68, -32768, 2); }, ACEPTADA},
        {"OS/2 metrics asked for", [&](std::string& f) { PutBE(f, os2 + 68, ascender + 1, 2); PutBE(f, os2 + 62, 128, 2); },
         DESMESURADA},
        {"OS/2 metrics when the header's are 0",
         [&](std::string& f) { PutBE(f, hhea + 4, 0, 4); PutBE(f, os2 + 68, ascender + 1, 2); }, DESMESURADA},
        {"Windows metrics when the others are 0",
         [&](std::string& f) { PutBE(f, hhea + 4, 0, 4); PutBE(f, os2 + 68, 0, 4); PutBE(f, os2 + 76, descender + 1, 2); },
         DESMESURADA},
        {"advance at its bound", [&](std::string& f) { PutBE(f, advance, wide, 2); }, ACEPTADA},
        {"advance past", [&](std::string& f) { PutBE(f, advance, wide + 1, 2); }, DESMESURADA},
        {"missing glyph's advance past", [&](std::string& f) { PutBE(f, hmtx, wide + 1, 2); }, DESMESURADA},
        {"bearing at its bound", [&](std::string& f) { PutBE(f, bearing, -reach, 2); }, ACEPTADA},
        {"bearing past", [&](std::string& f) { PutBE(f, bearing, -reach - 1, 2); }, DESMESURADA},
        {"right edge at its bound", [&](std::string& f) { PutBE(f, bearing, reach - width, 2); }, ACEPTADA},
        {"right edge past", [&](std::string& f) { PutBE(f, bearing, reach - width + 1, 2); }, DESMESURADA},
        {"top at its bound", [&](std::string& f) { PutBE(f, box + 8, tall, 2); }, ACEPTADA},
        {"top past", [&](std::string& f) { PutBE(f, box + 8, tall + 1, 2); }, DESMESURADA},
        {"bottom past", [&](std::string& f) { PutBE(f, box + 4, -tall - 1, 2); }, DESMESURADA},
        {"box of a glyph without outline", [&](std::string& f) { PutBE(f, box, 0, 2); PutBE(f, box + 8, 30000, 2); },
         ACEPTADA},
    };
    // Each case patches a fresh copy, so no change carries over into the next case.
    for (const Case& c : cases) {
        std::string font = sana;
        c.change(font);
        EXPECT_EQ(Judge(font), c.expected) << c.name;
    }
    // No prefix of the font is accepted, from empty through a cut directory to a file missing its
    // tables.
    for (size_t size : {0, 11, 12, 200}) EXPECT_NE(Judge(sana.substr(0, size)), ACEPTADA) << size;
}

// The font with its character map replaced by one subtable (Unicode, full repertoire) appended
// at the end of the file.
std::string WithCmap(std::string font, const std::string& subtable) {
    // The cmap record is pointed at the end of the file. The new table has version 0 and one
    // encoding record, platform 3 and encoding 10 (Windows, full Unicode), whose subtable starts
    // at offset 12.
    const size_t record = Record(font, "cmap");
    PutBE(font, record + 8, (long)font.size(), 4);
    std::string cmap(12, '\0');
    PutBE(cmap, 2, 1, 2);
    PutBE(cmap, 4, 3, 2);
    PutBE(cmap, 6, 10, 2);
    PutBE(cmap, 8, 12, 4);
    cmap += subtable;
    PutBE(font, record + 12, (long)cmap.size(), 4);
    return font + cmap;
}
// (at += bytes) - bytes gives offsets 0, bytes, 2*bytes and so on, one for each value.
std::string Words(std::initializer_list<long> values, int bytes) {
    std::string out(values.size() * bytes, '\0');
    size_t at = 0;
    for (long v : values) PutBE(out, (at += bytes) - bytes, v, bytes);
    return out;
}

// Only the glyphs that characters 1 to 255 reach, through any subtable of the character map, and
// the missing glyph are judged; a subtable of a format not read here leaves every glyph judged.
TEST(FontHeader, JudgesTheGlyphsThatLatin1Reaches) {
    // Accepted as it is, while huge, the last glyph by numGlyphs at maxp+4, is judged DESMESURADA
    // by every case below whose table maps a character from 1 to 255 to it.
    const std::string inalcanzable = Read(Fixtures / "fuente_inalcanzable.ttf");
    EXPECT_EQ(Judge(inalcanzable), ACEPTADA);
    const unsigned huge = (unsigned)BE(inalcanzable, Table(inalcanzable, "maxp") + 4, 2) - 1;
    // Format 0 is format, length 262 and language, followed by one glyph byte for each code, so
    // code c sits at offset 6 + c.
    std::string format0 = Words({0, 262, 0}, 2) + std::string(256, '\0');
    std::string format0Reached = format0;
    format0Reached[6 + 'e'] = (char)huge;
    struct Case {
        const char* name;
        std::string subtable;
        EVeredicto expected;
    };
    // In format 6, firstCode 250 with 2 entries covers 250 and 251, so huge is reachable. An
    // entryCount of 200 in a 14-byte table cannot be read, so the whole font is judged. In format
    // 12, 12<<16 in 4 bytes is format 12 with a zero reserved word; the group from 250 to 255
    // starting at huge-5 maps 255 to huge. In format 4, the first segment is just 'A', and its
    // delta huge-'A' gives huge. An idRangeOffset of 4 skips the two offset words to reach the
    // glyph array's first entry, and 40 points past the table.
    const Case cases[] = {
        {"format 0, glyph unmapped", format0, ACEPTADA},
        {"format 0, reached by e", format0Reached, DESMESURADA},
        {"format 6, reached by the last code", Words({6, 14, 0, 250, 2, 1, huge}, 2), DESMESURADA},
        {"format 6, past the last code", Words({6, 14, 0, 256, 2, huge, huge}, 2), ACEPTADA},
        {"format 6, entries past the table: judged whole", Words({6, 14, 0, 32, 200, 1}, 2), DESMESURADA},
        {"format 12, reached by 255", Words({12 << 16, 28, 0, 1, 250, 255, huge - 5}, 4), DESMESURADA},
        {"format 12, from 256 on", Words({12 << 16, 28, 0, 1, 256, 0x10FFFF, huge}, 4), ACEPTADA},
        {"format 4, reached by delta", Words({4, 32, 0, 4, 0, 0, 0, 'A', 0xFFFF, 0, 'A', 0xFFFF, huge - 'A', 1, 0, 0}, 2),
         DESMESURADA},
        {"format 4, by the glyph array",
         Words({4, 34, 0, 4, 0, 0, 0, 'A', 0xFFFF, 0, 'A', 0xFFFF, 0, 1, 4, 0, huge}, 2), DESMESURADA},
        {"format 4, glyph array past the table: judged whole",
         Words({4, 32, 0, 4, 0, 0, 0, 'A', 0xFFFF, 0, 'A', 0xFFFF, 0, 1, 40, 0}, 2), DESMESURADA},
        {"format 2, not read: judged whole", Words({2, 518, 0}, 2) + std::string(512, '\0'), DESMESURADA},
    };
    for (const Case& c : cases) EXPECT_EQ(Judge(WithCmap(inalcanzable, c.subtable)), c.expected) << c.name;
}

// The first face of a collection, the one the library opens, is judged; the others never.
TEST(FontHeader, JudgesTheFirstFaceOfACollection) {
    // A collection header has tag, version, numFonts at 8 and face offsets from 12. Swapping the
    // first two offsets makes the second face the one judged. numFonts 0 leaves no face. An offset
    // 11 bytes before the end cannot hold a directory, and 15 bytes cut the first offset short.
    const std::string coleccion = Read(Fixtures / "fuente_coleccion.ttc");
    EXPECT_EQ(Judge(coleccion), ACEPTADA);
    std::string cambiada = coleccion;
    PutBE(cambiada, 16, BE(coleccion, 12, 4), 4);  // the hostile second face first
    PutBE(cambiada, 12, BE(coleccion, 16, 4), 4);
    EXPECT_EQ(Judge(cambiada), DESMESURADA);
    std::string ninguna = coleccion;
    PutBE(ninguna, 8, 0, 4);
    EXPECT_EQ(Judge(ninguna), DANADA);
    std::string fuera = coleccion;
    PutBE(fuera, 12, (long)coleccion.size() - 11, 4);
    EXPECT_EQ(Judge(fuera), DANADA);
    EXPECT_EQ(Judge(coleccion.substr(0, 15)), DANADA);
}

TEST(FontHeader, RefusesTheIssuesFontsAndAcceptsRealOnes) {
    EXPECT_EQ(Judge(Read(Fixtures / "fuente_izquierda.ttf")), DESMESURADA);
    EXPECT_EQ(Judge(Read(Fixtures / "fuente_metricas.ttf")), DESMESURADA);
    EXPECT_EQ(Judge(Read(Fixtures / "fuente_em16.ttf")), DESMESURADA);
    // DejaVu Sans's glyphs with lines of 4 em each way, from either table the library takes them.
    EXPECT_EQ(Judge(Read(Fixtures / "fuente_linea4em.ttf")), DESMESURADA);
    EXPECT_EQ(Judge(Read(Fixtures / "fuente_linea4em_os2.ttf")), DESMESURADA);
    // The file name suggests it is one that could be drawn wrongly. Here it only has to be
    // accepted.
    EXPECT_EQ(Judge(Read(Fixtures / "fuente_corrida.ttf")), ACEPTADA);  // drawn safely instead
    // The folders must exist, or the directory iterator throws. Real .otf fonts with CFF outlines
    // must be accepted, unlike the OTTO tag patched onto a TrueType fixture above.
    std::vector<std::filesystem::path> real;
    for (const char* folder : {"/usr/share/fonts/truetype/dejavu", ENGINE_SOURCE_DIR "/demo/resources/common/fonts",
                               "/usr/share/fonts/opentype/urw-base35"})
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".ttf" || entry.path().extension() == ".otf") real.push_back(entry.path());
    ASSERT_GE(real.size(), 40u);  // fonts-dejavu-core, the demo's three and fonts-urw-base35 (CFF outlines)
    for (const auto& path : real) EXPECT_EQ(Judge(Read(path)), ACEPTADA) << path;
}

}  // namespace
