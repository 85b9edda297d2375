/*
 * Tests the frame shared by activities through a minimal activity that counts its steps. The tests
 * cover building from the definition section, the skip test against the expression evaluator,
 * choice among sound keys, the numbered and named series readers, drawing a random free entry, the
 * question box, putting a cursor name back, and repeated image requests. Each test places
 * controllers on the fixture's list, moves time with Advance and Step, and checks draws through
 * Rangos, whose draws Sorteos can fix.
 */
#include "Actividad.h"

#include <gtest/gtest.h>

#include <set>

#include "ActividadTestSupport.h"
#include "Expresion.h"

namespace {

// A bare activity that counts its steps: what the frame gives every activity.
class ActividadMinima : public CCtrlActividad {
public:
    // Seconds of pause, read from key Retardo; EnPausa holds back the counted step until they
    // pass.
    float Retardo = 0;
    int Pasos = 0;
    CIniFile* Leido = nullptr;

    using CCtrlActividad::CCtrlActividad;
    using CCtrlActividad::UsarCursor;
    // A Pieza key adds a CCtrlImagen piece built from section Pieza; the base image Init runs
    // last.
    EControladorResult Init() override {
        CIniFile file;
        AbrirDefinicion(file);
        if (file.HasKey(Nombre, "Pieza")) InsertarPieza(new CCtrlImagen(&file, "Pieza", 0, 0, 300));
        Retardo = file.ReadFloat(Nombre, "Retardo", 0);
        return CCtrlImagen::Init();
    }
    EControladorResult Update() override {
        // When PasoComun reports an end, which the skip test causes here, the activity asks to be
        // removed before the pause or its own step is reached.
        if (PasoComun()) return CTRL_ELIMINARME;
        if (EnPausa(Retardo)) return CTRL_CONTINUAR;
        Pasos++;
        return CTRL_CONTINUAR;
    }
};

using ActividadFrameTest = ActividadTest;

TEST_F(ActividadFrameTest, BuildsFromItsMainSectionWithPiecesAfterIt) {
    // Z=7 is the activity's key; Z=9 sits in the Pieza section and belongs to the piece.
    auto* a = Actividad<ActividadMinima>("Z=7\nPieza=1\n[Pieza]\nZ=9\n");
    EXPECT_EQ(a->ZOrder, 7);
    std::vector<CCtrlImagen*> piezas = Piezas<CCtrlImagen>(a);
    ASSERT_EQ(piezas.size(), 1u);
    int ia = -1, ip = -1;
    for (int i = 0; i < Lst->NumControladores; i++) {
        if (Lst->Controladores[i] == a) ia = i;
        if (Lst->Controladores[i] == piezas[0]) ip = i;
    }
    EXPECT_LT(ia, ip);
    EXPECT_TRUE(piezas[0]->IndInicializado);
}

// The skip test gives what the evaluator gives for the default text, keys and QZVTEAM alike; the
// pause timer gates the activity's own step.
TEST_F(ActividadFrameTest, SkipTestMatchesTheEvaluatorAndEndsWithTwo) {
    struct Caso {
        SDLMod Mods;
        SDLKey Tecla;
        const char* Equipo;  // null: no variable; "#n": integer n; else a text
        bool Salta;
    };
    const SDLMod ca = (SDLMod)(KMOD_LCTRL | KMOD_LALT);
    // A skip needs Ctrl and Alt held, on either side and with Shift allowed, plus keypad Enter,
    // and a QZVTEAM that evaluates non-zero. So 1 and -3 skip, while 0, a missing variable,
    // Return, or only one modifier do not.
    const Caso casos[] = {
        {ca, SDLK_KP_ENTER, "#1", true},
        {(SDLMod)(KMOD_RCTRL | KMOD_RALT | KMOD_SHIFT), SDLK_KP_ENTER, "#-3", true},
        {ca, SDLK_KP_ENTER, nullptr, false},
        {ca, SDLK_KP_ENTER, "#0", false},
        {ca, SDLK_RETURN, "#1", false},
        {KMOD_LCTRL, SDLK_KP_ENTER, "#1", false},
        {KMOD_LALT, SDLK_KP_ENTER, "#1", false},
        {ca, SDLK_KP_ENTER, "Otra", true},  // a text evaluated again: Otra is 5
        {ca, SDLK_KP_ENTER, "Nada", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.Equipo ? c.Equipo : "none") + " key " + std::to_string(c.Tecla));
        // Each case starts without QZVTEAM, so the previous case's value cannot carry over.
        Lst->LstVariables.Delete("QZVTEAM");
        Lst->LstVariables.Set("Otra", 5);
        if (c.Equipo && c.Equipo[0] == '#') Lst->LstVariables.Set("QZVTEAM", atoi(c.Equipo + 1));
        else if (c.Equipo) Lst->LstVariables.Set("QZVTEAM", c.Equipo);
        auto* a = Actividad<ActividadMinima>("");
        SDL_SetModState(c.Mods);
        PushKey(c.Tecla);
        Drain();
        EXPECT_EQ(a->Saltar(), c.Salta);
        EXPECT_EQ(CExpresion::Evaluate(CCtrlBaseActividad::EXPR_SALTAR_POR_DEFECTO) != 0, c.Salta);
        // The next update gives the same verdict: removal on a skip, continuing otherwise.
        Advance(125);
        EXPECT_EQ(a->Update(), c.Salta ? CTRL_ELIMINARME : CTRL_CONTINUAR);
        Lst->EliminarCtrl(a);
    }
    SDL_SetModState(KMOD_NONE);

    // Another text goes through the evaluator.
    auto* a = Actividad<ActividadMinima>("Retardo=0.3\n");
    // A custom skip expression replaces the default key test; it only becomes true once Fin is 1.
    a->ExprSaltar = "Fin==1";
    Step();
    Step();
    EXPECT_EQ(a->Pasos, 0);  // 0.25 s of the 0.3 s pause
    // The third step passes the 0.3 s pause, so one step is counted.
    Step();
    EXPECT_EQ(a->Pasos, 1);
    Lst->LstVariables.Set("Fin", 1);
    EXPECT_EQ(a->Update(), CTRL_ELIMINARME);
}

// A text in QZVTEAM is evaluated every frame, keys down or not, as the evaluator would.
TEST_F(ActividadFrameTest, SkipTestKeepsTheEvaluatorsSideEffects) {
    // The text is evaluated on every pass, and each evaluation records one draw over 0..9.
    Lst->LstVariables.Set("QZVTEAM", "General.Random(9)");
    auto* a = Actividad<ActividadMinima>("");
    Rangos.clear();
    a->Saltar();
    CExpresion::Evaluate(CCtrlBaseActividad::EXPR_SALTAR_POR_DEFECTO);
    // Saltar draws exactly as often as the evaluator does on its own.
    EXPECT_EQ(Rangos, (std::vector<std::pair<int, int>>{{0, 9}, {0, 9}}));
}

TEST_F(ActividadFrameTest, SoundKeysTheLastPresentWins) {
    CIniFile* f = Def("[Juego]\nAcierto=a.ogg\nAudioAcierto=b.ogg\nFallo=c.ogg\n");
    struct Caso {
        std::initializer_list<const char*> Claves;
        const char* Esperado;
    };
    // Acierto then AudioAcierto gives b.ogg, and the reverse order gives a.ogg. AudioSacando is
    // absent, so the default comes back.
    const Caso casos[] = {
        {{"Acierto", "AudioAcierto"}, "b.ogg"},
        {{"AudioAcierto", "Acierto"}, "a.ogg"},
        {{"Fallo", "AudioFallo"}, "c.ogg"},
        {{"AudioSacando"}, "def.ogg"},
    };
    for (const Caso& c : casos)
        EXPECT_STREQ(CCtrlActividad::NombreSonido(*f, "Juego", c.Claves, "def.ogg").c_str(), c.Esperado);
}

TEST_F(ActividadFrameTest, NumberedAndNamedSeries) {
    // Records each index that LeerSerieNumerada asks for and that is present; returning false for
    // an absent index lets the reader decide where the series stops.
    auto leer = [](std::set<int> presentes, int maxEntradas) {
        std::vector<int> leidos;
        LeerSerieNumerada(maxEntradas, 1000, [&](int i) {
            if (!presentes.count(i)) return false;
            leidos.push_back(i);
            return true;
        });
        return leidos;
    };
    EXPECT_EQ(leer({1, 2, 4}, 50), (std::vector<int>{1, 2}));  // 0 may be missing
    EXPECT_EQ(leer({0, 2}, 50), (std::vector<int>{0}));        // 1 missing ends it
    // maxEntradas 3 caps the series at indices 0 to 2, even though 3 is present.
    EXPECT_EQ(leer({0, 1, 2, 3}, 3), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(NombreNumerado("Cesta", 12), "Cesta12");

    // Matching ignores case and takes names that begin with the prefix. posokB and Objetos match;
    // Pos, XPosOk and Obj do not.
    CIniFile* f = Def("[Juego]\nPosOk=1\nposokB=2\nPos=3\nXPosOk=4\n[objeto1]\n[Objetos]\n[Obj]\n");
    std::vector<std::string> claves, secciones;
    LeerClavesNombradas(*f, "Juego", "PosOk", [&](const char* n, const char* v) { claves.push_back(std::string(n) + v); });
    LeerSeccionesNombradas(*f, "Objeto", [&](const char* s) { secciones.push_back(s); });
    EXPECT_EQ(claves, (std::vector<std::string>{"PosOk1", "posokB2"}));
    EXPECT_EQ(secciones, (std::vector<std::string>{"objeto1", "Objetos"}));
}

// Entries 1, 3 and 4 are free. The draw is over 0..2, and its result 2 picks the third free entry,
// 4.
TEST_F(ActividadFrameTest, RandomFreeEntryIsTheRthFreeOne) {
    bool tomada[5] = {true, false, true, false, false};
    Sorteos = {2};
    EXPECT_EQ(EntradaLibreAleatoria(5, [&](int i) { return tomada[i]; }), 4);
    EXPECT_EQ(Rangos.back(), std::make_pair(0, 2));
    Rangos.clear();
    // With no free entry, whether every entry is taken or there are none, the result is -1 and no
    // draw is made.
    EXPECT_EQ(EntradaLibreAleatoria(2, [](int) { return true; }), -1);
    EXPECT_EQ(EntradaLibreAleatoria(0, [](int) { return false; }), -1);
    EXPECT_TRUE(Rangos.empty());  // no draw over an empty range
}

TEST_F(ActividadFrameTest, QuestionBoxOnlyWhenItIsATextBox) {
    auto* a = Actividad<ActividadMinima>("");
    EXPECT_FALSE(a->MostrarPregunta("none"));
    // This controller is not the text box class, so it must receive neither the question nor a
    // color.
    auto* impostor = new ProbeControlador("CAJA TEXTO");
    Insert(impostor);
    EXPECT_FALSE(a->MostrarPregunta("impostor"));
    EXPECT_FALSE(a->ColorCaja(COLOR_ACIERTO));
    EXPECT_TRUE(impostor->Mensajes_.empty());
    Lst->EliminarCtrl(impostor);

    // Only the real text box records commands, in the order the three requests sent them.
    auto* caja = Insert(new CajaDePrueba);
    EXPECT_TRUE(a->MostrarPregunta("Q?"));
    EXPECT_TRUE(a->ColorCaja(COLOR_ACIERTO));
    EXPECT_TRUE(a->ColorCaja(COLOR_FALLO));
    EXPECT_EQ(caja->Llamadas, (std::vector<std::string>{"SetText Q? 255,228,0 0.000000 3,3", "SetColorText 255,228,0",
                                                        "SetColorText 0,255,0", "SetColorText 249,26,26"}));
}

// An activity that named its own cursor puts the previous name back when it goes, unless
// somebody renamed the cursor meanwhile.
TEST_F(ActividadFrameTest, OwnCursorNameIsPutBack) {
    auto* a = Actividad<ActividadMinima>("");
    a->UsarCursor("Flecha");
    EXPECT_STREQ(Lst->NombreCursor.c_str(), "Flecha");
    Lst->EliminarCtrl(a);
    // With the activity gone, the name it replaced, Cursor, is back.
    EXPECT_STREQ(Lst->NombreCursor.c_str(), "Cursor");

    a = Actividad<ActividadMinima>("");
    a->UsarCursor("Flecha");
    // A rename made by someone else after UsarCursor survives the activity's removal.
    Lst->NombreCursor = "Otro";
    Lst->EliminarCtrl(a);
    EXPECT_STREQ(Lst->NombreCursor.c_str(), "Otro");
}

// A piece's repeated image request shows exactly what SetImagen every frame shows: two twins get
// the same requests and outside changes, one through CImagenPedida, one through SetImagen, and
// must agree after every frame (fallbacks to a still image and to an animation, a settled
// animation, an outside change of the image, linked images).
TEST_F(ActividadFrameTest, ImageRequestsShowWhatSetImagenShows) {
    Image("obj.png", 8, 8, 0xFF0000);
    struct Paso {
        const char* Pedida;
        const char* Fuera;  // SetImagen from outside before the request, or null
    };
    struct Caso {
        const char* Nombre;
        const char* Definicion;  // section "S"; "%" stands for the twin's name
        std::vector<Paso> Pasos;
    };
    // A request repeated, an outside change to walk in the middle of it, a switch to Default, and
    // a return to Sel.
    const std::vector<Paso> hover = {{"Sel", nullptr}, {"Sel", nullptr}, {"Sel", "walk"}, {"Sel", nullptr},
                                     {"Default", nullptr}, {"Default", nullptr}, {"Sel", nullptr}};
    const Caso casos[] = {
        {"still default", "Banco(default)=obj.png\nImg(walk)=s(1,2,3), t(100)", hover},
        {"animated default", "Img(default)=s(4,5,6), t(100)\nImg(walk)=s(1,2,3), t(100)", hover},
        {"settled animation",
         "Img(default)=s(4,5,6), t(100)\nImg(Sel)=s(7,8), t(100)\nImg(walk)=s(1,2,3), t(100)", hover},
        {"nothing at all", "", hover},
        {"linked", "Banco(default)=obj.png\nImagesLink=\"Puerta%\"\nImg(walk)=s(1)", hover},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        CCtrlImagen* gemelos[2];
        CCtrlImagen* puertas[2];
        for (int g = 0; g < 2; g++) {
            std::string def = c.Definicion, sufijo = std::to_string(g);
            // Each % becomes the twin's index, so a linked image names that twin's own door. The
            // search restarts after every replacement.
            for (size_t k = def.find('%'); k != std::string::npos; k = def.find('%')) def.replace(k, 1, sufijo);
            std::string fichero = "gemelo" + sufijo + ".TRAMOVELA";
            CIniFile* file = Def("[S]\n" + def + "\n[Puerta]\nImg(default)=s(9,10), t(100)\nImg(Sel)=s(11)", fichero);
            puertas[g] = Insert(new CCtrlImagen(file, "Puerta", 0, 0, 0));
            // Named Puerta0 or Puerta1, so that the ImagesLink of its twin finds it.
            puertas[g]->Nombre = ("Puerta" + sufijo).c_str();
            gemelos[g] = Insert(new CCtrlImagen(file, "S", 0, 0, 0));
        }
        // One request object serves twin 0 across all steps, so whatever it keeps between frames
        // is under test.
        CImagenPedida pedida;
        for (const Paso& p : c.Pasos) {
            // Both pairs advance and update together before the outside change and the request, so
            // timing fields such as TiempoInicio must match as well.
            Advance(50);
            for (int g = 0; g < 2; g++) {
                gemelos[g]->Update();
                puertas[g]->Update();
                if (p.Fuera) gemelos[g]->SetImagen(p.Fuera, false, true);
            }
            pedida.Pedir(*gemelos[0], p.Pedida);
            gemelos[1]->SetImagen(p.Pedida, false, true);
            // The doors are compared too, since a linked image can change them.
            for (CCtrlImagen** par : {gemelos, puertas}) {
                EXPECT_EQ(par[0]->NombreImagen, par[1]->NombreImagen) << p.Pedida;
                EXPECT_EQ(par[0]->IndAnimacion, par[1]->IndAnimacion) << p.Pedida;
                EXPECT_EQ(par[0]->AnimacionAct, par[1]->AnimacionAct) << p.Pedida;
                EXPECT_EQ(par[0]->BancoAct, par[1]->BancoAct) << p.Pedida;
                EXPECT_EQ(par[0]->ImagenAct, par[1]->ImagenAct) << p.Pedida;
                EXPECT_EQ(par[0]->FrameAct, par[1]->FrameAct) << p.Pedida;
                EXPECT_EQ(par[0]->TiempoInicio, par[1]->TiempoInicio) << p.Pedida;
            }
        }
        // Removing all four controllers lets the next case start from an empty list.
        for (int g = 0; g < 2; g++) {
            Lst->EliminarCtrl(gemelos[g]);
            Lst->EliminarCtrl(puertas[g]);
        }
    }
}

}  // namespace
