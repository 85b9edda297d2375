/*
 * Runs the mole game. A question from the main section shows in the chapter's text box, moles come
 * up carrying answers as labels, and the player hits the right one with a hammer that follows the
 * mouse. The activity owns the question list. Each mole asks it for a label with EV_ETIQUETA
 * before coming up, reports a strike with EV_GOLPE and gives the label back with EV_ESCONDIDO on
 * the way down, so each entry is on at most one mole. Moles and hammer talk to the activity only
 * while it is their parent. A right hit retires the question; a wrong one starts a penalty that
 * withholds the right answer.
 */
#include "Topos.h"

#include <SDL/SDL.h>

#include <cstring>

#include "CLstControladores.h"
#include "CajaTexto.h"
#include "CtrlImagenDefs.h"
#include "PatternScan.h"
#include "System.h"
#include "WidgetComun.h"

using CtrlImagenDefs::Saturar;

namespace {

// Seconds between a right hit and the next question being shown.
const float PAUSA_ACIERTO = 1.5f;
// Seconds during which Etiqueta keeps the shown question's answer off new moles after a wrong hit.
const float PENALIZACION = 2.0f;
// Seconds the question box blinks after a wrong hit.
const float PARPADEO_FALLO = 1.0f;
const float GOLPE = 0.2f;  // how long the hammer strikes
const int TAMANO_PREGUNTA = 30;
const int CENTRO = 3;  // BLITTEXT_ALING CENTER

// Milliseconds to seconds; for example, 500 gives 0.5.
float Segundos(int ms) { return (float)ms / 1000.0f; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// The activity

CCtrlTopos::CCtrlTopos(const char* fichero, const char* seccion)
    : CCtrlActividad(fichero, seccion),
      IndPreguntaMostrada(0),
      Retardo(0),
      Penalizacion(0),
      iNumPreguntas(0),
      iPreguntaAct(-1),
      pCursorTopo(nullptr) {}

CCtrlTopos::~CCtrlTopos() { CCtrlImagen::Release(); }

namespace {
// Two quoted fields, the question and then the answer. An entry needs only the first field, and
// the answer comes from the second.
const char* const PATRON_PREGUNTA_TOPOS = " \"%[^\"] \" , \"%[^\"]\" ";
}

bool CCtrlTopos::LeerPregunta(const char* valor, SOpcionTopos& pregunta) {
    std::vector<SScanField> f = ScanPattern(valor ? valor : "", PATRON_PREGUNTA_TOPOS);
    if (f.empty()) return false;
    // Reset first, so both flags start at their defaults for every entry read.
    pregunta = SOpcionTopos();
    pregunta.szPregunta = f[0].Text;
    pregunta.szRespuesta = ScanText(f, 1);
    return true;
}

EControladorResult CCtrlTopos::Init() {
    CIniFile file;
    AbrirDefinicion(file);
    // Each key named Pregunta... adds at most one entry. A malformed value adds none, but
    // AvisarComillas still checks it against the two-field pattern.
    LeerClavesNombradas(file, Nombre, "Pregunta", [this](const char* nombre, const char* valor) {
        SOpcionTopos p;
        if (LeerPregunta(valor, p)) LstPreguntas.push_back(p);
        AvisarComillas(nombre, valor, PATRON_PREGUNTA_TOPOS, 2,
                       "the moles show no label for it, and a hit on one without a label counts as right");
    });
    // Fixed here; Update draws from this many entries.
    iNumPreguntas = (int)LstPreguntas.size();
    Quedan = file.GetString(Nombre, "Quedan");
    // The hammer stands before the moles in the list, so it moves before they look at it.
    auto* martillo = new CCtrlCursorTopo(&file, "CURSORTOPO", this);
    // A rejected hammer leaves the pointer null. The moles are then built with a null hammer and
    // never see a strike.
    pCursorTopo = InsertarPieza(martillo) ? martillo : nullptr;
    AvisarSinImagen(pCursorTopo, "the hammer cannot be seen");
    int topos = 0;
    LeerSeccionesNombradas(file, "TOPO", [&](const char* seccion) {
        // A section without Pos is skipped entirely and not counted as a mole.
        if (file.GetString(seccion, "Pos").empty()) return;
        AvisarClavesAjenas(file, seccion, {});
        auto* topo = new CCtrlImagenTopos(&file, seccion, this, pCursorTopo);
        if (!InsertarPieza(topo)) return;
        topos++;
        AvisarSinImagen(topo, "it cannot be seen or hit");
    });
    AvisarFaltasTopos(topos);
    CargarSonido(SonidoAcierto, file, {"Acierto"}, "actividades/fx/acierto.ogg");
    CargarSonido(SonidoFallo, file, {"Fallo"}, "actividades/fx/fallo.ogg");
    AvisarClavesAjenas(file, Nombre, {"Pregunta*", "Acierto", "Fallo", "Quedan"});
    AvisarClavesAjenas(file, "CURSORTOPO", {"Tope"});
    return CCtrlImagen::Init();
}

void CCtrlTopos::AvisarFaltasTopos(int topos) {
    std::vector<std::string> faltas;
    if (iNumPreguntas == 0) faltas.push_back("no question (no key Pregunta=\"question\",\"answer\")");
    if (topos == 0) faltas.push_back("no mole (no section TOPO... with a Pos key)");
    // The consequence named depends on which lack matters: with no questions Update ends at once,
    // while questions with no moles leave nothing to hit.
    AvisarFaltas(faltas, iNumPreguntas == 0 ? "it ends at once with nothing to play"
                                            : "nothing comes up to hit, so it never ends by itself");
    if (!CajaPregunta())
        AvisarFaltas({"no question box (the chapter has no text box CAJA TEXTO)"}, "its questions are not shown");
}

// PiezaViva guards against a hammer removed from the list after Init.
CCtrlCursorTopo* CCtrlTopos::Martillo() const { return PiezaViva(pCursorTopo) ? pCursorTopo : nullptr; }
CCajaTexto* CCtrlTopos::CajaPregunta() { return RefCaja.Get(pLstControladores, "CAJA TEXTO"); }

EControladorResult CCtrlTopos::Update() {
    if (PasoComun()) return CTRL_ELIMINARME;
    // The penalty runs down every frame, also during the pause after a right hit.
    if (Penalizacion > 0) Penalizacion -= Elapsed();
    if (EnPausa(Retardo)) return CTRL_CONTINUAR;
    if (IndPreguntaMostrada == 0) {
        // Draws a random entry not yet answered. A negative result, once none is left or the list
        // is empty, ends the activity.
        iPreguntaAct =
            EntradaLibreAleatoria(iNumPreguntas, [this](int i) { return LstPreguntas[(size_t)i].bIndAsignada; });
        if (iPreguntaAct < 0) return CTRL_ELIMINARME;
        MostrarPregunta();
        // Stays set until a right hit clears it, so the same question stays up until it is
        // answered.
        IndPreguntaMostrada = 1;
    }
    return CTRL_CONTINUAR;
}

// Without a text box the question goes unseen, but the moles still play.
void CCtrlTopos::MostrarPregunta() {
    CCajaTexto* caja = CajaPregunta();
    if (!caja) return;
    const SColorCaja& c = COLOR_PREGUNTA;
    caja->SetText(TextoPregunta().c_str(), c.R, c.G, c.B, 0, 0, 0);
    // Colour, centring and size are set anew for each question, which replaces the right-hit
    // colour Golpe left on the box.
    caja->SetColorText(c.R, c.G, c.B);
    caja->SetAling(CENTRO, CENTRO);
    caja->SetFont("", TAMANO_PREGUNTA);
}

std::string CCtrlTopos::TextoPregunta() const {
    std::string texto = LstPreguntas[(size_t)iPreguntaAct].szPregunta;
    if (Quedan.empty()) return texto;
    // Counts every unanswered entry, the shown one included. For example, 5 entries with 2
    // answered and Quedan "left: %i" give the question followed by "  left: 3".
    int quedan = 0;
    for (const SOpcionTopos& p : LstPreguntas)
        if (!p.bIndAsignada) quedan++;
    std::string cola = Quedan;
    const size_t hueco = cola.find("%i");
    // Only the first "%i" is filled in; without one, Quedan is appended as written.
    if (hueco != std::string::npos) cola.replace(hueco, 2, std::to_string(quedan));
    return texto + "  " + cola;
}

intptr_t CCtrlTopos::Mensajes(int code, intptr_t param, CControlador* sender) {
    // Any sender may ask whether it may act, and the answer is always yes.
    if (code == EV_PUEDO) return 1;
    if (code < EV_ETIQUETA || code > EV_ESCONDIDO) return 0;
    // A sender that is not one of its own moles changes nothing.
    if (!EsPiezaPropia(sender) || !dynamic_cast<CCtrlImagenTopos*>(sender)) return 1;
    if (code == EV_ETIQUETA) return Etiqueta();
    if (code == EV_GOLPE) return Golpe(ParamATexto(param));
    // EV_ESCONDIDO frees the label so another mole can carry it.
    Escondido(ParamATexto(param));
    return 0;
}

// A label for a mole about to come up: a random answer not on screen. Outside a penalty the shown
// question's answer, when free, has four extra chances; during a penalty it is never handed out,
// and when it is the only free one there is no label (no draw is made over an empty range).
intptr_t CCtrlTopos::Etiqueta() {
    const int n = (int)LstPreguntas.size();
    int libres = 0;
    for (const SOpcionTopos& p : LstPreguntas)
        if (!p.bIndEnPantalla) libres++;
    if (libres == 0) return 0;
    const int k = iPreguntaAct;
    const bool kLibre = k >= 0 && k < n && !LstPreguntas[(size_t)k].bIndEnPantalla;
    const bool penalizado = kLibre && Penalizacion > 0;
    int elegida = -1;
    if (!kLibre || penalizado) {
        // During a penalty the shown answer is skipped, so one fewer entry is eligible. For
        // example, with 3 free entries, r is drawn from 0..1 over the two free entries other than
        // k.
        const int elegibles = penalizado ? libres - 1 : libres;
        if (elegibles <= 0) return 0;
        int r = EngineRandom(0, elegibles - 1);
        // Counts r down over the eligible entries, so the r-th eligible one is chosen.
        for (int i = 0; i < n && elegida < 0; i++)
            if (!LstPreguntas[(size_t)i].bIndEnPantalla && !(penalizado && i == k) && r-- == 0) elegida = i;
    } else {
        // The libres+4 outcomes give each free entry one chance and the shown answer four more.
        // For example, with 3 free entries including k, r runs 0..6: r 3..6 picks k and r 0..2
        // walks the free entries, so k gets 5 chances in 7.
        int r = EngineRandom(0, libres + 3);
        if (r >= libres) elegida = k;
        for (int i = 0; i < n && elegida < 0; i++)
            if (!LstPreguntas[(size_t)i].bIndEnPantalla && r-- == 0) elegida = i;
    }
    if (elegida < 0) return 0;
    SOpcionTopos& p = LstPreguntas[(size_t)elegida];
    // Stays marked until the mole carrying it goes down and Escondido frees it.
    p.bIndEnPantalla = true;
    return TextoAParam(p.szRespuesta.c_str());
}

// Right when some entry pairs the shown question's text with that label (both ignoring case).
intptr_t CCtrlTopos::Golpe(const char* etiqueta) {
    const int k = iPreguntaAct;
    bool acierto = false;
    if (k >= 0 && k < (int)LstPreguntas.size()) {
        const std::string& pregunta = LstPreguntas[(size_t)k].szPregunta;
        for (const SOpcionTopos& p : LstPreguntas)
            if (EqualsNoCase(p.szRespuesta, etiqueta) && EqualsNoCase(p.szPregunta, pregunta.c_str())) acierto = true;
    }
    CCajaTexto* caja = CajaPregunta();
    if (acierto) {
        SonidoAcierto.Play(false);
        // Only the shown entry is retired, even when a duplicate matched.
        LstPreguntas[(size_t)k].bIndAsignada = true;
        // Cleared so Update draws the next question once PAUSA_ACIERTO has run down.
        IndPreguntaMostrada = 0;
        if (caja) caja->SetColorText(COLOR_ACIERTO.R, COLOR_ACIERTO.G, COLOR_ACIERTO.B);
        Retardo = PAUSA_ACIERTO;
        return 1;
    }
    SonidoFallo.Play(false);
    if (caja) caja->SetParpadeoText(COLOR_FALLO.R, COLOR_FALLO.G, COLOR_FALLO.B, PARPADEO_FALLO);
    // Each wrong hit restarts the full penalty, not adding to what is left.
    Penalizacion = PENALIZACION;
    return 0;
}

void CCtrlTopos::Escondido(const char* etiqueta) {
    // Frees only the first on-screen entry with that label, so two entries sharing an answer text
    // are freed one per call.
    for (SOpcionTopos& p : LstPreguntas)
        if (p.bIndEnPantalla && EqualsNoCase(p.szRespuesta, etiqueta)) {
            p.bIndEnPantalla = false;
            return;
        }
}

// ---------------------------------------------------------------------------------------------
// The hammer

CCtrlCursorTopo::CCtrlCursorTopo(CIniFile* file, const char* section, CControlador* actividad)
    : CCtrlImagen(file, section, 0, 0, 300),
      IndVisible(true),
      Estado(0),
      Retardo(0),
      Tope(466),
      pActividad(actividad),
      IndGolpe(0),
      CursorOculto(" ") {
    // Keeps 466 when the section has no Tope.
    if (file && section) Tope = file->ReadInteger(section, "Tope", 466);
}

EControladorResult CCtrlCursorTopo::Init() {
    SonidoGolpe.Init(pSystem, "actividades/fx/golpe.ogg", -1, OrigenEnLog());
    return CCtrlImagen::Init();
}

// It strikes anywhere, also where no mole is and while it is hidden below its Tope.
EControladorResult CCtrlCursorTopo::Update() {
    // State 0 follows the mouse and waits for a click; state 1 holds the strike for GOLPE seconds.
    if (Estado == 0) {
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        X = mx;
        Y = my;
        const bool click = pSystem && pSystem->pInput && pSystem->pInput->IndLeftDown;
        const bool activa =
            pActividad && pActividad == pPadre && pActividad->Mensajes(CCtrlTopos::EV_PUEDO, 0, this) != 0;
        // IndGolpe and the position are not touched outside state 0, so they stay set for the
        // whole strike and moles read a strike throughout it.
        IndGolpe = activa && click;
        if (IndGolpe) {
            Estado = 1;
            SetImagen("Click", false, true);
            SonidoGolpe.Play(false);
            Retardo = GOLPE;
        }
    } else if (Retardo <= 0) {
        // The first frame back in state 0 only restores the image; the mouse is read again on the
        // next frame.
        Estado = 0;
        SetImagen("default", false, true);
    } else {
        Retardo -= TiempoDeFrame(pSystem);
    }
    // Only the drawing depends on Tope; strikes go on below it.
    IndVisible = Y < Tope;
    if (IndVisible) SetCursor(CursorOculto);
    return CCtrlImagen::Update();
}

int CCtrlCursorTopo::Render(int render) { return IndVisible ? CCtrlImagen::Render(render) : 0; }

void CCtrlCursorTopo::GetPos(int* x, int* y, int* golpe) const {
    if (x) *x = X;
    if (y) *y = Y;
    if (golpe) *golpe = IndGolpe;
}

// ---------------------------------------------------------------------------------------------
// A mole

CCtrlImagenTopos::CCtrlImagenTopos(CIniFile* file, const char* section, CControlador* actividad,
                                   CCtrlCursorTopo* martillo)
    : CCtrlImagen(file, section, 0, 0, 300),
      Retardo(0),
      Estado(NUEVO),
      pActividad(actividad),
      EtiquetaX(0),
      EtiquetaY(0),
      EtiquetaAncho(-1),
      EtiquetaAlto(-1),
      TamanoEtiqueta(18),
      FontEtiqueta(0),
      ColorEtiqueta{112, 74, 8},
      pCursorTopo(martillo) {
    SetImagen("Escondido", false, true);
    if (file && section) {
        // Fields not read keep their defaults, as scanf leaves them.
        std::vector<SScanField> f = ScanPattern(file->GetString(section, "PosText"), " ( %i , %i , %i , %i ) ");
        EtiquetaX = ScanNumber(f, 0, EtiquetaX);
        EtiquetaY = ScanNumber(f, 1, EtiquetaY);
        EtiquetaAncho = ScanNumber(f, 2, EtiquetaAncho);
        EtiquetaAlto = ScanNumber(f, 3, EtiquetaAlto);
        TamanoEtiqueta = file->ReadInteger(section, "FontSize", 18);
        std::vector<SScanField> c = ScanPattern(file->GetString(section, "ColorText"), " ( %i , %i , %i ) ");
        // Each colour component keeps its default when it is missing.
        for (size_t i = 0; i < 3; i++) ColorEtiqueta[i] = ScanNumber(c, i, ColorEtiqueta[i]);
    }
    // The label box is relative to the mole's own position.
    EtiquetaX = Saturar((long long)EtiquetaX + X);
    EtiquetaY = Saturar((long long)EtiquetaY + Y);
}

CCtrlImagenTopos::~CCtrlImagenTopos() {
    BorrarFuente();
    CCtrlImagen::Release();
}

EControladorResult CCtrlImagenTopos::Init() {
    // The font is made only once, so a repeated Init keeps the existing one. On failure
    // FontEtiqueta stays 0 and Render draws no label.
    if (pSystem && pSystem->pRaster && !FontEtiqueta) {
        RASTER_SFontData data;
        data.Size = TamanoEtiqueta;
        data.FontName = "comic";
        if (!pSystem->pRaster->CreateFontFromFile(RutaFuente(pSystem, "comic.ttf").c_str(), FontEtiqueta, data,
                                                  OrigenEnLog(),
                                                  "the moles ask for this name in the fonts folder of game.cfg and "
                                                  "show no labels without it"))
            FontEtiqueta = 0;
    }
    SonidoNace.Init(pSystem, "actividades/fx/nace.ogg", -1, OrigenEnLog());
    SonidoMuere.Init(pSystem, "actividades/fx/muere.ogg", -1, OrigenEnLog());
    return CCtrlImagen::Init();
}

int CCtrlImagenTopos::Release() {
    BorrarFuente();
    return CCtrlImagen::Release();
}

// Zeroing the handle makes the second call, from Release and then the destructor, do nothing.
void CCtrlImagenTopos::BorrarFuente() {
    if (FontEtiqueta && pSystem && pSystem->pRaster) pSystem->pRaster->Delete_Font(FontEtiqueta);
    FontEtiqueta = 0;
}

intptr_t CCtrlImagenTopos::Avisar(int code, intptr_t param) {
    // Once the mole is no longer its activity's piece, every message answers 0: no label, no hit.
    if (!pActividad || pActividad != pPadre) return 0;
    return pActividad->Mensajes(code, param, this);
}

// The hammer through the activity, which knows whether it is still one of its pieces.
CCtrlCursorTopo* CCtrlImagenTopos::Martillo() const {
    if (!pActividad || pActividad != pPadre) return nullptr;
    auto* actividad = dynamic_cast<CCtrlTopos*>(pActividad);
    CCtrlCursorTopo* martillo = actividad ? actividad->Martillo() : nullptr;
    // Only the hammer it was built with, and only while the activity still holds it alive.
    return martillo == pCursorTopo ? martillo : nullptr;
}

EControladorResult CCtrlImagenTopos::Update() {
    CCtrlImagen::Update();
    if (Retardo > 0) Retardo -= TiempoDeFrame(pSystem);
    switch (Estado) {
        case NUEVO:
            SetImagen("Escondido", false, true);
            Estado = ESCONDIDO;
            // Waits 0.5 to 3 s hidden before asking for a label.
            Retardo = Segundos(500 + EngineRandom(0, 2500));
            break;
        case ESCONDIDO: Escondido(); break;
        case SALIENDO:
            SetImagen("Saliendo", false, true);
            if (Terminada()) {
                Estado = FUERA;
                SetImagen("Fuera", false, true);
                // Stays out 1 to 3 s unless it is hit.
                Retardo = Segundos(1000 + EngineRandom(0, 2000));
            }
            break;
        case FUERA: Fuera(); break;
        case METIENDO:
            SetImagen("Metiendo", false, true);
            if (Terminada()) {
                Estado = NUEVO;
                // Every way down, by timeout or after a hit, passes through METIENDO, so this is
                // the one place the label goes back.
                Avisar(CCtrlTopos::EV_ESCONDIDO, TextoAParam(szEtiqueta.c_str()));
                SetImagen("Escondido", false, true);
            }
            break;
        case ERROR:
        case OK:
            // Once the hit animation ends, the mole goes down.
            if (Terminada()) {
                SetImagen("Metiendo", false, true);
                Estado = METIENDO;
            }
            break;
        default: break;
    }
    return CTRL_CONTINUAR;
}

// Hidden until its time is up, then up as soon as the activity hands it a label.
void CCtrlImagenTopos::Escondido() {
    SetImagen("Escondido", false, true);
    if (Retardo > 0) return;
    const char* etiqueta = reinterpret_cast<const char*>(Avisar(CCtrlTopos::EV_ETIQUETA, 0));
    if (!etiqueta) {
        // No free label: it asks again after 0 to 1.5 s.
        Retardo = Segundos(EngineRandom(0, 1500));
        return;
    }
    // Keeps its own copy, at most MAX_ETIQUETA characters, to report back when it hides and to
    // draw.
    szEtiqueta.assign(etiqueta, strnlen(etiqueta, MAX_ETIQUETA));
    Estado = SALIENDO;
    SonidoNace.Play(false);
}

// Out: hit when the striking hammer's point is inside the mole; down when its time is up.
void CCtrlImagenTopos::Fuera() {
    if (Retardo <= 0) {
        Estado = METIENDO;
        SonidoMuere.Play(false);
        SetImagen("Metiendo", false, true);
        return;
    }
    CCtrlCursorTopo* martillo = Martillo();
    int hx = 0, hy = 0, golpe = 0;
    if (martillo) martillo->GetPos(&hx, &hy, &golpe);
    const long long x = X, y = Y;
    // Strict bounds leave the edges out. For example, with X=100 and Ancho=50, only hx 101..149
    // counts.
    const bool encima = martillo && Avisar(CCtrlTopos::EV_PUEDO, 0) != 0 && x < hx && hx < x + Ancho && y < hy &&
                        hy < y + Alto;
    if (!encima) {
        SetImagen("Fuera", false, true);
    } else if (!golpe) {
        SetImagen("Sel", false, true);
    } else if (Avisar(CCtrlTopos::EV_GOLPE, TextoAParam(szEtiqueta.c_str())) != 0) {
        SetImagen("Ok", false, true);
        Estado = OK;
    } else {
        SetImagen("Error", false, true);
        Estado = ERROR;
    }
}

// The label shows only while the mole is out, drawn once with the image.
int CCtrlImagenTopos::Render(int render) {
    int r = CCtrlImagen::Render(render);
    // Drawn only in pass 0, and only while the mole is out or showing a hit's result.
    if (render != 0 || !(Estado == FUERA || Estado == ERROR || Estado == OK)) return r;
    // Without a label box size or a font, the mole shows without a label.
    if (EtiquetaAncho <= 0 || EtiquetaAlto <= 0 || !FontEtiqueta || !pSystem || !pSystem->pRaster) return r;
    RASTER_SBlitTextData& t = TextoEtiqueta;
    t.X = EtiquetaX;
    t.Y = EtiquetaY;
    t.Width = EtiquetaAncho;
    t.Height = EtiquetaAlto;
    t.IndBold = false;
    t.IndItalic = false;
    t.Color.r = (Uint8)ColorEtiqueta[0];
    t.Color.g = (Uint8)ColorEtiqueta[1];
    t.Color.b = (Uint8)ColorEtiqueta[2];
    t.AlingH = CENTRO;
    t.AlingV = CENTRO;
    // TextoEtiqueta keeps its text between frames, so it is replaced only when the label changes.
    if (strcmp(t.Texto.c_str(), szEtiqueta.c_str()) != 0) t.Texto = szEtiqueta.c_str();
    pSystem->pRaster->BlitText(FontEtiqueta, t, true);
    return r;
}
