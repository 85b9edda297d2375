/*
 * Checks that the script manager, while a video it started is playing, holds back every other
 * script and that Escape ends the video. While the video plays, the raster is paused, the FADE
 * controller is removed and the sound list is emptied. A second test checks that a video that
 * fails to open stops the music and suspends the calling script for just one frame. SetUp copies
 * the media into the resources, opens SDL audio and hands the audio environment to CAudio. It then
 * creates the manager through the registered hooks in a test controller list that draws on the
 * test's raster. Ejecuta compiles lines into a script, runs it and keeps it alive.
 */
#include "MgrScripts.h"

#include <gtest/gtest.h>

#include <SDL/SDL_mixer.h>

#include <memory>

#include "ListaDePrueba.h"
#include "RasterTestSupport.h"
#include "ScriptCompiler.h"
#include "Video.h"

namespace {

const std::filesystem::path Fixtures = std::filesystem::path(ENGINE_SOURCE_DIR) / "tests" / "fixtures" / "media";

class MgrScriptsVideoTest : public RasterTest {
protected:
    bool IndAudio = true;
    std::unique_ptr<ListaDePrueba> L;
    CCtrlMgrScripts* Scripts = nullptr;
    // Every script handed to ExeScript is kept here, so each one lives until the fixture itself is
    // destroyed.
    std::vector<std::unique_ptr<CScript>> Originales;

    void SetUp() override {
        RasterTest::SetUp();
        // The sound is copied as tone.wav because that is the name the scripts play.
        std::filesystem::copy_file(Fixtures / "tiny.mpg", ResourcePath("tiny.mpg"));
        std::filesystem::copy_file(Fixtures / "tone_1s.wav", ResourcePath("tone.wav"));
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
        ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 2048), 0) << Mix_GetError();
        CAudio::SetEntorno(&IndAudio, &Mgr);
        L = std::make_unique<ListaDePrueba>();
        L->System.pRaster = Raster;
        CCtrlMgrScripts::RegistrarFabrica();
        CLstControladores::MgrScriptsHooks.Crear(L->Lst);
        Scripts = L->Lst.pMgrScripts;
    }
    void TearDown() override {
        // The list goes first, while CAudio still has its environment and the mixer is still open;
        // only then are both torn down.
        L.reset();
        CAudio::SetEntorno(nullptr, nullptr);
        Mix_CloseAudio();
        RasterTest::TearDown();
    }

    // One compiler takes all the lines, so the script runs them in the order given.
    void Ejecuta(const std::vector<std::string>& lineas) {
        auto script = std::make_unique<CScript>();
        script->Name = "S";
        CScriptCompiler compilador(script->LstTokens);
        for (const std::string& linea : lineas) compilador.CompileLine(linea);
        Scripts->ExeScript(*script);
        Originales.push_back(std::move(script));
    }
};

TEST_F(MgrScriptsVideoTest, NoScriptRunsDuringAVideoAndEscapeEndsIt) {
    // One frame lets the fade controller and the sound actually start before the video has to
    // clear them.
    Ejecuta({"Fade.new(OUT,100)", "PlaySound(tone.wav)"});
    L->Frame();
    ASSERT_NE(L->Lst.BuscarCtrl("FADE"), nullptr);
    ASSERT_EQ(Scripts->LstSonidos.Count, 1);

    Ejecuta({"MediaSystem.Play(tiny.mpg)", "Visto=1"});
    L->Frame();
    ASSERT_NE(Scripts->pVideo, nullptr);
    EXPECT_TRUE(Scripts->pVideo->IsPlaying());
    EXPECT_TRUE(Raster->IndPausa);
    EXPECT_EQ(L->Lst.BuscarCtrl("FADE"), nullptr);
    EXPECT_EQ(Scripts->LstSonidos.Count, 0);
    // A report does not wake the manager while the video plays.
    Scripts->Mensajes(MSG_FINALIZADO, 0, nullptr);
    Ejecuta({"Otro=1"});
    L->Frame();
    EXPECT_FALSE(L->Hay("Otro"));

    L->Input.IndKeyDown = true;
    L->Input.KeySym.sym = SDLK_ESCAPE;
    L->Frame();
    EXPECT_FALSE(L->Input.IndKeyDown);  // the key press is the video's
    bool visto = L->Hay("Visto");
    // The loop allows up to 200 frames with 10 ms delays, so about two seconds. Visto keeps
    // whatever the last frame run saw.
    for (int i = 0; i < 200 && Scripts->pVideo; i++) {
        L->Frame();
        L->Input.IndKeyDown = false;
        visto = L->Hay("Visto");
        if (Scripts->pVideo) SDL_Delay(10);
    }
    EXPECT_EQ(Scripts->pVideo, nullptr);
    EXPECT_TRUE(L->Hay("Otro"));
    EXPECT_TRUE(visto);  // in the frame that found the video stopped
    EXPECT_FALSE(Raster->IndPausa);
}

TEST_F(MgrScriptsVideoTest, AVideoThatDoesNotOpenLetsTheScriptGoOnAtTheNextFrame) {
    Ejecuta({"MediaSystem.SetMusic(tone.wav)"});
    L->Frame();
    ASSERT_TRUE(L->Lst.Musica.IsPlaying());
    // The second argument is a sound file, but nada.mpg fails to open anyway.
    Ejecuta({"MediaSystem.Play(nada.mpg,tone.wav)", "Visto=1"});
    L->Frame();
    EXPECT_FALSE(L->Lst.Musica.IsPlaying()) << "the music stops even for a video that does not open";
    EXPECT_EQ(Scripts->Estado, CCtrlMgrScripts::ESTADO_SUSPENDIDO);
    EXPECT_FALSE(L->Hay("Visto"));
    EXPECT_FALSE(Raster->IndPausa);
    L->Frame();
    EXPECT_TRUE(L->Hay("Visto"));
    EXPECT_EQ(Scripts->pVideo, nullptr);
}

}  // namespace
