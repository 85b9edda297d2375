// Sounds and pictures whose headers declare what their library would trust to its ruin, run by the
// real engine program: each is refused with one line and the game goes on (its script writes a
// settings file after the file was asked for).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EndToEnd.h"
#include "JuegosDePrueba.h"

namespace {

const std::string FIXTURES = std::string(ENGINE_SOURCE_DIR) + "/tests/fixtures/media/";

// A menu whose AutoRun runs the lines, then writes after.cfg and ends the program.
std::string MenuThenAfter(const std::vector<std::string>& lines, const std::string& sections = "") {
    std::vector<std::string> all = lines;
    all.push_back("Config.Save(after.cfg)");
    return Menu(all, sections);
}

// The language folder xx is set first; a menu holding a layer of the picture is then inserted.
std::string PictureMenu() {
    return MenuThenAfter({"MgrRecursos.SetIdioma(0,'xx')", "InsertCtrlFromIniFile(/picture.TRAMOVELA)"});
}
std::string PictureFile(const char* picture) {
    return "[FILEINFO]\nMain=Pic\n[Pic]\nCtrl=MENU\n[Sign]\nCtrl=LAYER\nBanco(default)=/" + std::string(picture) + "\n";
}

// A saved game whose slot picture is the file's bytes.
std::string SavedGame(const std::string& picture) {
    static const char* const hex = "0123456789ABCDEF";
    std::string text = "[SAVED_MATCH]\nCtrl=SavedMatch\nImg(default)=INFILE(IMAGES,Image1)\n[IMAGES]\nImage1.Size=" +
                       std::to_string(picture.size()) + "\nImage1.Mem(0)=";
    for (unsigned char c : picture) text += std::string(1, hex[c >> 4]) + hex[c & 15];
    return text + "\n";
}

struct Case {
    const char* Name;
    const char* Fixture;  // under tests/fixtures/media
    const char* As;       // its name in resources/xx
    std::string Start;
    const char* Line;  // after "engine: warning: "
    bool SlotPicture = false;
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.Name; }

std::vector<Case> Cases() {
    return {
        {"zero_channel_sound", "cero_canales.wav", "s.wav",
         MenuThenAfter({"MgrRecursos.SetIdioma(0,'xx')", "PlaySound(/s.wav)"}),
         "sound file s.wav cannot be read as a sound"},
        {"zero_channel_music", "cero_canales.wav", "s.wav",
         MenuThenAfter({"MgrRecursos.SetIdioma(0,'xx')", "MediaSystem.SetMusic(/s.wav)"}),
         "sound file s.wav cannot be read as a sound"},
        {"zero_rate_sound", "cero_hercios.wav", "s.wav",
         MenuThenAfter({"MgrRecursos.SetIdioma(0,'xx')", "PlaySound(/s.wav)"}),
         "sound file s.wav cannot be read as a sound"},
        {"huge_gif", "gigante.gif", "huge.gif", PictureMenu(),
         "image file huge.gif is not a supported picture (PNG or BMP); it is not loaded"},
        {"huge_xpm", "gigante.xpm", "huge.xpm", PictureMenu(),
         "image file huge.xpm is not a supported picture (PNG or BMP); it is not loaded"},
        {"huge_xpm_named_png", "gigante.xpm", "huge.png", PictureMenu(),
         "image file huge.png is not a supported picture (PNG or BMP); it is not loaded"},
        {"huge_gif_as_slot_picture", "gigante.gif", nullptr, MenuThenAfter({}, SLOTS),
         "the picture of saved game slot1.sav is not a supported picture (PNG or BMP); it is not loaded", true},
    };
}

class MediosDanadosEndToEndTest : public ::testing::TestWithParam<Case> {};

TEST_P(MediosDanadosEndToEndTest, RefusedWithOneLineAndTheGameGoesOn) {
    ASSERT_TRUE(EngineProgramBuilt());
    const Case& c = GetParam();
    FixtureGame game(std::string("medios_") + c.Name);
    game.Write("Init.TRAMOVELA", c.Start);
    if (c.SlotPicture) {
        game.Copy(FIXTURES + c.Fixture, "fixture");
        game.Write("saved/slot1.sav", SavedGame(game.Read("fixture")));
    } else {
        game.Copy(FIXTURES + c.Fixture, std::string("resources/xx/") + c.As);
        game.Write("resources/xx/picture.TRAMOVELA", PictureFile(c.As));
    }
    EngineRun run = game.Run(30.0);
    ASSERT_FALSE(run.TimedOut);
    EXPECT_EQ(run.Status, 0) << run.Stderr;
    EXPECT_TRUE(game.Exists("saved/after.cfg")) << run.Stderr;
    const std::string line = std::string("engine: warning: ") + c.Line + "\n";
    EXPECT_NE(run.Stderr.find(line), std::string::npos) << run.Stderr;
    EXPECT_EQ(run.Stderr.find(line), run.Stderr.rfind(line)) << run.Stderr;  // once
}

INSTANTIATE_TEST_SUITE_P(Medios, MediosDanadosEndToEndTest, ::testing::ValuesIn(Cases()), RowName());

}  // namespace
