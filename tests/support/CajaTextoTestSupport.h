// The text box under test: a raster and frame timer (ImagenTest), a TrueType font, a voice-line
// catalogue in two language slots ("es" and "en"), a probe cursor, and a box "CAJA TEXTO" whose
// text area is (100, 400, 300, 100), centred horizontally, from the top.
#pragma once

#include <SDL/SDL_mixer.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Audio.h"
#include "CtrlScumm.h"
#include "ImagenTestSupport.h"
#include "ProbeControlador.h"

// One catalogue line: group, code, text, actor, IndFinal, Sentencia, colour, voice, -, SiguienteVez.
inline std::string LineaCatalogo(const std::vector<std::string>& campos) {
    std::string linea;
    for (size_t i = 0; i < 10; i++) linea += (i ? ";\"" : "\"") + (i < campos.size() ? campos[i] : "") + "\"";
    return linea + "\r\n";
}

// A probe that keeps the text of every report (code 2), read while the report is being made.
class ProbeEspera : public ProbeControlador {
public:
    std::vector<std::string> Informes;

    explicit ProbeEspera(const char* nombre) : ProbeControlador(nombre) {
        AlMensaje = [this](ProbeControlador&, const SMensaje& m) {
            if (m.Code == MSG_FINALIZADO) Informes.push_back(ParamATexto(m.Param));
        };
    }
};

class CajaTest : public ImagenTest {
protected:
    ProbeControlador* Cursor = nullptr;
    CCtrlScumm* Caja = nullptr;
    bool IndAudio = true;
    bool MezcladorAbierto = false;

    void SetUp() override {
        ImagenTest::SetUp();
        if (HasFatalFailure()) return;
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", ResourcePath("fonts/comic.ttf"));
        std::filesystem::create_directories(GameDir / "resources" / "en");
        Mgr.SetIdioma(1, "'en'");
        Cursor = Insert(new ProbeControlador("Cursor"));
        Cursor->EsCursor = true;
        Lst->NombreCursor = "Cursor";
    }

    void TearDown() override {
        Lst.reset();
        if (MezcladorAbierto) {
            CAudio::SetEntorno(nullptr, nullptr);
            Mix_CloseAudio();
        }
        ImagenTest::TearDown();
    }

    // Voices play for real: the mixer is opened as the engine opens it.
    void AbrirMezclador() {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
        ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 2048), 0) << Mix_GetError();
        CAudio::SetEntorno(&IndAudio, &Mgr);
        MezcladorAbierto = true;
    }

    // The catalogue "dlg.txt" of each slot, loaded into the list's catalogue.
    void Catalogo(const std::vector<std::vector<std::string>>& es, const std::vector<std::vector<std::string>>& en = {}) {
        std::ofstream fes(ResourcePath("dlg.txt"), std::ios::binary);
        for (const auto& l : es) fes << LineaCatalogo(l);
        fes.close();
        std::ofstream fen(GameDir / "resources" / "en" / "dlg.txt", std::ios::binary);
        for (const auto& l : en) fen << LineaCatalogo(l);
        fen.close();
        Lst->MgrLocuciones.Clear();
        Lst->MgrLocuciones.AddFile("dlg.txt");
    }

    CCtrlScumm* MakeCaja(const std::string& extra = "") {
        Caja = Insert(new CCtrlScumm(Def("[CAJA TEXTO]\nFont=F(fonts/comic.ttf),S(15)\n"
                                         "TextArea=(100,400,300,100,CENTER,TOP)\n" + extra, "caja.TRAMOVELA"),
                                     "CAJA TEXTO"));
        return Caja;
    }

    // One frame of 0.125 s with the mouse at (x, y), and a click or a key when asked.
    void Paso(bool click = false, SDLKey tecla = SDLK_UNKNOWN, int x = 0, int y = 0) {
        SDL_WarpMouse((Uint16)x, (Uint16)y);
        Input = SInputInfo{};
        Input.IndLeftDown = click;
        if (tecla != SDLK_UNKNOWN) {
            Input.IndKeyDown = true;
            Input.KeySym.sym = tecla;
        }
        Advance(125);
        Frame();
    }

    static CLst<CString> Lista(const std::vector<std::string>& textos) {
        CLst<CString> lista(true);
        for (const auto& t : textos) lista.Add(new CString(t));
        return lista;
    }

    static std::vector<std::string> Fuentes(const CCtrlScumm& caja) {
        std::vector<std::string> fuentes;
        for (int i = 0; i < caja.Lineas.Count; i++) fuentes.push_back(caja.Lineas[i].Fuente.str());
        return fuentes;
    }

};
