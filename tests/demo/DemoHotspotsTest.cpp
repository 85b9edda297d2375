// The demo's hotspots against its pictures, read from the scene files and the PNGs without a
// window: every hotspot covers the picture it stands for (a layer's picture, or the part of the
// background drawn in the colours of that thing), no two hotspots of a scene overlap, and on
// the first view no hotspot reaches under the pieces drawn over the scene that take clicks of
// their own (the menu button, the inventory, Pico).
#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string RES = std::string(ENGINE_SOURCE_DIR) + "/demo/resources/common";

// An inclusive rectangle, as hotspots are written.
struct Rect {
    int Left = 10000, Top = 10000, Right = -1, Bottom = -1;
    bool Empty() const { return Right < Left || Bottom < Top; }
    bool Covers(const Rect& r) const {
        return Left <= r.Left && Top <= r.Top && r.Right <= Right && r.Bottom <= Bottom;
    }
    bool Meets(const Rect& r) const {
        return !Empty() && !r.Empty() && Left <= r.Right && r.Left <= Right && Top <= r.Bottom && r.Top <= Bottom;
    }
    void Add(int x, int y) {
        Left = std::min(Left, x), Right = std::max(Right, x);
        Top = std::min(Top, y), Bottom = std::max(Bottom, y);
    }
};

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(" << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom << ")";
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The value of a key of a section of a definition file ("" when missing).
std::string KeyOf(const std::string& file, const std::string& section, const std::string& key) {
    const std::string text = ReadText(file);
    size_t at = text.find("\n[" + section + "]");
    if (at == std::string::npos) return "";
    const size_t end = text.find("\n[", at + 1);
    const std::string body = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    std::smatch m;
    const std::regex line("\n" + std::regex_replace(key, std::regex(R"([()])"), R"(\$&)") + "=([^\r\n]*)");
    return std::regex_search(body, m, line) ? m[1].str() : "";
}

std::vector<int> Numbers(const std::string& text) {
    std::vector<int> n;
    const std::regex number(R"(-?\d+)");
    for (auto i = std::sregex_iterator(text.begin(), text.end(), number); i != std::sregex_iterator(); ++i)
        n.push_back(std::stoi(i->str()));
    return n;
}

Rect HotArea(const std::string& scene, const std::string& section) {
    const std::vector<int> n = Numbers(KeyOf(RES + "/aventura/" + scene, section, "HotArea(0)"));
    return n.size() == 4 ? Rect{n[0], n[1], n[2], n[3]} : Rect{};
}

// Every hotspot of a scene file, by section.
std::vector<std::pair<std::string, Rect>> HotAreas(const std::string& scene) {
    std::vector<std::pair<std::string, Rect>> areas;
    const std::string text = ReadText(RES + "/aventura/" + scene);
    const std::regex section(R"(\n\[([^\]\r\n]+)\][^\[]*\nHotArea\(0\)=)");
    for (auto i = std::sregex_iterator(text.begin(), text.end(), section); i != std::sregex_iterator(); ++i)
        areas.emplace_back((*i)[1].str(), HotArea(scene, (*i)[1].str()));
    return areas;
}

// Calls `each` with the colour and alpha of every pixel of a PNG inside [x0, x1) x [y0, y1).
template <typename F>
bool EachPixel(const std::string& png, int x0, int y0, int x1, int y1, F each) {
    SDL_Surface* s = IMG_Load(png.c_str());
    if (!s) return false;
    SDL_LockSurface(s);
    for (int y = std::max(0, y0); y < std::min(s->h, y1); y++)
        for (int x = std::max(0, x0); x < std::min(s->w, x1); x++) {
            const Uint8* p = (const Uint8*)s->pixels + y * s->pitch + x * s->format->BytesPerPixel;
            Uint32 raw = 0;
            memcpy(&raw, p, s->format->BytesPerPixel);
            Uint8 r, g, b, a;
            SDL_GetRGBA(raw, s->format, &r, &g, &b, &a);
            each(x, y, (Uint32)r << 16 | (Uint32)g << 8 | b, a);
        }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

// A layer's picture on the screen: its position plus the box of the opaque pixels of its first
// frame (`frames` side by side in the PNG).
Rect LayerPicture(const std::string& file, const std::string& section, const std::string& bank, int frames = 1) {
    const std::vector<int> pos = Numbers(KeyOf(file, section, "POS"));
    std::string png = KeyOf(file, section, bank);
    png = png.substr(0, png.find(','));
    Rect r;
    if (pos.size() < 2 || png.empty()) return r;
    SDL_Surface* s = IMG_Load((RES + png).c_str());
    const int w = s ? s->w / frames : 0;
    if (s) SDL_FreeSurface(s);
    EachPixel(RES + png, 0, 0, w, 10000, [&](int x, int y, Uint32, Uint8 a) {
        if (a) r.Add(pos[0] + x, pos[1] + y);
    });
    return r;
}

bool Near(Uint32 a, Uint32 b) {
    const int dr = (int)(a >> 16) - (int)(b >> 16), dg = (int)((a >> 8) & 0xFF) - (int)((b >> 8) & 0xFF),
              db = (int)(a & 0xFF) - (int)(b & 0xFF);
    return dr * dr + dg * dg + db * db <= 24 * 24;
}

// What a hotspot stands for: a layer of the scene, or the pixels of the scene's background in
// the colours of the thing, looked for in [X0, X1) x [Y0, Y1).
struct Hotspot {
    const char* Scene;
    const char* Section;
    const char* Layer;  // the layer that shows it, or null for a thing of the background
    int X0, Y0, X1, Y1;
    std::vector<Uint32> Colours;
};

const char* BEACH = "beach.TRAMOVELA";
const char* VILLAGE = "village.TRAMOVELA";

const Hotspot HOTSPOTS[] = {
    {BEACH, "CogerLlave", "Llave", 0, 0, 0, 0, {}},
    {BEACH, "SubirBarca", "Barca", 0, 0, 0, 0, {}},
    {BEACH, "AlPueblo", nullptr, 1100, 330, 1200, 460, {0xE9C46A, 0xC9A35C, 0x2B3A67}},
    {BEACH, "Castillo", nullptr, 270, 450, 390, 560, {0xE76F51, 0xF4A261}},
    // Below y 536 the bottle lies under the menu button, on the first view.
    {BEACH, "Botella", nullptr, 740, 460, 800, 537, {0x2A9D8F, 0xE9F5DB}},
    {BEACH, "Red", nullptr, 860, 460, 1000, 550, {0xBC6C25, 0x6B4226}},
    {BEACH, "Cangrejo", nullptr, 430, 480, 510, 540, {0xD62828, 0x6D597A}},
    {VILLAGE, "PuertaCobertizo", "Puerta", 0, 0, 0, 0, {}},
    {VILLAGE, "PruebaAutor", "Autor", 0, 0, 0, 0, {}},
    {VILLAGE, "AlaPlaya", nullptr, 0, 340, 50, 470, {0xF4A261, 0x2B3A67}},
    {VILLAGE, "Tablon", nullptr, 280, 220, 376, 350, {0xFFE8B0, 0x6B4226, 0x2B3A67}},
    {VILLAGE, "Puesto", nullptr, 640, 325, 800, 430, {0x2A9D8F, 0xE63946, 0x2B3A67}},
    {VILLAGE, "Campana", nullptr, 570, 360, 630, 480, {0xFFD23F, 0x6B4226, 0x2B3A67}},
};

// The scene's own picture, or the layer "Fondo" of a scene that scrolls (the beach).
std::string Background(const std::string& scene) {
    const std::string own = KeyOf(scene, KeyOf(scene, "FILEINFO", "Main"), "Banco(default)");
    return own.empty() ? KeyOf(scene, "Fondo", "Banco(default)") : own;
}

Rect Picture(const Hotspot& h) {
    const std::string scene = RES + "/aventura/" + h.Scene;
    if (h.Layer) return LayerPicture(scene, h.Layer, "Banco(default)");
    Rect r;
    EachPixel(RES + Background(scene), h.X0, h.Y0, h.X1, h.Y1, [&](int x, int y, Uint32 rgb, Uint8) {
        for (Uint32 c : h.Colours)
            if (Near(rgb, c)) r.Add(x, y);
    });
    return r;
}

void PrintTo(const Hotspot& h, std::ostream* out) { *out << h.Scene << " " << h.Section; }

class DemoHotspots : public ::testing::TestWithParam<Hotspot> {};

TEST_P(DemoHotspots, CoverTheirPicture) {
    const Hotspot& h = GetParam();
    const Rect area = HotArea(h.Scene, h.Section), picture = Picture(h);
    ASSERT_FALSE(area.Empty()) << h.Section << " has no HotArea(0)";
    ASSERT_FALSE(picture.Empty()) << "no picture found for " << h.Section;
    EXPECT_TRUE(area.Covers(picture)) << h.Section << " " << area << " leaves out part of its picture " << picture;
}

TEST_P(DemoHotspots, MeetNoOtherClickableThing) {
    const Hotspot& h = GetParam();
    const Rect area = HotArea(h.Scene, h.Section);
    bool listed = false;
    for (const auto& [section, other] : HotAreas(h.Scene)) {
        listed = listed || section == h.Section;
        if (section == h.Section) continue;
        EXPECT_FALSE(area.Meets(other)) << h.Section << " overlaps " << section;
    }
    EXPECT_TRUE(listed) << h.Section << " was not found among the hotspots of " << h.Scene;
    // The chapter's pieces over the first view (the beach's starts unscrolled).
    const std::string chapter = RES + "/aventura/lumo.TRAMOVELA";
    const struct {
        const char* Name;
        Rect Picture;
    } pieces[] = {{"the menu button", LayerPicture(chapter, "BtnMenu", "Banco(default)")},
                  {"the inventory", LayerPicture(chapter, "Inventario", "Banco(default)")},
                  {"Pico", LayerPicture(chapter, "Pico", "Banco(pico)", 9)}};
    for (const auto& piece : pieces) {
        ASSERT_FALSE(piece.Picture.Empty()) << piece.Name;
        EXPECT_FALSE(area.Meets(piece.Picture)) << h.Section << " " << area << " reaches under " << piece.Name << " "
                                                << piece.Picture;
    }
}

INSTANTIATE_TEST_SUITE_P(BeachAndVillage, DemoHotspots, ::testing::ValuesIn(HOTSPOTS),
                         [](const ::testing::TestParamInfo<Hotspot>& info) { return std::string(info.param.Section); });

}  // namespace
