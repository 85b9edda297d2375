/*
 * Tests the delay, fade and delayed-sound controllers by inserting each into a ListaDePrueba list
 * and advancing its timer frame by frame. Informes counts the finish messages that a
 * ProbeControlador receives, Avanza splits a span of time into frames, and Comando sends a text
 * command. Table-driven tests build a fresh list for every case, so no timer or controller state
 * carries from one case to the next.
 */
#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include "Audio.h"
#include "CtrlDelay.h"
#include "CtrlFade.h"
#include "CtrlSound.h"
#include "AudioFixture.h"
#include "ListaDePrueba.h"
#include "SDLRaster.h"

namespace {

// Counts the messages whose Code matches, adding one for each true comparison; the default code
// counts finish reports.
int Informes(const ProbeControlador& probe, int code = MSG_FINALIZADO) {
    int n = 0;
    for (const auto& m : probe.Mensajes_) n += m.Code == code;
    return n;
}

// Moves game time on in frames of at most 125 ms (the timer caps a frame at 200 ms).
void Avanza(ListaDePrueba& l, int ms) {
    while (ms > 0) {
        // A span of 300 ms runs as three frames of 125, 125 and 50 ms.
        int paso = ms > 125 ? 125 : ms;
        l.Frame((Uint32)paso);
        ms -= paso;
    }
}

// The text is packed with TextoAParam and sent as MSG_COMANDO; the controller's own return value
// is passed back so tests can check it.
intptr_t Comando(CControlador* ctrl, const char* texto, CControlador* sender) {
    return ctrl->Mensajes(MSG_COMANDO, CControlador::TextoAParam(texto), sender);
}

// ---------------------------------------------------------------------------------------------
// Delay

TEST(CtrlDelayTest, ReportsOnceWhenMoreThanItsTimeHasPassed) {
    struct Paso {
        Uint32 Ms;
        bool Informado;
    };
    struct Caso {
        int Duracion;
        std::vector<Paso> Pasos;
    };
    // With duration 0, a 0 ms frame does not report but a 1 ms frame does, so the time must be
    // strictly passed. With 250, the report comes at 375 ms, not at 250. Later frames never report
    // again.
    const Caso casos[] = {
        {0, {{0, false}, {1, true}, {125, true}}},
        {250, {{125, false}, {125, false}, {125, true}, {125, true}}},
    };
    for (const Caso& caso : casos) {
        ListaDePrueba l;
        ProbeControlador* mgr = l.Probe("Mgr");
        l.Lst.InsertarCtrl(new CCtrlDelay(caso.Duracion, mgr));
        for (const Paso& paso : caso.Pasos) {
            l.Frame(paso.Ms);
            EXPECT_EQ(Informes(*mgr), paso.Informado ? 1 : 0) << caso.Duracion << " at " << l.Timer.GetTotalTime();
            // The delay is found under the name GENERAL, and it must leave the list in the same
            // frame that it reports.
            EXPECT_EQ(l.Lst.BuscarCtrl("GENERAL") == nullptr, paso.Informado);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Fade

TEST(CtrlFadeTest, DescriptionDefaultsAndLimits) {
    struct Caso {
        const char* Descripcion;
        int FadeIn, Duracion, Alto, Z;
    };
    // Any mode other than out gives a fade in, as "in" and "X" show. Alto is clamped: 0 and -3
    // become 1, and 5000 becomes 600. A duration of 1 is kept.
    const Caso casos[] = {
        {"", 0, 1000, 466, 4999},         {"in", 1, 1000, 466, 4999},      {"Out,300,100,7", 0, 300, 100, 7},
        {"X,300,0", 1, 300, 1, 4999},     {"OUT,1,5000", 0, 1, 600, 4999}, {"OUT,1,-3", 0, 1, 1, 4999},
        {",300,100", 0, 1000, 466, 4999},  // an empty mode stops the reading
    };
    for (const Caso& caso : casos) {
        CCtrlFade fade(caso.Descripcion, nullptr);
        EXPECT_EQ(fade.IndFadeIn, caso.FadeIn) << caso.Descripcion;
        EXPECT_EQ(fade.Duracion, caso.Duracion) << caso.Descripcion;
        EXPECT_EQ(fade.Alto, caso.Alto) << caso.Descripcion;
        EXPECT_EQ(fade.ZOrder, caso.Z) << caso.Descripcion;
        EXPECT_EQ(fade.Layer, 1);
        EXPECT_STREQ(fade.Nombre.c_str(), "FADE");
    }
}

TEST(CtrlFadeTest, AlphaFollowsTheTimeOutAndIn) {
    struct Punto {
        int Ms;  // since the fade started
        int Alpha;
        bool Informado;
    };
    struct Caso {
        const char* Descripcion;
        std::vector<Punto> Puntos;
        bool SeQuita;
    };
    // An Alpha of -1 marks the fade as gone from the list. For OUT,1000 the ramp is still at 254
    // at 1000 ms; only at 1001 ms does it reach 255 and report. IN mirrors this, falling to 1
    // before it is removed. A duration of 2 billion stays at alpha 0 after 2 s.
    const Caso casos[] = {
        {"OUT,1000", {{250, 63, false}, {500, 127, false}, {1000, 254, false}, {1001, 255, true}, {1500, 255, true}},
         false},
        {"IN,1000", {{500, 128, false}, {1000, 1, false}, {1001, -1, true}}, true},
        {"OUT,0", {{0, 255, true}}, false},  // no length: complete at once, no division
        {"OUT,-5", {{0, 255, true}}, false},
        {"IN,0", {{0, -1, true}}, true},
        {"OUT,2000000000", {{1000, 0, false}, {2000, 0, false}}, false},  // the ramp does not overflow
    };
    for (const Caso& caso : casos) {
        ListaDePrueba l;
        ProbeControlador* mgr = l.Probe("Mgr");
        auto* fade = new CCtrlFade(caso.Descripcion, mgr);
        l.Lst.InsertarCtrl(fade);
        int ahora = 0;
        for (const Punto& punto : caso.Puntos) {
            Avanza(l, punto.Ms - ahora);
            // Avanza does nothing for 0 ms, so a zero-length frame is run to give the fade one
            // update.
            if (punto.Ms == 0) l.Frame(0);
            ahora = punto.Ms;
            bool vivo = l.Lst.BuscarCtrl("FADE") != nullptr;
            EXPECT_EQ(vivo, punto.Alpha >= 0) << caso.Descripcion << " at " << punto.Ms;
            if (vivo) {
                EXPECT_EQ(fade->AlphaBanda(), punto.Alpha) << caso.Descripcion << " at " << punto.Ms;
            }
            EXPECT_EQ(Informes(*mgr), punto.Informado ? 1 : 0) << caso.Descripcion << " at " << punto.Ms;
        }
    }
}

// While paused the drawn band has alpha 0, but the ramp keeps running: 250 ms later it reads 127.
// The command name is matched without regard to case, and an unknown command also returns 1.
TEST(CtrlFadeTest, PauseHidesTheBandWithoutStoppingTheClock) {
    ListaDePrueba l;
    auto* fade = new CCtrlFade("OUT,1000", nullptr);
    l.Lst.InsertarCtrl(fade);
    Avanza(l, 250);
    EXPECT_EQ(fade->AlphaBanda(), 63);
    EXPECT_EQ(Comando(fade, "PauseEngine/1==1", nullptr), 1);
    EXPECT_EQ(fade->AlphaBanda(), 0);
    Avanza(l, 250);
    EXPECT_EQ(fade->AlphaBanda(), 0);
    EXPECT_EQ(fade->AlphaRampa(), 127);
    EXPECT_EQ(Comando(fade, "pauseengine/false", nullptr), 1);
    EXPECT_EQ(fade->AlphaBanda(), 127);
    EXPECT_EQ(Comando(fade, "Otro/1", nullptr), 1);
}

TEST(CtrlFadeTest, TheWaiterIsToldOnceAndALaterWaitAtTheNextUpdate) {
    ListaDePrueba l;
    ProbeControlador* primero = l.Probe("Primero");
    ProbeControlador* segundo = l.Probe("Segundo");
    auto* fade = new CCtrlFade("OUT,500", primero);
    l.Lst.InsertarCtrl(fade);
    Avanza(l, 250);
    // Wait answers 0 and takes the place of the previous waiter, which then never gets a report.
    EXPECT_EQ(Comando(fade, "Wait/", segundo), 0);  // replaces the first without telling it
    Avanza(l, 500);
    EXPECT_EQ(Informes(*primero), 0);
    EXPECT_EQ(Informes(*segundo), 1);
    EXPECT_EQ(segundo->Mensajes_.back().Sender, fade);
    // After the report the waiter is cleared, so the same waiter cannot be told twice.
    EXPECT_EQ(fade->pEspera, nullptr);
    EXPECT_EQ(fade->AlphaBanda(), 255);  // a finished fade out stays

    // A Wait that arrives after the fade has finished is not answered on the spot. It is answered
    // at the next update, and only once.
    EXPECT_EQ(Comando(fade, "WAIT/", primero), 0);
    EXPECT_EQ(Informes(*primero), 0);
    l.Frame(0);
    EXPECT_EQ(Informes(*primero), 1);
    Avanza(l, 500);
    EXPECT_EQ(Informes(*primero), 1);
    EXPECT_EQ(Informes(*segundo), 1);
}

// Uses a real 800x600 raster. The band surface covers the whole screen even though Alto asks for
// 5000.
TEST(CtrlFadeTest, TheBandIsARasterSurfaceFilledWithTheAlpha) {
    CMgrRecursos recursos;
    CSDLRaster raster(&recursos);
    ASSERT_TRUE(raster.Init(800, 600, 24, false));
    ListaDePrueba l;
    l.System.pRaster = &raster;
    auto* fade = new CCtrlFade("OUT,1000,5000", nullptr);
    l.Lst.InsertarCtrl(fade);
    ASSERT_NE(fade->Superficie, 0u);
    int w = 0, h = 0;
    raster.GetSurfaceDim(fade->Superficie, w, h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    auto alphaDelPixel = [&] {
        SDL_Surface* s = raster.SurfaceVector[(int)(fade->Superficie & CSDLRaster::INDEX_MASK)].pSurface;
        SDL_LockSurface(s);
        // Reads the pixel at row 10, column 10, taking each pixel as 4 bytes.
        Uint32 pixel = *(Uint32*)((Uint8*)s->pixels + 10 * s->pitch + 10 * 4);
        SDL_UnlockSurface(s);
        Uint8 r, g, b, a;
        SDL_GetRGBA(pixel, s->format, &r, &g, &b, &a);
        return (int)a;
    };
    Avanza(l, 500);
    EXPECT_EQ(alphaDelPixel(), 127);
    Comando(fade, "PauseEngine/true", nullptr);
    l.Frame(0);
    EXPECT_EQ(alphaDelPixel(), 0);
    l.Lst.Render();  // draws without complaint
    unsigned superficie = fade->Superficie;
    // Removing the fade frees its surface slot in the raster.
    l.Lst.EliminarCtrl(fade);
    EXPECT_FALSE(raster.SurfaceVector.Is((int)(superficie & CSDLRaster::INDEX_MASK)));

    // A suspended set that a second "Dormir" drops is deleted without Release; its band goes too.
    fade = new CCtrlFade("OUT", nullptr);
    l.Lst.InsertarCtrl(fade);
    superficie = fade->Superficie;
    ProbeControlador* durmiente = l.Probe("Durmiente");
    // The first CTRL_DORMIR suspends the live set, which includes the fade. The second CTRL_DORMIR
    // drops that suspended set, and the check below shows that the band's surface is freed with
    // it.
    durmiente->Resultados = {CTRL_DORMIR};
    l.Frame();
    auto* otro = new ProbeControlador("Otro");
    otro->Resultados = {CTRL_DORMIR};
    l.Lst.InsertarCtrl(otro);
    l.Frame();
    EXPECT_FALSE(raster.SurfaceVector.Is((int)(superficie & CSDLRaster::INDEX_MASK)));
    raster.Release();
}

// ---------------------------------------------------------------------------------------------
// Delayed sound

class CtrlSoundTest : public AudioFixture {
protected:
    // Returns early if the audio fixture failed, so the sound file is only written once audio is
    // up.
    void SetUp() override {
        AudioFixture::SetUp();
        if (HasFatalFailure()) return;
        Write("resources/es/corto.wav", WaveFile(0.3));
    }
};

TEST_F(CtrlSoundTest, PlaysAfterItsDelayAndGoesWhenTheSoundEnds) {
    ListaDePrueba l;
    // The volume is 50 and the delay is 250 ms; the checks below show both values.
    auto* sonido = new CCtrlSound("corto.wav", false, 50, 250);
    l.Lst.InsertarCtrl(sonido);
    ASSERT_NE(sonido->pAudio, nullptr);
    EXPECT_EQ(l.Lst.MgrAudio.LstAudios.Count, 1);  // paused with the live set
    l.Frame(125);
    // After 250 ms in total the sound is still waiting, so the delay must be passed before it
    // plays.
    l.Frame(125);
    EXPECT_EQ(sonido->Estado, CCtrlSound::ESPERANDO);
    EXPECT_FALSE(sonido->pAudio->IsPlaying());
    l.Frame(125);
    EXPECT_EQ(sonido->Estado, CCtrlSound::SONANDO);
    EXPECT_TRUE(sonido->pAudio->IsPlaying());
    EXPECT_EQ(sonido->pAudio->VolumenRelativo, 50);
    // Polls for up to 4 s until the 0.3 s sound ends. The zero frame that follows then removes
    // both the controller and its audio.
    for (int i = 0; i < 400 && sonido->pAudio->IsPlaying(); i++) SDL_Delay(10);
    l.Frame(0);
    EXPECT_EQ(l.Lst.BuscarCtrl("GENERAL"), nullptr);
    EXPECT_EQ(l.Lst.MgrAudio.LstAudios.Count, 0);
}

TEST_F(CtrlSoundTest, AMissingFileGoesTheFrameAfterItsDelay) {
    ListaDePrueba l;
    l.Lst.InsertarCtrl(new CCtrlSound("nada.wav", false, 100, 125));
    // With a 125 ms delay, the controller is still listed at 125 ms and at 250 ms. It goes only at
    // 375 ms, one frame after the delay has passed.
    l.Frame(125);
    ASSERT_NE(l.Lst.BuscarCtrl("GENERAL"), nullptr);
    l.Frame(125);  // past the delay: nothing to play
    ASSERT_NE(l.Lst.BuscarCtrl("GENERAL"), nullptr);
    l.Frame(125);
    EXPECT_EQ(l.Lst.BuscarCtrl("GENERAL"), nullptr);
}

}  // namespace
