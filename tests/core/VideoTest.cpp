#include "Video.h"

#include <smpeg.h>

#include "Log.h"
#include "RasterTestSupport.h"
#include "System.h"
#include "VideoHijo.h"

#include <SDL/SDL_mixer.h>
#include <sys/wait.h>

#include <cerrno>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

const std::filesystem::path Fixtures = std::filesystem::path(ENGINE_SOURCE_DIR) / "tests" / "fixtures" / "media";

class VideoTest : public RasterTest {
protected:
    void SetUp() override {
        RasterTest::SetUp();
        std::filesystem::copy_file(Fixtures / "tiny.mpg", ResourcePath("tiny.mpg"));
        std::filesystem::copy_file(Fixtures / "tone_1s.wav", ResourcePath("tone.wav"));
        std::filesystem::copy_file(Fixtures / "tiny.mpg", GameDir.parent_path() / (GameDir.filename().string() + ".mpg"));
        std::ofstream(ResourcePath("junk.mpg")) << "not a video at all";
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
        ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 2048), 0) << Mix_GetError();
        memset(&System, 0, sizeof System);
        System.pRaster = Raster;
        System.MasterVolume = 100;
        CAudio::SetEntorno(&IndAudio, &Mgr);
    }
    void TearDown() override {
        CAudio::SetEntorno(nullptr, nullptr);
        Mix_CloseAudio();
        std::filesystem::remove(GameDir.parent_path() / (GameDir.filename().string() + ".mpg"));
        RasterTest::TearDown();
    }

    template <class Pred>
    static bool WaitFor(Pred pred, int ms = 5000) {
        for (int t = 0; t < ms && !pred(); t += 10) SDL_Delay(10);
        return pred();
    }
    static bool SoundTrackPlaying(CVideo& video) { return video.CAudio::IsPlaying(); }
    // No child process left, running or unreaped.
    static bool SinHijos() { return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

    SSystem System;
    bool IndAudio = true;
};

TEST_F(VideoTest, AVideoThatDoesNotOpenLeavesTheScreenAlone) {
    std::string outside = "../../../" + GameDir.filename().string() + ".mpg";
    const char* names[] = {nullptr, "missing.mpg", "junk.mpg", outside.c_str()};
    for (const char* name : names) {
        FillScreen(0x102030);
        Raster->FramesToClear = 0;
        CVideo* video = new CVideo(&System, name, "tone.wav", -1);
        EXPECT_EQ(video->pHijo, nullptr) << (name ? name : "null");
        EXPECT_FALSE(Raster->IndPausa);
        EXPECT_EQ(CVideo::NumVideosAbiertos(), 0);
        EXPECT_TRUE(video->Play(100));
        EXPECT_FALSE(video->IsPlaying());
        EXPECT_FALSE(SoundTrackPlaying(*video)) << "no video, no sound track";
        EXPECT_FALSE(video->Stop());
        video->SetLoop(true);
        delete video;
        EXPECT_EQ(Raster->FramesToClear, 0) << "the screen is not cleared";
        EXPECT_EQ(ScreenRGB(400, 300), 0x102030u);
    }
}

TEST_F(VideoTest, TheClipPlaysOnThePausedScreenAndEnds) {
    FillScreen(0x102030);
    CVideo* video = new CVideo(&System, "tiny.mpg", "tone.wav", -1);
    ASSERT_NE(video->pHijo, nullptr);
    EXPECT_TRUE(Raster->IndPausa);
    EXPECT_EQ(ScreenRGB(400, 300), 0u) << "cleared before the video draws";
    video->Play(100);
    EXPECT_TRUE(video->IsPlaying());
    EXPECT_TRUE(SoundTrackPlaying(*video));

    // The engine's frame brackets and the saved-game thumbnail keep off the screen meanwhile.
    Raster->BeginScene();
    Raster->EndScene();
    std::vector<Uint8> thumbnail(32768, 0xAA);
    Raster->SaveScene(thumbnail.data(), (int)thumbnail.size(), 121, 73);
    EXPECT_EQ(thumbnail[0], 0);

    ASSERT_TRUE(WaitFor([&] { return !video->IsPlaying(); })) << "the clip ends by itself";
    SInk ink = InkBox(0);
    EXPECT_TRUE(ink.Any() && ink.MinX < 100 && ink.MaxX > 700 && ink.MaxY > 500) << "drawn over the whole screen";
    delete video;
    EXPECT_FALSE(Raster->IndPausa);
    EXPECT_EQ(Raster->FramesToClear, 3);
    EXPECT_EQ(CVideo::NumVideosAbiertos(), 0);
}

TEST_F(VideoTest, StopLeavesTheSoundTrackUntilDeleted) {
    CVideo* video = new CVideo(&System, "tiny.mpg", "tone.wav", -1);
    video->Play(100);
    SDL_Delay(100);
    EXPECT_TRUE(video->Stop());
    EXPECT_TRUE(WaitFor([&] { return !video->IsPlaying(); }, 1000));
    EXPECT_TRUE(SoundTrackPlaying(*video));
    int channel = video->Canal;
    delete video;
    EXPECT_FALSE(Mix_Playing(channel)) << "deleting halts the sound track";
    EXPECT_FALSE(Raster->IndPausa);
    EXPECT_TRUE(SinHijos()) << "deleting a playing video reaps its child";
}

TEST_F(VideoTest, ALoopingVideoPlaysOnUntilStopped) {
    CVideo video(&System, "tiny.mpg", nullptr, -1);
    video.SetLoop(true);
    EXPECT_TRUE(video.IndLoopVideo);
    video.Play(100);
    // smpeg's frame count goes back to the start when the clip loops (its clock does not): seen
    // in the clip's second half, then back in its first, and playing all along.
    auto frame = [&] { return video.pHijo->CuadroActual(); };
    bool stopped = false;
    auto playingUntil = [&](auto condition) {
        return WaitFor([&] { return (stopped = stopped || !video.IsPlaying()) || condition(); }) && !stopped;
    };
    EXPECT_TRUE(playingUntil([&] { return frame() > 14; })) << frame();
    EXPECT_TRUE(playingUntil([&] { return frame() < 10; })) << "the clip did not start again: frame " << frame();
    EXPECT_TRUE(video.Stop());
    EXPECT_TRUE(WaitFor([&] { return !video.IsPlaying(); }, 1000));
}

TEST_F(VideoTest, ASecondVideoDoesNotTakeTheScreenFromTheFirst) {
    CVideo* first = new CVideo(&System, "tiny.mpg", nullptr, -1);
    FillScreen(0x102030);  // stands for the first video's picture
    CVideo* second = new CVideo(&System, "tiny.mpg", nullptr, -1);
    ASSERT_NE(second->pHijo, nullptr);
    EXPECT_EQ(ScreenRGB(400, 300), 0x102030u) << "not cleared under the first video";
    EXPECT_EQ(CVideo::NumVideosAbiertos(), 2);
    delete first;
    EXPECT_TRUE(Raster->IndPausa) << "the second video still owns the screen";
    delete second;
    EXPECT_FALSE(Raster->IndPausa);
}

std::string LeerArchivo(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Judged in a buffer of exactly its size, so a read past its end is an overflow.
bool Jugable(const std::string& clip) {
    std::vector<unsigned char> copia(clip.begin(), clip.end());
    return CVideo::Jugable(copia.data(), copia.size());
}

const std::filesystem::path Intro = std::filesystem::path(ENGINE_SOURCE_DIR) / "demo/resources/common/video/intro.mpg";

// What smpeg is given: the clips it plays, never a start it may spin on (cut before the end of
// the first video packet's sequence header, at byte 55 of the clip).
TEST(VideoJugable, TakesWholeClipsAndNoStartCutShort) {
    for (const std::filesystem::path& path : {Fixtures / "tiny.mpg", Intro}) {
        const std::string clip = LeerArchivo(path);
        EXPECT_TRUE(Jugable(clip)) << path;
        EXPECT_TRUE(Jugable(std::string(5, '\0') + clip)) << path << " after zero stuffing";
        for (size_t n = 0; n < 55; n++) EXPECT_FALSE(Jugable(clip.substr(0, n))) << path << " cut to " << n;
    }
}

// Files made by make_damaged.py from the clips: smpeg crashes or never returns on each refused
// one (see the fixtures' README), and plays each accepted one.
TEST(VideoJugable, JudgesTheWholeFileAsSmpegMeetsIt) {
    const struct {
        const char* file;
        bool jugable;
    } casos[] = {
        {"video_corto.mpg", true},
        {"video_corto.m1v", true},
        {"video_relleno.m1v", true},
        {"video_datos_de_usuario.m1v", true},
        {"video_sin_imagen.mpg", true},
        {"video_unido_mayor.mpg", false},
        {"video_mayor_despues.m1v", false},
        {"video_mas_alto_despues.m1v", false},
        {"video_imagenes_como_secuencias.m1v", false},
        {"video_solo_cabecera.m1v", false},
        {"video_alto_cero.m1v", false},
    };
    for (const auto& caso : casos) EXPECT_EQ(Jugable(LeerArchivo(Fixtures / caso.file)), caso.jugable) << caso.file;

    // Clips joined: the second of the same size as the first plays, a larger one is refused.
    const std::string tiny = LeerArchivo(Fixtures / "tiny.mpg");
    EXPECT_TRUE(Jugable(tiny + tiny));
    EXPECT_FALSE(Jugable(tiny + LeerArchivo(Intro)));

    // Between a system stream's units only zero bytes: smpeg looks through anything else for video
    // the check never judged.
    EXPECT_TRUE(Jugable(tiny.substr(0, 2048) + std::string(7, '\0') + tiny.substr(2048)));
    EXPECT_FALSE(Jugable(tiny.substr(0, 2048) + "\x07" + tiny.substr(2048)));

    // Only video start codes, and slices inside the picture's 8 rows (the first slice's code is
    // byte 31).
    const std::string corto = LeerArchivo(Fixtures / "video_corto.m1v");
    for (const auto& [codigo, jugable] : {std::pair{0x01, true}, {0x08, true}, {0x09, false}, {0xE0, false}, {0xBA, false}}) {
        std::string clip = corto;
        clip[31] = (char)codigo;
        EXPECT_EQ(Jugable(clip), jugable) << "first slice's code " << codigo;
    }

    // A picture size of zero on either side (12 bits each from byte 4), also where the stream is
    // cut before its first slice, so no slice lies below the picture's rows.
    const std::string sinCortes = corto.substr(0, 29);
    EXPECT_TRUE(Jugable(sinCortes));
    std::string anchoCero = sinCortes, altoCero = sinCortes;
    anchoCero[4] = 0;
    anchoCero[5] = (char)(anchoCero[5] & 0x0F);
    altoCero[5] = (char)(altoCero[5] & 0xF0);
    altoCero[6] = 0;
    EXPECT_FALSE(Jugable(anchoCero));
    EXPECT_FALSE(Jugable(altoCero));

    // The first picture's kind, in its header's byte 25: smpeg ends the program on a D picture,
    // and reads outside its memory when the first picture is a P or a B picture.
    for (int tipo = 0; tipo < 8; tipo++) {
        std::string clip = corto;
        clip[25] = (char)((clip[25] & ~0x38) | tipo << 3);
        EXPECT_EQ(Jugable(clip), tipo == 1) << "first picture of kind " << tipo;
    }
}

// A video stream ending inside a header, or right after one, makes smpeg spin, and a header cut
// by the next start code makes it read outside its memory; ending inside a slice is a clip cut
// short, which it plays. (Offsets in video_corto.m1v: its sequence header at
// 0, group at 12, first picture at 20, first slice at 28.)
TEST(VideoJugable, AStreamEndsOnlyWhereSmpegStops) {
    const std::string corto = LeerArchivo(Fixtures / "video_corto.m1v");
    for (size_t n = 0; n <= 28; n++) EXPECT_FALSE(Jugable(corto.substr(0, n))) << "cut to " << n;
    for (size_t n : {29, 30, 100, 1000}) EXPECT_TRUE(Jugable(corto.substr(0, n))) << "cut to " << n;
    EXPECT_FALSE(Jugable(corto + corto.substr(0, 12))) << "ending with a sequence header";
    EXPECT_FALSE(Jugable(corto.substr(0, 18) + corto.substr(20))) << "the group's header cut by the picture";
}

// The clips play in the child and its frames reach the screen while the video plays.
TEST_F(VideoTest, TheChildsFramesReachTheScreen) {
    std::filesystem::copy_file(Intro, ResourcePath("intro.mpg"));
    std::filesystem::copy_file(Fixtures / "video_datos_de_usuario.m1v", ResourcePath("video_datos_de_usuario.m1v"));
    for (const char* name : {"tiny.mpg", "intro.mpg", "video_datos_de_usuario.m1v"}) {
        CVideo* video = new CVideo(&System, name, nullptr, -1);
        ASSERT_NE(video->pHijo, nullptr) << name;
        EXPECT_EQ(ScreenRGB(400, 300), 0u) << name;
        video->Play(100);
        EXPECT_TRUE(WaitFor([&] { return video->IsPlaying() && video->pHijo->NumCuadros() > 2 && InkBox(0).Any(); }))
            << name << ": " << video->pHijo->NumCuadros() << " frames";
        EXPECT_TRUE(video->IsPlaying()) << name;
        delete video;
        EXPECT_TRUE(SinHijos()) << name;
    }
}

// Clips the check passes whose slice data smpeg fails on while decoding (see the fixtures'
// README): it writes outside its memory, decodes for ever, or draws picture after picture from
// 1 KB. Only the child fails; the video ends, with one line naming the file, within the child's
// deadlines or once it has drawn more pictures than the file holds (133 here, about 5 s), and
// the child is reaped.
TEST_F(VideoTest, PictureDataThatBreaksSmpegEndsTheVideoAndTheEngineGoesOn) {
    for (const char* name : {"video_cortes_solapados.m1v", "video_decodifica_sin_fin.m1v", "video_cuadros_sin_fin.m1v"}) {
        std::filesystem::copy_file(Fixtures / name, ResourcePath(name));
        ASSERT_TRUE(Jugable(LeerArchivo(Fixtures / name))) << name;
        StartLog();
        testing::internal::CaptureStderr();
        CVideo* video = new CVideo(&System, name, nullptr, -1);
        if (video->pHijo) {
            video->Play(100);
            EXPECT_TRUE(WaitFor([&] { return !video->IsPlaying(); }, 15000)) << name;
        }
        delete video;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(name), std::string::npos) << name;
        EXPECT_EQ(err.find(name), err.rfind(name)) << "one line: " << err;
        EXPECT_TRUE(SinHijos()) << name;
        EXPECT_FALSE(Raster->IndPausa) << name;
    }
}

// smpeg opens a system stream with ffmpeg's default rates and runs through it without drawing a
// picture: the video ends with one line that names the file and the guide's section. A video
// stopped before its first picture has no such line.
TEST_F(VideoTest, AVideoThatDrawsNoPictureSendsTheAuthorToTheGuide) {
    std::filesystem::copy_file(Fixtures / "video_sin_imagen.mpg", ResourcePath("sin_imagen.mpg"));
    StartLog();
    testing::internal::CaptureStderr();
    CVideo* video = new CVideo(&System, "sin_imagen.mpg", nullptr, -1);
    ASSERT_NE(video->pHijo, nullptr) << "the check passes it";
    video->Play(100);
    EXPECT_TRUE(WaitFor([&] { return !video->IsPlaying(); }, 10000));
    EXPECT_EQ(video->pHijo->NumCuadros(), 0u);
    EXPECT_FALSE(video->IsPlaying());
    delete video;

    video = new CVideo(&System, "tiny.mpg", nullptr, -1);
    video->Play(100);
    video->Stop();
    EXPECT_TRUE(WaitFor([&] { return !video->IsPlaying(); }, 1000));
    delete video;
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "engine: warning: video file sin_imagen.mpg drew no picture; see 'Making a video' in the authoring "
              "guide\n");
}

// The video hands its stream to smpeg and never closes it itself: smpeg closes it exactly once
// when deleted, also when it found no picture in it.
int g_Closes = 0;
int (*g_RealClose)(SDL_RWops*) = nullptr;
int CountingClose(SDL_RWops* rw) {
    g_Closes++;
    return g_RealClose(rw);
}

TEST_F(VideoTest, SmpegClosesTheStreamItWasGivenOnce) {
    for (const char* name : {"tiny.mpg", "junk.mpg"}) {
        g_Closes = 0;
        SDL_RWops* rw = Mgr.RWFromFile(name, -1, TIPO_RECURSO);
        ASSERT_NE(rw, nullptr);
        g_RealClose = rw->close;
        rw->close = CountingClose;
        SMPEG* mpeg = SMPEG_new_rwops(rw, nullptr, 0);
        ASSERT_NE(mpeg, nullptr);
        EXPECT_EQ(g_Closes, 0) << name;
        SMPEG_delete(mpeg);
        EXPECT_EQ(g_Closes, 1) << name;
    }
}

}  // namespace
