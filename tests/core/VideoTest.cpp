#include "Video.h"

#include <smpeg.h>

#include "ForkWatch.h"
#include "Log.h"
#include "RasterTestSupport.h"
#include "System.h"
#include "VideoHijo.h"

#include <SDL/SDL_mixer.h>
#include <signal.h>
#include <sys/wait.h>

#include <cerrno>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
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

// The clips play in the child and its frames reach the screen: the last one the child finished
// at the latest, however late the engine's thread gets to run.
TEST_F(VideoTest, TheChildsFramesReachTheScreen) {
    std::filesystem::copy_file(Intro, ResourcePath("intro.mpg"));
    std::filesystem::copy_file(Fixtures / "video_datos_de_usuario.m1v", ResourcePath("video_datos_de_usuario.m1v"));
    for (const char* name : {"tiny.mpg", "intro.mpg", "video_datos_de_usuario.m1v"}) {
        CVideo* video = new CVideo(&System, name, nullptr, -1);
        ASSERT_NE(video->pHijo, nullptr) << name;
        EXPECT_EQ(ScreenRGB(400, 300), 0u) << name;
        video->Play(100);
        EXPECT_TRUE(WaitFor([&] { return !video->IsPlaying() || video->pHijo->NumMostrados() > 2; }, 30000)) << name;
        EXPECT_FALSE(video->pHijo->Fallido()) << name;
        EXPECT_TRUE(WaitFor([&] { return video->pHijo->NumMostrados() > 0 && InkBox(0).Any(); }, 30000))
            << name << ": " << video->pHijo->NumCuadros() << " frames drawn, " << video->pHijo->NumMostrados()
            << " shown";
        delete video;
        EXPECT_TRUE(SinHijos()) << name;
    }
}

// The shared memory as this process maps it: what the child can write.
struct SMapa {
    unsigned char* Inicio = nullptr;
    size_t Tamano = 0;
};
SMapa MapaCompartido() {
    std::ifstream maps("/proc/self/maps");
    for (std::string linea; std::getline(maps, linea);) {
        if (linea.find("memfd:engine-video") == std::string::npos) continue;
        unsigned long desde = 0, hasta = 0;
        if (sscanf(linea.c_str(), "%lx-%lx", &desde, &hasta) == 2)
            return {reinterpret_cast<unsigned char*>(desde), (size_t)(hasta - desde)};
    }
    return {};
}

// Whatever the child writes into the memory it shares with the engine (smpeg may write anywhere
// in the child's), the engine reads there only values it checks and copies pixels by its own
// sizes: the video plays on with a wrong picture, or ends with one line, and the child is reaped.
TEST_F(VideoTest, GarbageInTheSharedMemoryEndsAtMostTheVideo) {
    const struct {
        const char* nombre;
        void (*escribir)(const SMapa&, unsigned& semilla);
    } casos[] = {
        {"0xFF over the header", [](const SMapa& m, unsigned&) { memset(m.Inicio, 0xFF, 4096); }},
        {"8-byte writes anywhere",
         [](const SMapa& m, unsigned& semilla) {
             for (int i = 0; i < 64; i++) {
                 uint64_t basura = (uint64_t)rand_r(&semilla) << 33 ^ (uint64_t)rand_r(&semilla) << 2 ^ rand_r(&semilla);
                 const size_t donde = (size_t)rand_r(&semilla) % (m.Tamano - 8);
                 memcpy(m.Inicio + donde, &basura, 8);
             }
         }},
        {"8-byte writes in the header",
         [](const SMapa& m, unsigned& semilla) {
             uint64_t basura = (uint64_t)rand_r(&semilla) << 33 ^ rand_r(&semilla);
             memcpy(m.Inicio + (size_t)rand_r(&semilla) % 128, &basura, 8);
         }},
    };
    for (const auto& caso : casos) {
        StartLog();
        testing::internal::CaptureStderr();
        CVideo* video = new CVideo(&System, "tiny.mpg", nullptr, -1);
        ASSERT_NE(video->pHijo, nullptr) << caso.nombre;
        const SMapa mapa = MapaCompartido();
        ASSERT_GT(mapa.Tamano, 4096u) << caso.nombre;
        video->Play(100);
        EXPECT_TRUE(WaitFor([&] { return video->pHijo->NumCuadros() > 1 || !video->IsPlaying(); })) << caso.nombre;
        unsigned semilla = 7;
        EXPECT_TRUE(WaitFor(
            [&] {
                caso.escribir(mapa, semilla);
                return !video->IsPlaying();
            },
            30000))
            << caso.nombre;
        delete video;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 1) << caso.nombre << ": " << err;
        EXPECT_TRUE(err.empty() || err.find("video file tiny.mpg stopped") != std::string::npos) << err;
        EXPECT_TRUE(SinHijos()) << caso.nombre;
        EXPECT_FALSE(Raster->IndPausa) << caso.nombre;
    }
}

// The child's deadlines, each met as a user could meet it. A child that ends before it has opened
// the video is noticed at once; one that started and then never answers is given kPlazoMs to
// open, to carry out an order and, while it plays, to draw the next frame. Times are the engine's: generous above, as
// a busy machine may be late, and well above zero below.
class VideoPlazosTest : public VideoTest {
protected:
    void TearDown() override {
        CVideoHijo::Programa = ProgramaDelHijo;
        VideoTest::TearDown();
    }
    const char* const ProgramaDelHijo = CVideoHijo::Programa;
    std::string Guion(const char* nombre, const char* texto) {
        const std::filesystem::path ruta = GameDir / nombre;
        std::ofstream(ruta) << texto;
        std::filesystem::permissions(ruta, std::filesystem::perms::owner_all);
        return ruta.string();
    }
    // Milliseconds from now until pred holds, or -1 after 20 s.
    template <class Pred>
    static int MsHasta(Pred pred) {
        const Uint32 desde = SDL_GetTicks();
        return WaitFor(pred, 20000) ? (int)(SDL_GetTicks() - desde) : -1;
    }
    static constexpr int kMinimo = (int)CVideoHijo::kPlazoMs * 3 / 4;
};

TEST_F(VideoPlazosTest, AChildThatCannotOpenIsGivenUpInTime) {
    const std::string muerto = Guion("muerto.sh", "#!/bin/sh\nexit 1\n");
    // Started (it says so on the socket the engine handed it), then silent as smpeg opens.
    const std::string mudo = Guion("mudo.pl",
                                   "#!/usr/bin/perl\n"
                                   "my ($memoria, $canal) = split /,/, $ENV{ENGINE_VIDEO_HIJO};\n"
                                   "open(my $f, '>&=', $canal) or exit 1;\n"
                                   "syswrite($f, 'x');\n"
                                   "sleep 60;\n");
    const struct {
        std::string programa;
        int desde, hasta;
    } casos[] = {
        {"/no/such/program", 0, (int)CVideoHijo::kPlazoMs / 2},
        {muerto, 0, (int)CVideoHijo::kPlazoMs / 2},
        {mudo, kMinimo, 8000},
    };
    for (const auto& caso : casos) {
        CVideoHijo::Programa = caso.programa.c_str();
        const Uint32 desde = SDL_GetTicks();
        CVideo* video = new CVideo(&System, "tiny.mpg", nullptr, -1);
        const int ms = (int)(SDL_GetTicks() - desde);
        EXPECT_EQ(video->pHijo, nullptr) << caso.programa;
        EXPECT_GE(ms, caso.desde) << caso.programa;
        EXPECT_LE(ms, caso.hasta) << caso.programa;
        delete video;
        EXPECT_TRUE(SinHijos()) << caso.programa;
        EXPECT_FALSE(Raster->IndPausa);
    }
}

// A child that stalls (stopped here, as smpeg spinning would leave it) while it plays, and one
// stalled before it is told to play.
TEST_F(VideoPlazosTest, AStalledChildEndsTheVideoAfterItsDeadline) {
    std::filesystem::copy_file(Intro, ResourcePath("intro.mpg"));
    for (bool antesDePlay : {false, true}) {
        CVideo* video = new CVideo(&System, "intro.mpg", nullptr, -1);
        ASSERT_NE(video->pHijo, nullptr);
        const pid_t hijo = video->pHijo->PidHijo();
        if (antesDePlay) {
            kill(hijo, SIGSTOP);
            video->Play(100);
        } else {
            video->Play(100);
            ASSERT_TRUE(WaitFor([&] { return video->pHijo->NumCuadros() > 1 || !video->IsPlaying(); }, 20000));
            ASSERT_TRUE(video->IsPlaying());
            kill(hijo, SIGSTOP);
            EXPECT_TRUE(video->IsPlaying()) << "a frame late is no stall";
        }
        const int ms = MsHasta([&] { return !video->IsPlaying(); });
        EXPECT_GE(ms, kMinimo) << (antesDePlay ? "order" : "frame");
        EXPECT_LE(ms, 10000) << (antesDePlay ? "order" : "frame");
        EXPECT_TRUE(video->pHijo->Fallido());
        delete video;
        EXPECT_TRUE(SinHijos());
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

// The engine has threads of its own (the sound's, the presenting thread of another video) when it
// starts a video's child, which therefore runs nothing that may take a lock before its exec:
// under the watch, a child that allocates ends at once, and the video would not open.
TEST_F(VideoTest, TheChildAllocatesNothingBeforeItsExec) {
    ForkWatch watch;
    ASSERT_TRUE(watch.Installed) << "the allocation hook comes with the sanitizer build (make test builds that)";
    ASSERT_EQ(StatusOfAChildThatAllocates(), AllocatedAfterFork) << "the watch sees no allocation";
    CVideo video(&System, "tiny.mpg", nullptr, -1);
    EXPECT_NE(video.pHijo, nullptr) << "the child allocated before its exec";
}

// smpeg takes the stream it is given: it closes it exactly once when deleted, also when it found
// no picture in it. So the video's child hands smpeg its stream and never closes it itself.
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


// The launcher started while the test program has one thread, as the engine's main starts it:
// it forks the children, which play as a fresh start plays, and end with the video or the launcher.
class VideoLanzadorTest : public VideoTest {
protected:
    void SetUp() override {
        ASSERT_EQ(Hilos(), 1) << "the launcher is forked from a program with one thread";
        // The launcher serves a child that is this program, which the other tests replace.
        CVideoHijo::Programa = "/proc/self/exe";
        CVideoHijo::IniciarLanzador();
        ASSERT_GT(CVideoHijo::PidLanzador(), 0);
        VideoTest::SetUp();
    }
    void TearDown() override {
        VideoTest::TearDown();
        CVideoHijo::CerrarLanzador();
        CVideoHijo::Programa = ProgramaDelHijo;
        EXPECT_TRUE(SinHijos());
    }
    const char* const ProgramaDelHijo = CVideoHijo::Programa;
    static int Hilos() {
        std::ifstream status("/proc/self/status");
        for (std::string linea; std::getline(status, linea);)
            if (linea.rfind("Threads:", 0) == 0) return std::stoi(linea.substr(8));
        return -1;
    }
    // The parent of `pid` as /proc tells it; -1 once it is gone (reaped).
    static pid_t Padre(pid_t pid) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string linea;
        std::getline(stat, linea);
        const size_t fin = linea.rfind(')');
        if (fin == std::string::npos) return -1;
        char estado = 0;
        int padre = -1;
        return std::sscanf(linea.c_str() + fin + 1, " %c %d", &estado, &padre) == 2 ? padre : -1;
    }
};

// Played to its end, played while stopped (SIGSTOP, as smpeg spinning leaves it) and deleted, and
// one whose launcher died before it opened: each child is gone, reaped, after the video.
TEST_F(VideoLanzadorTest, TheLaunchersChildPlaysAndIsGoneWithTheVideo) {
    const pid_t lanzador = CVideoHijo::PidLanzador();
    for (const char* caso : {"to its end", "stopped, then deleted", "launcher dead"}) {
        const bool muerto = caso == std::string("launcher dead");
        if (muerto) {
            kill(lanzador, SIGKILL);
            ASSERT_TRUE(WaitFor([&] { return Padre(lanzador) == -1 || Padre(lanzador) == getpid(); }));
        }
        FillScreen(0x102030);
        CVideo* video = new CVideo(&System, "tiny.mpg", nullptr, -1);
        ASSERT_NE(video->pHijo, nullptr) << caso;
        const pid_t hijo = video->pHijo->PidHijo();
        EXPECT_EQ(Padre(hijo), muerto ? getpid() : lanzador) << caso;
        video->Play(100);
        if (caso == std::string("stopped, then deleted")) {
            ASSERT_TRUE(WaitFor([&] { return video->pHijo->NumMostrados() > 0; }, 30000)) << caso;
            kill(hijo, SIGSTOP);
        } else {
            ASSERT_TRUE(WaitFor([&] { return !video->IsPlaying(); }, 30000)) << caso;
            EXPECT_FALSE(video->pHijo->Fallido()) << caso;
            EXPECT_GT(video->pHijo->NumMostrados(), 0u) << caso;
            EXPECT_TRUE(InkBox(0x102030).Any()) << caso;
        }
        delete video;
        EXPECT_TRUE(WaitFor([&] { return Padre(hijo) == -1; })) << caso << ": the child outlived its video";
        EXPECT_EQ(CVideoHijo::PidLanzador(), muerto ? -1 : lanzador) << caso;
    }
}

}  // namespace
