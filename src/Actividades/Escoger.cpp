/*
 * Runs a choose-the-option game. Init reads questions and builds clickable option pieces
 * (CCtrlImagenEscoger) and plain layers, and Update asks questions through the text box named CAJA
 * TEXTO while this activity owns it. Questions come in two kinds: an option's own Question keys,
 * answered by clicking an option that holds that text, and the main section's Pregunta keys, whose
 * answers are spread as labels over the options. Options drift, push each other apart through the
 * shared collision table, and ask by EV_PUEDO whether a click is awaited. A click sends EV_PULSADA
 * with the option's index, and the reply picks its Ok or Error reaction.
 */
#include "Escoger.h"

#include <SDL/SDL.h>
#include <strings.h>

#include "CLstControladores.h"
#include "CajaTexto.h"
#include "CtrlImagenDefs.h"
#include "PatternScan.h"
#include "System.h"

using CtrlImagenDefs::Saturar;
using CtrlImagenDefs::Truncar;

namespace {

// Pauses in seconds: before the first question, after a right click (green text), and after a
// wrong click (red text, blinking PARPADEO_FALLO seconds).
const float PAUSA_INICIO = 0.5f;
const float PAUSA_ACIERTO = 1.5f;
const float PAUSA_FALLO = 2.0f;
const float PARPADEO_FALLO = 2.0f;
const float CONGELADA = 2.0f;  // an option that neither falls nor tumbles shows "Ok" or "Error" this long
const int CENTRO = 3;          // BLITTEXT_ALING CENTER
// A main-section question is not drawn twice in a row; after this many equal draws the next
// question is taken, so a generator stuck on one number cannot stall a frame.
const int MAX_SORTEOS = 100;

// Where drifting options stay: their float position turns back at these edges.
const float LIMITE_IZQUIERDO = -30, LIMITE_DERECHO = 680;
const float LIMITE_SUPERIOR = -10, LIMITE_INFERIOR = 400;
// A falling option whose Y is beyond this has left the screen (see CAE in Update).
const int FONDO_PANTALLA = 600;

}  // namespace

// ---------------------------------------------------------------------------------------------
// The activity

CCtrlEscoger::CCtrlEscoger(const char* fichero, const char* seccion)
    : CCtrlActividad(fichero, seccion),
      Retardo(0),
      OpcionActiva(-1),
      PreguntaAnterior(-1),
      OpcionCorrecta(-1),
      Estado(INICIO),
      IndReaparece(true),
      IndRepitePreguntas(false),
      FontSize(16) {}

CCtrlEscoger::~CCtrlEscoger() { CCtrlImagen::Release(); }

EControladorResult CCtrlEscoger::Init() {
    CIniFile file;
    AbrirDefinicion(file);
    FontSize = file.ReadInteger(Nombre, "FontSize", 16);
    // Only the text true, in any case, turns a flag on; IndReaparece defaults on and
    // IndRepitePreguntas off.
    IndReaparece = EqualsNoCase(file.GetString(Nombre, "IndReaparece", "true"), "true");
    IndRepitePreguntas = EqualsNoCase(file.GetString(Nombre, "IndRepitePreguntas", "false"), "true");
    LeerPreguntas(file);
    CrearPiezas(file);
    // Must follow CrearPiezas, which is what fills Opciones.
    if (!IndRepitePreguntas) QuitarRepetidas();
    AvisarFaltasPreguntas(file);
    AvisarClavesAjenas(file, Nombre, {"FontSize", "IndReaparece", "IndRepitePreguntas", "Pregunta*", "Acierto",
                                      "AudioAcierto", "Fallo", "AudioFallo"});
    // Claims the box: CajaPropia compares its owner with Nombre, and Update waits while another
    // name holds it.
    if (CCajaTexto* caja = Caja()) caja->Propietario() = Nombre;
    CargarSonido(SonidoAcierto, file, {"Acierto", "AudioAcierto"}, "/actividades/fx/acierto.ogg");
    CargarSonido(SonidoFallo, file, {"Fallo", "AudioFallo"}, "/actividades/fx/fallo.ogg");
    PreguntaAnterior = -1;
    return CCtrlImagen::Init();
}

bool CCtrlEscoger::LeerPregunta(const char* valor, SPregunta& pregunta) {
    std::vector<SScanField> f = ScanPattern(valor ? valor : "", PATRON_PREGUNTA);
    // Needs a question, the right answer and one wrong answer; a fourth field counts only when
    // non-empty, so each question has two or three answers with the right one first.
    if (f.size() < 3) return false;
    pregunta.Pregunta = f[0].Text;
    pregunta.Respuestas = {f[1].Text, f[2].Text};
    if (f.size() > 3 && !f[3].Text.empty()) pregunta.Respuestas.push_back(f[3].Text);
    return true;
}

void CCtrlEscoger::LeerPreguntas(const CIniFile& file) {
    LeerClavesNombradas(file, Nombre, "Pregunta", [this](const char* nombre, const char* valor) {
        SPregunta p;
        if (LeerPregunta(valor, p)) LstPreguntas.push_back(p);
        // Called for every key, read or not, so quoting problems are logged either way.
        AvisarComillas(nombre, valor, PATRON_PREGUNTA, 3);
    });
}

// Options (by "Ctrl" "option" or a section name beginning with "OPCION") with their questions, and
// plain layers. An option's number is its section's index in the file. A refused option brings no
// questions, since nobody could answer them.
void CCtrlEscoger::CrearPiezas(CIniFile& file) {
    for (int i = 0; i < file.NumSections(); i++) {
        const char* seccion = file.SectionName(i);
        std::string ctrl = file.GetString(seccion, "Ctrl");
        if (EqualsNoCase(ctrl, "option") || StartsWithNoCase(seccion, "OPCION")) {
            AvisarClavesAjenas(file, seccion, {"Question*", "IndMov", "IndCae", "HotArea"});
            std::vector<SOpciones> propias;
            // Gathered before the option is built because their count sets how often a
            // non-reappearing option may come back.
            LeerClavesNombradas(file, seccion, "Question", [&](const char*, const char* valor) {
                propias.push_back({valor, i});
            });
            auto* opcion = new CCtrlImagenEscoger(&file, seccion, Saturar((long long)ZOrder + 1), IndReaparece,
                                                  (int)propias.size(), this, i);
            // A refused option is skipped before its questions are added, so no question names its
            // index.
            if (!InsertarPieza(opcion)) continue;
            if (!opcion->IndHotArea) AvisarSinImagen(opcion, "it cannot be seen or clicked (nor has it a HotArea)");
            // LstCtrlOpciones maps names to section indexes for RepartirRespuestas; Opciones is
            // the working list that answered questions leave, and LstOpciones the full list that
            // Pulsada checks answers against.
            LstCtrlOpciones.push_back({seccion, i});
            Opciones.insert(Opciones.end(), propias.begin(), propias.end());
            LstOpciones.insert(LstOpciones.end(), propias.begin(), propias.end());
        } else if (EqualsNoCase(ctrl, "LAYER")) {
            InsertarPieza(new CCtrlImagen(&file, seccion, 0, 0, 300));
        }
    }
}

void CCtrlEscoger::AvisarFaltasPreguntas(const CIniFile& file) {
    std::vector<std::string> faltas;
    if (Opciones.empty() && LstPreguntas.empty())
        faltas.push_back("no question (no Question key in an option section and no key "
                         "Pregunta=\"question\",\"right\",\"wrong\")");
    std::string ajenos;
    if (LstCtrlOpciones.empty()) {
        faltas.push_back("no option (no section OPCION... and none with Ctrl=option)");
        ajenos = CtrlAjenos(file, {"option", "LAYER"});
    }
    // Without the box the log says it never ends, since Update waits on CajaPropia every frame.
    if (!Caja()) {
        faltas.push_back("no question box (the chapter has no text box CAJA TEXTO)");
        return AvisarFaltas(faltas, "it asks nothing and never ends by itself", ajenos);
    }
    AvisarFaltas(faltas, "it ends at once with nothing to play", ajenos);
}

// Equal option questions (ignoring case) are asked once; the first stays.
void CCtrlEscoger::QuitarRepetidas() {
    // Only Opciones is thinned; LstOpciones keeps every copy, so if options 3 and 5 both have
    // Question=Cat it is asked once and clicking either one counts as right.
    for (size_t i = 0; i < Opciones.size(); i++)
        for (size_t j = i + 1; j < Opciones.size();) {
            if (EqualsNoCase(Opciones[j].Texto, Opciones[i].Texto.c_str()))
                Opciones.erase(Opciones.begin() + (long)j);
            else
                j++;
        }
}

CCajaTexto* CCtrlEscoger::Caja() { return RefCaja.Get(pLstControladores, "CAJA TEXTO"); }

bool CCtrlEscoger::CajaPropia() {
    CCajaTexto* caja = Caja();
    // Compared in place: this runs every frame.
    return caja && strcasecmp(caja->Propietario().c_str(), Nombre.c_str()) == 0;
}

int CCtrlEscoger::SetTextScumm(const char* texto, int r, int g, int b, float segundos) {
    if (CCajaTexto* caja = Caja()) {
        caja->SetFont(nullptr, FontSize);
        // Centred both ways, in the activity's font size set just before.
        caja->SetText(texto, r, g, b, segundos, CENTRO, CENTRO);
    }
    return 1;
}

int CCtrlEscoger::SetColorScumm(int r, int g, int b) {
    if (CCajaTexto* caja = Caja()) caja->SetColorText(r, g, b);
    return 1;
}

int CCtrlEscoger::SetParpadeoScumm(float segundos) {
    if (CCajaTexto* caja = Caja()) caja->SetParpadeoText(segundos);
    return 1;
}

EControladorResult CCtrlEscoger::Update() {
    if (PasoComun()) return CTRL_ELIMINARME;
    if (EnPausa(Retardo)) return CTRL_CONTINUAR;
    if (!CajaPropia()) return CTRL_CONTINUAR;  // no box, or a dialogue holds it
    switch (Estado) {
        case INICIO:
            // The first question waits PAUSA_INICIO after the box is first owned.
            Estado = PREGUNTAR;
            Retardo = PAUSA_INICIO;
            break;
        case PREGUNTAR: return Preguntar();
        case TRAS_FALLO:
            // After a wrong click the question colour returns; an option question stays asked as
            // it is, while a main question is drawn anew and, with more than one left, differs
            // from the failed one.
            SetColorScumm(COLOR_PREGUNTA.R, COLOR_PREGUNTA.G, COLOR_PREGUNTA.B);
            Estado = Opciones.empty() ? PREGUNTAR : ESPERA;
            break;
        default: break;  // a click is awaited
    }
    return CTRL_CONTINUAR;
}

// Option questions first, then the main section's; none left ends the activity.
EControladorResult CCtrlEscoger::Preguntar() {
    const SColorCaja& c = COLOR_PREGUNTA;
    if (Opciones.empty() && LstPreguntas.empty()) return CTRL_ELIMINARME;
    if (!Opciones.empty()) {
        OpcionActiva = EngineRandom(0, (int)Opciones.size() - 1);
        SetTextScumm(Opciones[(size_t)OpcionActiva].Texto.c_str(), c.R, c.G, c.B, 0);
        Estado = ESPERA;
        return CTRL_CONTINUAR;
    }
    const int n = (int)LstPreguntas.size();
    int q = EngineRandom(0, n - 1);
    // A main question is never drawn twice in a row when more exist; after MAX_SORTEOS equal draws
    // it steps on. Example: 3 questions, PreguntaAnterior 1, draws stuck on 1 give (1+1)%3 = 2.
    for (int intentos = 0; n > 1 && q == PreguntaAnterior; intentos++)
        q = intentos < MAX_SORTEOS ? EngineRandom(0, n - 1) : (q + 1) % n;
    PreguntaAnterior = q;
    RepartirRespuestas(LstPreguntas[(size_t)q]);
    // The right answer found no option: no click could ever answer it.
    if (OpcionCorrecta < 0) return CTRL_ELIMINARME;
    SetTextScumm(LstPreguntas[(size_t)q].Pregunta.c_str(), c.R, c.G, c.B, 0);
    Estado = ESPERA;
    return CTRL_CONTINUAR;
}

// The right answer onto a random option, each wrong one onto another; options beyond the answers
// keep their labels. A name whose option is gone takes no answer, and the next pick gets it.
void CCtrlEscoger::RepartirRespuestas(const SPregunta& pregunta) {
    OpcionCorrecta = -1;
    // Works on a copy so that each pick leaves later draws; k moves on only when an answer was
    // really placed, so with fewer live options than answers the last answers are not shown.
    std::vector<SCtrlIndex> copia = LstCtrlOpciones;
    size_t k = 0;
    while (k < pregunta.Respuestas.size() && !copia.empty()) {
        int r = EngineRandom(0, (int)copia.size() - 1);
        CControlador* ctrl =
            pLstControladores ? pLstControladores->BuscarCtrl(copia[(size_t)r].Nombre.c_str()) : nullptr;
        auto* opcion = dynamic_cast<CCtrlImagenEscoger*>(ctrl);
        if (opcion && EsPiezaPropia(opcion)) {
            // The first answer is the right one, so OpcionCorrecta becomes the section index of
            // the option that got it.
            if (k == 0) OpcionCorrecta = copia[(size_t)r].Indice;
            opcion->SetText(pregunta.Respuestas[k].c_str());
            k++;
        }
        copia.erase(copia.begin() + r);
    }
}

intptr_t CCtrlEscoger::Mensajes(int code, intptr_t param, CControlador* sender) {
    // Its plain layers are pieces too, but only an option clicks.
    if (!EsPiezaPropia(sender) || !dynamic_cast<CCtrlImagenEscoger*>(sender)) return 0;
    // Options light up and take clicks only while a question awaits its answer.
    if (code == EV_PUEDO) return Estado == ESPERA ? 1 : 0;
    if (code == EV_PULSADA && Estado == ESPERA) return Pulsada((int)param);
    return 0;
}

intptr_t CCtrlEscoger::Pulsada(int indice) {
    const SColorCaja& v = COLOR_ACIERTO;
    if (!Opciones.empty()) {
        if (OpcionActiva < 0 || OpcionActiva >= (int)Opciones.size()) return 0;
        const std::string& actual = Opciones[(size_t)OpcionActiva].Texto;
        bool acierto = false;
        // Right when any listed question with the clicked option's index has the asked text,
        // ignoring case.
        for (const SOpciones& o : LstOpciones)
            if (o.Indice == indice && EqualsNoCase(o.Texto, actual.c_str())) acierto = true;
        if (!acierto) {
            Fallo();
            return 0;
        }
        SonidoAcierto.Play(false);
        // Removed so the answered question is not asked again; a wrong answer leaves it in place.
        Opciones.erase(Opciones.begin() + OpcionActiva);
        OpcionActiva = -1;
    } else if (!LstPreguntas.empty()) {
        if (indice != OpcionCorrecta) {
            Fallo();
            return 0;
        }
        SonidoAcierto.Play(false);
        // PreguntaAnterior still holds the index of the question being asked.
        if (PreguntaAnterior >= 0 && PreguntaAnterior < (int)LstPreguntas.size())
            LstPreguntas.erase(LstPreguntas.begin() + PreguntaAnterior);
    } else {
        return 0;
    }
    // Green text and the pause only while this activity owns the box; Estado moves on either way,
    // and returning 1 makes the option show Ok.
    if (CajaPropia()) {
        SetColorScumm(v.R, v.G, v.B);
        Retardo = PAUSA_ACIERTO;
    }
    Estado = PREGUNTAR;
    return 1;
}

void CCtrlEscoger::Fallo() {
    SonidoFallo.Play(false);
    if (CajaPropia()) {
        SetColorScumm(COLOR_FALLO.R, COLOR_FALLO.G, COLOR_FALLO.B);
        Retardo = PAUSA_FALLO;
        SetParpadeoScumm(PARPADEO_FALLO);
    }
    // Pulsada returns 0 after this, so the option shows Error; the pause holds Update back for
    // PAUSA_FALLO before the colour is restored.
    Estado = TRAS_FALLO;
}

// ---------------------------------------------------------------------------------------------
// An option

CCtrlImagenEscoger::CCtrlImagenEscoger(CIniFile* file, const char* section, int z, bool reaparece, int reapariciones,
                                       CControlador* actividad, int indice)
    : CCtrlImagenMov(file, section, 0, 0, z),
      Caja(0, 0, -1, -1),
      Estado(APARECE),
      pActividad(actividad),
      Indice(indice),
      IndMov(true),
      IndCae(true),
      IndReaparece(reaparece),
      NumReapariciones(reapariciones),
      Retardo(0),
      IndSonado(false),
      HotLeft(0),
      HotTop(0),
      HotRight(0),
      HotBottom(0),
      IndHotArea(false) {
    if (file && section) {
        IndMov = EqualsNoCase(file->GetString(section, "IndMov", "true"), "true");
        IndCae = EqualsNoCase(file->GetString(section, "IndCae", "true"), "true");
        std::string area = file->GetString(section, "HotArea", "");
        IndHotArea = !area.empty();
        if (IndHotArea) {
            // Fields not read stay 0.
            std::vector<SScanField> f = ScanPattern(area, "( %i , %i , %i , %i )");
            // Offsets from the option's X and Y; see Encima.
            HotLeft = ScanNumber(f, 0, 0);
            HotTop = ScanNumber(f, 1, 0);
            HotRight = ScanNumber(f, 2, 0);
            HotBottom = ScanNumber(f, 3, 0);
        }
    }
    // A fixed option never enters or drifts; it only waits for the mouse.
    Estado = IndMov ? APARECE : QUIETA;
    PosX = (float)X;
    PosY = (float)Y;
}

CCtrlImagenEscoger::~CCtrlImagenEscoger() {
    // Release and the destructor both take Caja out of the collision table, so the table keeps no
    // pointer to it once the option goes.
    QuitarDeLaTabla();
    CCtrlImagen::Release();
}

EControladorResult CCtrlImagenEscoger::Init() {
    SonidoSel.Init(pSystem, "/actividades/fx/Sel.ogg", -1, OrigenEnLog());
    return CCtrlImagenMov::Init();
}

int CCtrlImagenEscoger::Release() {
    QuitarDeLaTabla();
    return CCtrlImagenMov::Release();
}

CMgrColisiones* CCtrlImagenEscoger::Tabla() const {
    return pLstControladores ? &pLstControladores->MgrColisiones : nullptr;
}

void CCtrlImagenEscoger::QuitarDeLaTabla() {
    if (CMgrColisiones* tabla = Tabla()) tabla->Eliminar(&Caja);
}

// The inner 80 % of the image.
void CCtrlImagenEscoger::SituarCaja() {
    // Example: X 100 and Ancho 200 give x1 120 and x2 280.
    Caja.x1 = Saturar((long long)X + Ancho / 10);
    Caja.y1 = Saturar((long long)Y + Alto / 10);
    Caja.x2 = Saturar((long long)X + (long long)Ancho * 9 / 10);
    Caja.y2 = Saturar((long long)Y + (long long)Alto * 9 / 10);
}

bool CCtrlImagenEscoger::Encima(int mx, int my) const {
    const long long x = X, y = Y;
    // A HotArea is inclusive and measured from X and Y; without one the mouse must be strictly
    // inside the inner 80 %.
    if (IndHotArea)
        return HotLeft <= mx - x && mx - x <= HotRight && HotTop <= my - y && my - y <= HotBottom;
    return x + Ancho / 10 < mx && mx < x + (long long)Ancho * 9 / 10 && y + Alto / 10 < my &&
           my < y + (long long)Alto * 9 / 10;
}

EControladorResult CCtrlImagenEscoger::Update() {
    CCtrlImagenMov::Update();
    // While Retardo runs (a frozen Ok or Error) nothing else happens; afterwards the state it had
    // goes on.
    if (Retardo > 0) {
        Retardo -= TiempoDeFrame(pSystem);
        if (Retardo > 0) return CTRL_CONTINUAR;
    }
    switch (Estado) {
        case APARECE: return Aparecer();
        case DERIVA:
            Derivar();
            Raton();
            break;
        case CAE:
            // Judged only once the option falls past FONDO_PANTALLA: a fixed option goes; without
            // reappearance each fall spends one of NumReapariciones, its count of questions, so an
            // option with one question goes after its first fall; otherwise it enters again.
            if (Y <= FONDO_PANTALLA) break;
            if (!IndMov) return CTRL_ELIMINARME;
            if (!IndReaparece && --NumReapariciones < 1) return CTRL_ELIMINARME;
            Estado = APARECE;
            break;
        case TUMBO:
            // A hidden animation never plays through: it counts as played.
            if (IndFinAnimacion || IndOculta) Estado = APARECE;
            break;
        case QUIETA: Raton(); break;
        default: break;
    }
    return CTRL_CONTINUAR;
}

// It enters from off the screen on the side it moves away from, at a random speed.
EControladorResult CCtrlImagenEscoger::Aparecer() {
    AcelX = AcelY = 0;
    // Speed across is 70 to 140 px/s and vertical 30 to 50 px/s, each with a random sign; the
    // start lies 70 to 630 px off screen on the side it moves away from.
    VelX = 70 + 0.1f * EngineRandom(0, 700);
    if (EngineRandom(0, 1) == 1) VelX = -VelX;
    VelY = 30 + 0.1f * EngineRandom(0, 200);
    if (EngineRandom(0, 1) == 1) VelY = -VelY;
    PosX = (float)(VelX > 0 ? EngineRandom(-630, -70) : EngineRandom(720, 1280));
    PosY = (float)EngineRandom(-5, 395);
    X = Truncar(PosX);
    Y = Truncar(PosY);
    SituarCaja();
    Estado = DERIVA;
    // Back in the collision table, which Pulsada took it out of.
    if (CMgrColisiones* tabla = Tabla()) tabla->Insertar(&Caja);
    return CTRL_CONTINUAR;
}

// Turns back at the edges of its area, now and then at random, and away from another option.
void CCtrlImagenEscoger::Derivar() {
    // Each edge turns only a velocity heading outward, so an option entering from beyond the
    // limits keeps flying in.
    if (PosX > LIMITE_DERECHO && VelX > 0) {
        PosX = LIMITE_DERECHO;
        VelX = -VelX;
    } else if (PosX < LIMITE_IZQUIERDO && VelX < 0) {
        PosX = LIMITE_IZQUIERDO;
        VelX = -VelX;
    }
    if (PosY > LIMITE_INFERIOR && VelY > 0) {
        PosY = LIMITE_INFERIOR;
        VelY = -VelY;
    } else if (PosY < LIMITE_SUPERIOR && VelY < 0) {
        PosY = LIMITE_SUPERIOR;
        VelY = -VelY;
    }
    // Random turns: vertical about one frame in 21, horizontal one in 101 and only inside the
    // area, so an entering option is not sent back out.
    if (EngineRandom(0, 20) == 0) VelY = -VelY;
    if (PosX >= LIMITE_IZQUIERDO && PosX < LIMITE_DERECHO && EngineRandom(0, 100) == 1) VelX = -VelX;
    X = Truncar(PosX);
    Y = Truncar(PosY);
    SituarCaja();
    CMgrColisiones* tabla = Tabla();
    // After a collision, each velocity that points against the sign of Caja.dx or Caja.dy is
    // reversed.
    if (tabla && tabla->HayColision(&Caja)) {
        if ((VelX > 0 && Caja.dx < 0) || (VelX < 0 && Caja.dx > 0)) VelX = -VelX;
        if ((VelY > 0 && Caja.dy < 0) || (VelY < 0 && Caja.dy > 0)) VelY = -VelY;
    }
}

void CCtrlImagenEscoger::Raton() {
    int mx = 0, my = 0;
    SDL_GetMouseState(&mx, &my);
    // Active only while the activity is still its parent and answers EV_PUEDO with 1.
    const bool activa =
        pActividad && pActividad == pPadre && pActividad->Mensajes(CCtrlEscoger::EV_PUEDO, 0, this) == 1;
    if (!activa || !Encima(mx, my)) {
        // Asked again only when another image shows: this runs every frame.
        if (!EqualsNoCase(NombreImagen, "default")) SetImagen("default", false, true);
        // Lets the select sound play again on the next hover.
        IndSonado = false;
        return;
    }
    // A left button down while over it is a click; otherwise it shows Sel and sounds once per
    // hover.
    if (pSystem && pSystem->pInput && pSystem->pInput->IndLeftDown) {
        Pulsada();
        return;
    }
    SetImagen("Sel", false, true);
    SetCursor("SentenceClick");
    if (!IndSonado) SonidoSel.Play(false);
    IndSonado = true;
}

// Right: it jumps and falls away (or freezes on "Ok"); wrong: it tumbles off (or freezes on
// "Error").
void CCtrlImagenEscoger::Pulsada() {
    // Leaves the table first so a falling or tumbling option no longer pushes the others.
    QuitarDeLaTabla();
    if (pActividad->Mensajes(CCtrlEscoger::EV_PULSADA, Indice, this) != 0) {
        SetImagen("Ok", false, true);
        if (IndCae) {
            VelX = 0;
            // Right: it jumps up at 300 px/s under 900 px/s² of gravity and rises 4 in ZOrder to
            // pass above the others.
            VelY = -300;
            AcelY = 900;
            Estado = CAE;
            ZOrder = Saturar((long long)ZOrder + 4);
        } else {
            // Frozen on Ok for CONGELADA seconds, then it goes on as before.
            Retardo = CONGELADA;
        }
    } else {
        SetImagen("Error", false, true);
        if (IndMov) {
            AcelY = 900;
            // Wrong: AcelX = -2 * VelX brings its horizontal speed to zero in half a second and
            // then turns it back while it drops.
            AcelX = -2 * VelX;
            Estado = TUMBO;
        } else {
            Retardo = CONGELADA;
        }
    }
}
