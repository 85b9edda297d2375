// The bundled demo's adventure under the dummy drivers: its chapter, both scenes and every
// activity start without an error in both languages; and the game folder is closed: every name
// a definition file uses exists, and every file is named by something.
//
// The runs copy the demo into a fixture folder and append probe sections to the copy of the
// chapter: SCRIPT sections that the chapter runs while their condition holds. A probe saves the
// checkpoint (Match.Save) and ends the program, so the saved file tells what was running.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "EndToEnd.h"

namespace {

namespace fs = std::filesystem;

const std::string DEMO = std::string(ENGINE_SOURCE_DIR) + "/demo";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The demo in a fixture folder, started in one language with its Play button's action (the
// chapter inserted by a script), and probe sections added to the chapter.
class DemoAdventure : public ::testing::Test {
protected:
    std::unique_ptr<FixtureGame> Game;

    void Prepare(const std::string& name, const char* language, const std::string& probes) {
        Game = std::make_unique<FixtureGame>(name);
        Game->Copy(DEMO + "/game.cfg", "game.cfg");
        Game->Copy(DEMO + "/resources", "resources");
        std::string lang = language;
        Game->Write("Init.TRAMOVELA", "[FILEINFO]\nMain=Boot\n[Boot]\nCtrl=MENU\n"
                                      "Script.AutoRun(1)=\"MgrRecursos.SetIdioma(0,'" + lang + "','common')\"\n"
                                      "Script.AutoRun(2)=\"MgrRecursos.SetIdioma(1,'" + lang + "','common')\"\n"
                                      "Script.AutoRun(3)=\"DeleteCtrl(Boot)\"\nScript.AutoRun(4)=\"ProbeGo=1\"\n"
                                      "Script.AutoRun(5)=\"InsertCtrlFromIniFile(/aventura/lumo.TRAMOVELA)\"\n");
        const std::string chapter = "resources/common/aventura/lumo.TRAMOVELA";
        Game->Write(chapter, Game->Read(chapter) + "\n" + probes);
    }

    void RunToTheEnd() {
        EngineRun run = Game->Run(60.0);
        ASSERT_FALSE(run.TimedOut) << run.Stderr;
        ASSERT_EQ(run.Status, 0) << run.Stderr;
        EXPECT_EQ(run.Stderr, "");
        // The log file of the demo's game.cfg: notes may stand there, no mistake.
        const std::string log = Game->Read("engine.log");
        EXPECT_EQ(log.find("warning:"), std::string::npos) << log;
        EXPECT_EQ(log.find("error:"), std::string::npos) << log;
    }
};

TEST_F(DemoAdventure, TheChapterStartsOnTheBeachAndGoesToTheVillage) {
    Prepare("demo_adventure_scenes", "es",
            "[zzProbe]\nCtrl=SCRIPT\nEnabled=ProbeGo==1\nScript(1)=\"ProbeGo=0\"\nScript(2)=\"Delay(5)\"\n"
            "Script(3)=\"Match.Save(beach.sav)\"\nScript(4)=\"SetPlayerInSceneName(50,430,0,0,3,village)\"\n"
            "Script(5)=\"Delay(5)\"\n"
            "Script(6)=\"Match.Save(village.sav)\"\nScript(7)=\"exit\"\n");
    RunToTheEnd();
    std::string beach = Game->Read("saved/beach.sav");
    EXPECT_NE(SavedSection(beach, "SAVED_MATCH").find("Chapter=aventura/lumo.TRAMOVELA Scene=aventura/beach.TRAMOVELA"),
              std::string::npos)
        << beach;
    // Lumo stands where the chapter puts him. (The checkpoint is taken as the scene's "autorun"
    // starts, before it shows or hides Nilo.)
    EXPECT_EQ(SavedSection(beach, "Lumo"), "POS=(210,430,0) Visible=true");

    std::string village = Game->Read("saved/village.sav");
    EXPECT_NE(SavedSection(village, "SAVED_MATCH").find("Scene=aventura/village.TRAMOVELA"), std::string::npos) << village;
    EXPECT_EQ(SavedSection(village, "Nilo").rfind("POS=(540,430,0)", 0), 0u) << village;
    EXPECT_EQ(SavedSection(village, "Lumo"), "POS=(50,430,2) Visible=true");
    EXPECT_NE(SavedSection(village, "VARIABLES").find("LastScene=Beach"), std::string::npos) << village;
}

// Each activity is launched as a hotspot launches it, with Chapter.RunAct. A launched activity
// makes the script wait until it ends; a file the chapter cannot make into an activity answers
// at once, and an activity short of pieces ends by itself (drag and drop without objects after
// a second). The probe saves a file just before the launch and another after it. A second probe,
// started on top of the waiting one, lets 1.8 s of game time pass and marks whether the activity
// still exists then (the chapter sets the activity's variable as it accepts it, and the
// activity's controller, which bears the same name, deletes it as it goes), then ends the
// program. (No activity of the demo can finish sooner: card cycling pauses 2 s even when the
// deal solves its question.)
// The activities as RunAct names them, each its controller's name too (its file's "Main").
const char* const ACTIVITIES[] = {"castle", "cards", "net", "crabs", "quiz", "fruit", "bells", "test"};

class DemoActivities : public DemoAdventure,
                       public ::testing::WithParamInterface<std::tuple<const char*, const char*>> {};

TEST_P(DemoActivities, EveryActivityStarts) {
    const auto [language, activityName] = GetParam();
    const std::string activity = activityName;
    Prepare(std::string("demo_activity_") + language + "_" + activity, language,
            "[zzLaunch]\nCtrl=SCRIPT\nEnabled=ProbeGo==1\nScript(1)=\"ProbeGo=0\"\nScript(2)=\"Delay(5)\"\n"
            "Script(3)=\"Match.Save(launched.sav)\"\nScript(4)=\"ProbeClock=1\"\n"
            "Script(5)=\"Chapter.RunAct(" + activity + ")\"\nScript(6)=\"Match.Save(returned.sav)\"\n"
            "[zzClock]\nCtrl=SCRIPT\nEnabled=ProbeClock==1\nScript(1)=\"ProbeClock=0\"\nScript(2)=\"Delay(18)\"\n"
            "Script(3)=\"IF(" + activity + ")\"\nScript(4)=\"Config.Save(running.cfg)\"\nScript(5)=\"}\"\n"
            "Script(6)=\"exit\"\n");
    RunToTheEnd();
    EXPECT_TRUE(Game->Exists("saved/launched.sav"));
    EXPECT_FALSE(Game->Exists("saved/returned.sav")) << "the activity was not made, or ended at once";
    EXPECT_TRUE(Game->Exists("saved/running.cfg")) << "the activity ended within 1.8 s of game time";
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, DemoActivities,
                         ::testing::Combine(::testing::Values("es", "en"), ::testing::ValuesIn(ACTIVITIES)),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, const char*>>& info) {
                             return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param);
                         });

// Nilo speaks as the story stands when he is clicked (the probe's call HablarNilo.Exec(1)
// reaches the scene, which starts that hotspot's script as a click does): the greeting of the dialogue at first, his line for next time once it was had,
// his line about the shed while Lumo holds the key, his line about the boat once the shed is
// open. The copy's chapter starts in the village with the story so far; its voice files are
// removed, so the log names the voice of the first line Nilo is given to say. That line waits
// for a click, so the program is told to quit once the log names it.
struct NiloCase {
    const char* Name;
    std::vector<std::pair<std::string, std::string>> Story;  // the chapter's variables changed
    std::string Line;
};
void PrintTo(const NiloCase& c, std::ostream* out) { *out << c.Name; }

std::vector<NiloCase> NiloCases() {
    const std::pair<std::string, std::string> talked = {"TalkedNilo=0", "TalkedNilo=1\nDlg_N1_1=N1_NIL_0150"},
                                              found = {"KeyFound=0", "KeyFound=1"}, held = {"HasKey=0", "HasKey=1"};
    return {
        {"at the start", {}, "n1_nil_0100"},
        {"after the talk", {talked}, "n1_nil_0150"},
        {"the key held before the talk", {found, held}, "n1_nil_0200"},
        {"the key held after the talk", {talked, found, held}, "n1_nil_0200"},
        {"the shed open", {talked, found, {"DoorOpen=0", "DoorOpen=1"}, {"HasSail=0", "HasSail=1"}}, "n1_nil_0300"},
    };
}

class DemoNilo : public DemoAdventure, public ::testing::WithParamInterface<NiloCase> {};

TEST_P(DemoNilo, SpeaksAsTheStoryStands) {
    const NiloCase& c = GetParam();
    const std::regex niloVoice("voices/(n1_nil_\\d+)\\.ogg");
    Prepare("demo_nilo_" + AsTestName(c.Name), "es",
            "[zzNilo]\nCtrl=SCRIPT\nEnabled=ProbeGo==1\nScript(1)=\"ProbeGo=0\"\nScript(2)=\"Delay(5)\"\n"
            "Script(3)=\"HablarNilo.Exec(1)\"\n");
    const std::string chapter = "resources/common/aventura/lumo.TRAMOVELA";
    std::string text = Game->Read(chapter);
    std::vector<std::pair<std::string, std::string>> changes = c.Story;
    changes.push_back({"MainScene=beach.TRAMOVELA", "MainScene=village.TRAMOVELA"});
    for (const auto& [from, to] : changes) {
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    Game->Write(chapter, text);
    for (const char* language : {"es", "en"}) fs::remove_all(Game->PathOf(std::string("resources/") + language + "/dialogs/voices"));

    EngineRun run = Game->RunThenQuit([&](int) { return std::regex_search(Game->Read("engine.log"), niloVoice); }, 30.0);
    EXPECT_TRUE(run.QuitSent) << "Nilo said nothing: " << Game->Read("engine.log");
    const std::string log = Game->Read("engine.log");
    std::set<std::string> said;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), niloVoice); it != std::sregex_iterator(); ++it)
        said.insert((*it)[1]);
    EXPECT_EQ(said, std::set<std::string>{c.Line}) << log;
}

INSTANTIATE_TEST_SUITE_P(EachStory, DemoNilo, ::testing::ValuesIn(NiloCases()), RowName());

// ---------------------------------------------------------------------------------------------
// The game folder is closed: names used by definition files and catalogues exist, and every
// file is named.

// Where a name is looked for: the definition file's language folder ("common", "es" or "en";
// the start file counts as common) and its folder below it.
struct Origin {
    std::string Language;
    std::string Folder;
};

class NameIndex {
public:
    std::set<std::string> Named;          // resources/<lang>/<path> of every file found by a name
    std::vector<std::string> Missing;     // "file: name" of names found in no folder

    // A name as written in a file: from the top of the language folders when it starts with
    // "/", else below the file's folder. In common it must exist in common or in every
    // language; in a language folder, there or in common.
    void Resolve(const Origin& from, const std::string& name, const std::string& where) {
        std::string relative = name[0] == '/' ? name.substr(1) : (from.Folder.empty() ? "" : from.Folder + "/") + name;
        relative = Normal(relative);
        if (Exists("common", relative)) return;
        std::vector<std::string> languages;
        if (from.Language == "common") languages = {"es", "en"};
        else languages = {from.Language};
        for (const std::string& lang : languages)
            if (!Exists(lang, relative)) Missing.push_back(where + ": " + name + " (" + lang + ")");
    }

private:
    bool Exists(const std::string& lang, const std::string& relative) {
        fs::path path = fs::path(DEMO) / "resources" / lang / relative;
        if (!fs::is_regular_file(path)) return false;
        Named.insert(lang + "/" + relative);
        return true;
    }
    static std::string Normal(const std::string& path) {
        std::vector<std::string> parts;
        std::stringstream in(path);
        std::string part;
        while (std::getline(in, part, '/')) {
            if (part.empty() || part == ".") continue;
            if (part == ".." && !parts.empty()) parts.pop_back();
            else parts.push_back(part);
        }
        std::string out;
        for (const std::string& p : parts) out += (out.empty() ? "" : "/") + p;
        return out;
    }
};

// Expands a numbered bank pattern ("crab_%i.png" with the range 0-3) into its file names.
std::vector<std::string> Expand(const std::string& pattern, int first, int last) {
    std::vector<std::string> names;
    for (int n = first; n <= last; n++) {
        std::string out;
        std::smatch m;
        static const std::regex conversion("%0?(\\d?)i");
        if (std::regex_search(pattern, m, conversion)) {
            char number[32];
            std::snprintf(number, sizeof number, ("%0" + (m[1].str().empty() ? std::string("1") : m[1].str()) + "d").c_str(), n);
            out = m.prefix().str() + number + m.suffix().str();
        } else {
            out = pattern;
        }
        names.push_back(out);
    }
    return names;
}

void ScanFile(NameIndex& index, const fs::path& path, const Origin& origin, const std::string& patron) {
    // Comment lines ("//" first) may mention files that are not names.
    std::istringstream lines(ReadFile(path));
    std::string text, line;
    while (std::getline(lines, line))
        if (line.find_first_not_of(" \t") == std::string::npos || line.compare(line.find_first_not_of(" \t"), 2, "//") != 0)
            text += line + "\n";
    std::string where = fs::relative(path, DEMO).string();
    static const std::regex fileName(R"((/?[A-Za-z0-9_%./-]*[A-Za-z0-9_%-]\.(png|ogg|wav|mpg|ttf|TRAMOVELA|txt))(;(\d+)-(\d+))?)",
                                     std::regex::icase);
    static const std::regex include(R"(#include\s+"([^"]+)\")");
    static const std::regex sceneChange(R"((Scene\.GoTo\(|SetPlayerInSceneName\((?:[^,)]*,){5})([A-Za-z0-9_]+))");
    static const std::regex runAct(R"(RunAct\(([A-Za-z0-9_]+)\))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), fileName); it != std::sregex_iterator(); ++it) {
        std::string name = (*it)[1];
        if (name.find("%s") != std::string::npos) continue;  // the RunAct pattern, checked below
        bool font = name.size() > 4 && name.substr(name.size() - 4) == ".ttf";
        Origin from = font ? Origin{"common", "fonts"} : origin;  // fonts come from the fonts folder
        if (font && name[0] != '/') name = "/fonts/" + name;
        if ((*it)[4].matched) {
            for (const std::string& each : Expand(name, std::stoi((*it)[4]), std::stoi((*it)[5]))) index.Resolve(from, each, where);
        } else {
            index.Resolve(from, name, where);
        }
    }
    for (auto it = std::sregex_iterator(text.begin(), text.end(), include); it != std::sregex_iterator(); ++it)
        index.Resolve(origin, (*it)[1], where);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), sceneChange); it != std::sregex_iterator(); ++it)
        index.Resolve(origin, (*it)[2].str() + ".TRAMOVELA", where);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), runAct); it != std::sregex_iterator(); ++it) {
        char buffer[256];
        std::snprintf(buffer, sizeof buffer, patron.c_str(), (*it)[1].str().c_str(), "1");
        index.Resolve(origin, buffer, where);
    }
}

TEST(DemoFiles, EveryNameUsedExistsAndEveryFileIsNamed) {
    // The chapter's RunAct pattern, "%s%s" filled with the activity's name and the course 1.
    std::smatch m;
    std::string chapter = ReadFile(DEMO + "/resources/common/aventura/lumo.TRAMOVELA");
    ASSERT_TRUE(std::regex_search(chapter, m, std::regex(R"(Patron=(\S+))")));
    const std::string patron = m[1];

    NameIndex index;
    // Names the engine asks for itself: the activities' sounds and the fonts of the image
    // controllers, the text entry and the default font.
    const Origin top{"common", ""};
    for (const char* fx : {"acierto", "fallo", "Sel", "Boing", "Dado", "Ficha", "golpe", "nace", "muere"})
        index.Resolve(top, std::string("/actividades/fx/") + fx + ".ogg", "engine");
    for (const char* font : {"arial.ttf", "comic.ttf", "cour.ttf"}) index.Resolve(top, std::string("/fonts/") + font, "engine");

    ScanFile(index, DEMO + "/Init.TRAMOVELA", top, patron);
    for (const char* language : {"common", "es", "en"}) {
        fs::path root = fs::path(DEMO) / "resources" / language;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".TRAMOVELA" && ext != ".txt")) continue;
            if (entry.path().filename() == "LICENSE-DejaVu.txt") continue;
            Origin origin{language, fs::relative(entry.path().parent_path(), root).string()};
            if (origin.Folder == ".") origin.Folder.clear();
            ScanFile(index, entry.path(), origin, patron);
        }
    }
    for (const std::string& missing : index.Missing) ADD_FAILURE() << "not found: " << missing;

    // Every file below resources/ is named (the start file and the menus' files included: they
    // are named by the start file and by each other), but the fonts' licence.
    std::vector<std::string> unnamed;
    for (const char* language : {"common", "es", "en"}) {
        fs::path root = fs::path(DEMO) / "resources" / language;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file() || entry.path().filename() == "LICENSE-DejaVu.txt") continue;
            std::string key = std::string(language) + "/" + fs::relative(entry.path(), root).string();
            if (!index.Named.count(key)) unnamed.push_back(key);
        }
    }
    EXPECT_TRUE(unnamed.empty()) << [&] {
        std::string all;
        for (const std::string& u : unnamed) all += u + "\n";
        return all;
    }();
}

}  // namespace
