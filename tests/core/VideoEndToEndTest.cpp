// Damaged MPEG files played by a script: each is refused with one line before smpeg sees it (smpeg
// spins for good on some of them and crashes on others), and the script goes on. An engine ended
// during a video leaves no child and no video launcher behind.
#include <gtest/gtest.h>
#include <errno.h>
#include <signal.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "EndToEnd.h"
#include "JuegosDePrueba.h"

namespace {

std::string Fixture(const char* name) {
    std::ifstream in(std::string(ENGINE_SOURCE_DIR) + "/tests/fixtures/media/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
std::string Clip() { return Fixture("tiny.mpg"); }

// The clip's first pack and system header end at byte 27, where its first video packet begins;
// the packet's header ends at byte 43, where the sequence header begins. Cut to its first 2000
// bytes, the clip holds that one video packet.
struct DamagedCase {
    const char* Name;
    std::string (*Make)(const std::string& clip);
};
void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.Name; }

class DamagedVideoEndToEnd : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedVideoEndToEnd, IsRefusedWithOneLineAndTheScriptGoesOn) {
    const DamagedCase& c = GetParam();
    FixtureGame game(std::string("damaged_video_") + c.Name);
    const std::string clip = Clip();
    ASSERT_EQ(clip.size(), 18432u);
    game.Write("resources/es/damaged.mpg", c.Make(clip));
    game.Write("game.cfg", "");
    game.Write("Init.TRAMOVELA",
               Menu({"MgrRecursos.SetIdioma(0,'es')", "MediaSystem.Play(/damaged.mpg)", "Config.Save(done.cfg)"}));
    EngineRun run = game.Run(20.0);
    ASSERT_FALSE(run.TimedOut) << "stuck opening the video";
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Stderr, "engine: warning: video file damaged.mpg cannot be played as an MPEG video\n");
    EXPECT_TRUE(game.Exists("saved/done.cfg"));
}

// ffmpeg's system stream at its default rates, which smpeg opens and runs through without a
// picture: the script waits for it to end, then goes on; the line sends the author to the guide.
TEST(VideoEndToEnd, AVideoThatDrawsNoPictureIsNamedWithTheGuidesSection) {
    FixtureGame game("video_sin_imagen");
    game.Write("resources/es/sin_imagen.mpg", Fixture("video_sin_imagen.mpg"));
    game.Write("game.cfg", "");
    game.Write("Init.TRAMOVELA",
               Menu({"MgrRecursos.SetIdioma(0,'es')", "MediaSystem.Play(/sin_imagen.mpg)", "Config.Save(done.cfg)"}));
    EngineRun run = game.Run(20.0);
    ASSERT_FALSE(run.TimedOut);
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Stderr,
              "engine: warning: video file sin_imagen.mpg drew no picture; see 'Making a video' in the authoring "
              "guide\n");
    EXPECT_TRUE(game.Exists("saved/done.cfg"));
    std::ifstream guide(std::string(ENGINE_SOURCE_DIR) + "/docs/authoring.md");
    const std::string text(std::istreambuf_iterator<char>(guide), {});
    EXPECT_NE(text.find("\n### Making a video\n"), std::string::npos) << "the section the line names";
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedVideoEndToEnd,
    ::testing::Values(
        DamagedCase{"cut_to_30_bytes", [](const std::string& clip) { return clip.substr(0, 30); }},
        DamagedCase{"no_video_packet",
                    [](const std::string& clip) { return clip.substr(0, 27) + clip.substr(43, 2000); }},
        DamagedCase{"garbled_first_packet_header",
                    [](const std::string& clip) {
                        std::string cut = clip.substr(0, 2000);
                        cut[33] = 0x63;  // a buffer size where the time stamp belongs
                        return cut;
                    }},
        DamagedCase{"joined_to_a_larger_clip", [](const std::string&) { return Fixture("video_unido_mayor.mpg"); }},
        DamagedCase{"a_later_larger_header", [](const std::string&) { return Fixture("video_mayor_despues.m1v"); }},
        DamagedCase{"a_later_taller_header", [](const std::string&) { return Fixture("video_mas_alto_despues.m1v"); }},
        DamagedCase{"a_sequence_header_alone", [](const std::string&) { return Fixture("video_solo_cabecera.m1v"); }}),
    RowName());

// The first line of /proc/<pid>/<file>, "" when there is none.
std::string Proc(pid_t pid, const std::string& file) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    std::string line;
    std::getline(in, line);
    return line;
}

// The engine's video launcher (a copy of it made at the top of its main) and the video's child
// it forked, once the child maps the video's shared memory (so it has set itself to end with the
// launcher); -1 for each not yet there.
struct Lanzamiento {
    pid_t Lanzador = -1, Hijo = -1;
};
Lanzamiento LaunchOf(pid_t pid) {
    Lanzamiento l;
    std::istringstream children(Proc(pid, "task/" + std::to_string(pid) + "/children"));
    for (pid_t child; children >> child;)
        if (Proc(child, "comm") == "video-lanzador") l.Lanzador = child;
    if (l.Lanzador > 0) {
        const std::string hijos = Proc(l.Lanzador, "task/" + std::to_string(l.Lanzador) + "/children");
        const pid_t hijo = hijos.empty() ? -1 : (pid_t)std::stol(hijos);
        std::ifstream maps("/proc/" + std::to_string(hijo) + "/maps");
        for (std::string line; hijo > 0 && std::getline(maps, line);)
            if (line.find("memfd:engine-video") != std::string::npos) l.Hijo = hijo;
    }
    return l;
}

// An engine ended (SIGTERM, which it answers, or SIGKILL) while its video's child is stalled
// (stopped here, as smpeg spinning would leave it) takes the child and its launcher with it.
// This process adopts the orphans, so it reaps whatever is left of them.
class VideoEngineEnded : public ::testing::TestWithParam<int> {};

TEST_P(VideoEngineEnded, LeavesNoChildAndNoLauncher) {
    const int signal = GetParam();
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    FixtureGame game(std::string("video_engine_ended_") + strsignal(signal));
    game.Copy(std::string(ENGINE_SOURCE_DIR) + "/demo/resources/common/video/intro.mpg", "resources/es/intro.mpg");
    game.Write("game.cfg", "");
    game.Write("Init.TRAMOVELA",
               Menu({"MgrRecursos.SetIdioma(0,'es')", "MediaSystem.Play(/intro.mpg)", "Config.Save(done.cfg)"}));
    Lanzamiento l;
    const EngineRun run = game.RunThenQuit(
        [&](int pid) {
            l = LaunchOf(pid);
            return l.Hijo > 0 && kill(l.Hijo, SIGSTOP) == 0;
        },
        60.0, nullptr, signal);
    ASSERT_TRUE(run.QuitSent) << "no video child of the launcher seen: " << run.Stderr;
    // Gone: no such process, or a zombie adopted here, reaped now.
    const auto gone = [](pid_t pid) {
        waitpid(pid, nullptr, WNOHANG);
        return kill(pid, 0) != 0 && errno == ESRCH;
    };
    bool ended = false;
    for (int i = 0; i < 3000 && !(ended = gone(l.Hijo) && gone(l.Lanzador)); i++) usleep(10000);
    for (pid_t left : {l.Hijo, l.Lanzador})
        if (!gone(left)) {
            kill(left, SIGKILL);
            waitpid(left, nullptr, 0);
        }
    EXPECT_TRUE(ended) << "the child or the launcher outlived the engine";
    EXPECT_FALSE(game.Exists("saved/done.cfg"));
}

INSTANTIATE_TEST_SUITE_P(Signals, VideoEngineEnded, ::testing::Values(SIGTERM, SIGKILL),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGKILL");
                         });

}  // namespace
