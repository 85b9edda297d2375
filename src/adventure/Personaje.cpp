/*
 * Drives a character that walks and poses on top of the image controller. Each Update takes one
 * step of the state machine. NUEVO becomes QUIETO. POSANDO lasts until the pose animation ends.
 * PASO_PEDIDO and FIN_DE_TRAMO ask the path built by GoTo for the next leg, and ANDANDO advances
 * the image until that leg end is passed. After the step, scale and z come from the floor's depth
 * table, the image is placed from the foot point and the position is stamped on the floor. One
 * controller at a time may wait on the character and is told MSG_FINALIZADO or MSG_CANCELADO.
 */
#include "Personaje.h"

#include <cmath>
#include <cstdio>

#include "CLstControladores.h"
#include "CtrlImagenDefs.h"
#include "DistanciaMinima.h"
#include "Expresion.h"
#include "IniFile.h"
#include "Log.h"
#include "MgrScripts.h"
#include "PatternScan.h"
#include "RefControlador.h"
#include "Script.h"

using namespace CtrlImagenDefs;

namespace {

#define DIRECCIONES(base) \
    { base "_0", base "_1", base "_2", base "_3", base "_4", base "_5", base "_6", base "_7" }
// NombreAnim indexes rows by EAnim value and columns by direction, so the row order has to follow
// EAnim.
const char* const NombresAnim[CCtrlPersonaje::NUM_ANIMS][CCtrlPersonaje::NUM_DIRECCIONES] = {
    DIRECCIONES("Walk"),     DIRECCIONES("Quieto"),     DIRECCIONES("Talk"),
    DIRECCIONES("Take"),     DIRECCIONES("Take2"),      DIRECCIONES("TakeFloor"),
    DIRECCIONES("TakeFloor2"), DIRECCIONES("Give"),     DIRECCIONES("Give2"),
};
#undef DIRECCIONES

// The pose names that "Set/Image" turns into the animation of the character's direction.
const struct {
    const char* Nombre;
    CCtrlPersonaje::EAnim Anim;
} PosesConDireccion[] = {
    {"Take", CCtrlPersonaje::ANIM_TAKE},           {"TakeFloor", CCtrlPersonaje::ANIM_TAKEFLOOR},
    {"Take2", CCtrlPersonaje::ANIM_TAKE2},         {"TakeFloor2", CCtrlPersonaje::ANIM_TAKEFLOOR2},
    {"Give", CCtrlPersonaje::ANIM_GIVE},           {"Give2", CCtrlPersonaje::ANIM_GIVE2},
};

// Marks a missing FootAjust key. A FootAjust of exactly -1000 in the data counts as missing too.
const int SIN_FOOTAJUST = -1000;

bool DireccionValida(int d) { return d >= 0 && d < CCtrlPersonaje::NUM_DIRECCIONES; }

// True when a step from a0 to a1 reached or crossed w, or moved away from it. Example: a0 5, a1
// 12, w 10 has passed; a0 = a1 = w has not.
bool Pasado(double a0, double a1, double w) {
    return (a0 < w && w <= a1) || (a0 > w && w >= a1) || std::fabs(a1 - w) > std::fabs(a0 - w);
}

std::string SinBlancosAlFinal(std::string s) {
    while (!s.empty() && IsSpace(s.back())) s.pop_back();
    return s;
}

// The hot-area centre the script manager packs as x * 4096 + y.
void DecodificarCentro(long long r, int& x, int& y) {
    long long cx = r / 4096;
    if (r % 4096 < 0) cx--;  // floor division: a negative x keeps a non-negative remainder
    x = Saturar(cx);
    y = Saturar(r - cx * 4096);
}

void AnadirLlamada(CScript& script, const char* objeto, const char* verbo, const std::string& args) {
    SFunc* f = new SFunc();
    f->Objeto = objeto;
    f->Verbo = verbo;
    f->Argumentos = args;
    CToken* token = new CToken();
    token->Set(f);
    script.LstTokens.Add(token);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Shared helpers

bool EvaluarCondicion(const CString& expresion) {
    if (EqualsNoCase("true", expresion)) return true;
    if (EqualsNoCase("false", expresion)) return false;
    return CExpresion::Evaluate(expresion) != 0;
}

// Returns 0 for no text or an empty key, 1 for a key with no '=', 2 for an '=' with nothing after
// it, and 3 with a value. The key ends at '=' or a blank; the value runs to a newline, trailing
// blanks kept. Example: "Visible = false" gives "Visible", "false" and 3.
int PartirAjuste(const char* text, std::string& key, std::string& valor) {
    key.clear();
    valor.clear();
    if (!text) return 0;
    const char* p = text;
    while (*p && *p != '=' && *p != ' ') p++;
    if (p == text) return 0;
    key.assign(text, (size_t)(p - text));
    while (IsSpace(*p)) p++;
    if (*p != '=') return 1;
    while (*p == '=') p++;
    while (IsSpace(*p)) p++;
    const char* fin = p;
    while (*fin && *fin != '\n') fin++;
    if (fin == p) return 2;
    valor.assign(p, (size_t)(fin - p));
    return 3;
}

const char* CCtrlPersonaje::NombreAnim(EAnim base, int direccion) {
    if (base < 0 || base >= NUM_ANIMS) base = ANIM_QUIETO;
    if (!DireccionValida(direccion)) direccion = 0;
    return NombresAnim[base][direccion];
}

int CCtrlPersonaje::RedondeoCelda(long long v) {
    v = Saturar(v);
    // Gives the centre of the 20-pixel cell holding v, rounding away from zero. Examples: 45 gives
    // 50, 20 gives 30, -25 gives -30 and 0 gives -10.
    return Saturar(v >= 1 ? (v / 20) * 20 + 10 : (v / 20) * 20 - 10);
}

// ---------------------------------------------------------------------------------------------
// Life cycle

CCtrlPersonaje::CCtrlPersonaje(CIniFile* file, const char* seccion)
    : CCtrlImagen(file, seccion, 0, 0, 300),
      Visible("true"),
      Estado(NUEVO),
      TargetX(0),
      TargetY(0),
      TargetDir(-1),
      TramoX(0),
      TramoY(0),
      LastX(0),
      LastY(0),
      LastDir(-1),
      Direccion(0),
      pCamino(nullptr),
      pEsperando(nullptr),
      ControlEnabled("true"),
      FootAjust(SIN_FOOTAJUST),
      IndFootAjust(false),
      Actor(seccion),
      BaseScale(Scale),
      EscalaProfundidad(100),
      CuentaMiniatura(2),
      IndMiniatura(false),
      IndHablando(false),
      IndEscalaInvalida(false),
      IndPasoNulo(false) {
    // Without a FootPos key the foot starts at (20, 500). Only the first two numbers of "(x,y,z)"
    // are read, and a missing one keeps its default. The actor name defaults to the section name.
    int x = 20, y = 500;
    if (file && seccion) {
        const std::string footPos = file->GetString(seccion, "FootPos");
        LogNumberCutShort(file->NombreArchivo.c_str(), seccion, "FootPos", footPos);
        std::vector<SScanField> pie = ScanPattern(footPos, " ( %i , %i , %i )");
        x = ScanNumber(pie, 0, x);
        y = ScanNumber(pie, 1, y);
        FootAjust = file->ReadInteger(seccion, "FootAjust", SIN_FOOTAJUST);
        IndFootAjust = FootAjust != SIN_FOOTAJUST;
        Actor = file->GetString(seccion, "ACTOR", seccion);
    }
    fX = (float)x;
    fY = (float)y;
    TargetX = LastX = fX;
    TargetY = LastY = fY;
}

CCtrlPersonaje::~CCtrlPersonaje() {
    if (IndInicializado) CCtrlPersonaje::Release();
    BorrarCamino();
}

EControladorResult CCtrlPersonaje::Init() {
    Estado = NUEVO;
    Direccion = 0;
    int ox = 0, oy = 0;
    // The start moves to the nearest snap-cell centre before the image initialises, and the target
    // and last position follow it. The Actor link is registered only when the actor differs from
    // the name, matching the removal in Release.
    if (CMgrSuelo* suelo = Suelo())
        if (suelo->GetCoorSuelo(Truncar(fX), Truncar(fY), ox, oy)) {
            fX = (float)ox;
            fY = (float)oy;
        }
    TargetX = LastX = fX;
    TargetY = LastY = fY;
    EControladorResult r = CCtrlImagen::Init();
    if (pLstControladores && Actor != Nombre) pLstControladores->AddActor(Actor, Nombre);
    CuentaMiniatura = 2;
    IndMiniatura = false;
    return r;
}

// Nothing is reported from here: the waiter may be going away with us.
int CCtrlPersonaje::Release() {
    BorrarCamino();
    pEsperando = nullptr;
    if (IndInicializado && pLstControladores && Actor != Nombre) pLstControladores->EliminarActorDeControl(Nombre);
    return CCtrlImagen::Release();
}

CMgrSuelo* CCtrlPersonaje::Suelo() const { return pLstControladores ? &pLstControladores->MgrSuelo : nullptr; }

void CCtrlPersonaje::BorrarCamino() {
    delete pCamino;
    pCamino = nullptr;
}

void CCtrlPersonaje::Informar(int code) {
    // The waiter is cleared before it is called, so a waiter that replies with a new command, and
    // so becomes the waiter again, is not wiped afterwards. CtrlVivo keeps a controller that has
    // left the list from being called.
    CControlador* esperando = pEsperando;
    pEsperando = nullptr;
    if (esperando && CtrlVivo(pLstControladores, esperando)) esperando->Mensajes(code, 0, this);
}

void CCtrlPersonaje::CambiarEsperando(CControlador* sender) {
    // The old waiter is told it was cancelled, even when it is this same sender, which then
    // becomes the waiter again.
    Informar(MSG_CANCELADO);
    pEsperando = sender;
}

void CCtrlPersonaje::Abortar() {
    Estado = QUIETO;
    BorrarCamino();
    Informar(MSG_CANCELADO);
}

// ---------------------------------------------------------------------------------------------
// Update

EControladorResult CCtrlPersonaje::Update() {
    // A false step means the character arrived and Llegar already ran a whole Update, so this one
    // stops. Depth must come before the draw position, which uses the Scale it sets. A hidden
    // character leaves no stamp.
    EControladorResult llegada = CTRL_CONTINUAR;
    if (!PasoEstado(llegada)) return llegada;
    Profundidad();
    PosicionDibujo();
    if (EsVisible())
        if (CMgrSuelo* suelo = Suelo()) suelo->AddPosPersonaje(Truncar(fX), Truncar(fY), Nombre);
    PasoImagen();
    return CTRL_CONTINUAR;
}

bool CCtrlPersonaje::PasoEstado(EControladorResult& llegada) {
    switch (Estado) {
    case NUEVO:
        // A waiter set before the first update is dropped without a message.
        Estado = QUIETO;
        pEsperando = nullptr;
        PasoPose();
        return true;
    case QUIETO:
        PasoQuieto();
        return true;
    case POSANDO:
        PasoPose();
        return true;
    case ANDANDO:
        return PasoAndando(llegada);
    case PASO_PEDIDO:
    case FIN_DE_TRAMO:
        return PasoHaciaTramo(llegada);
    default:
        Estado = QUIETO;
        return true;
    }
}

void CCtrlPersonaje::PasoQuieto() {
    if (CMgrSuelo* suelo = Suelo()) {
        const int x = Truncar(fX), y = Truncar(fY);
        int ox = 0, oy = 0;
        // A character standing off the walk mask is moved to the nearest snap-cell centre. The
        // waiter hears MSG_FINALIZADO on the first standing update; later ones find no waiter.
        if (!suelo->HaySuelo(x, y) && suelo->GetCoorSuelo(x, y, ox, oy)) {
            fX = (float)RedondeoCelda(ox);
            fY = (float)RedondeoCelda(oy);
        }
    }
    Informar(MSG_FINALIZADO);
    MostrarNoForzado(NombreAnim(ANIM_QUIETO, Direccion));
}

// A pose ends with its animation; an image that is no animation has nothing to wait for, and a
// looping one ends once "Set/Loop=false" cleared its looping.
void CCtrlPersonaje::PasoPose() {
    const bool terminada = IndAnimacion != 1 || (IndFinAnimacion && !IndLoop);
    if (!terminada) return;
    Estado = QUIETO;
    Informar(MSG_FINALIZADO);
}

bool CCtrlPersonaje::PasoAndando(EControladorResult& llegada) {
    // Arrival is when both distances truncate to 0, that is, each is under one pixel.
    if (Truncar((double)TargetX - fX) == 0 && Truncar((double)TargetY - fY) == 0) {
        llegada = Llegar();
        return false;
    }
    const float x0 = fX, y0 = fY;
    if (PasoImposible()) {
        // An animation that never moves, or a scale that makes every step nothing, would leave
        // the character and its waiter stuck: the leg is done at once.
        fX = TramoX;
        fY = TramoY;
        Estado = FIN_DE_TRAMO;
    } else {
        PasoImagen();
        // Passing the leg end on either axis puts the character exactly on it, so overshoot never
        // carries into the next leg.
        if (TramoPasado(x0, y0)) {
            fX = TramoX;
            fY = TramoY;
            Estado = FIN_DE_TRAMO;
        }
    }
    // On a leg end the next update asks the path anyway (from its cache); in between, a turn of
    // the search (another character in the way) ends the leg here.
    if (Estado == ANDANDO && pCamino) {
        int nx = 0, ny = 0;
        const int d = pCamino->CalculoDireccion(Truncar(fX), Truncar(fY), Direccion, nx, ny);
        if (d != Direccion && d != -1) Estado = FIN_DE_TRAMO;
    }
    return true;
}

bool CCtrlPersonaje::PasoHaciaTramo(EControladorResult& llegada) {
    const long long dx = Truncar((double)TargetX - fX);
    const long long dy = Truncar((double)TargetY - fY);
    int d = -1, nx = 0, ny = 0;
    const bool cerca = dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1;
    if (!cerca && pCamino) d = pCamino->CalculoDireccion(Truncar(fX), Truncar(fY), Direccion, nx, ny);
    // Counts as arrival when within one pixel on both axes, when there is no path, or when the
    // direction is outside 0..7.
    if (cerca || !pCamino || !DireccionValida(d)) {
        // Also a target the search cannot reach: the character is put there at once.
        llegada = Llegar();
        return false;
    }
    Direccion = d;
    TramoX = (float)nx;
    TramoY = (float)ny;
    const int inicio = TiempoInicio;
    const bool seguido = Estado == FIN_DE_TRAMO;
    MostrarNoForzado(NombreAnim(ANIM_WALK, d));
    if (seguido) TiempoInicio = inicio;  // the walking cycle runs on across a turn
    // IndPasoNulo is worked out once per leg for the animation just shown, and the first step is
    // taken in this same update.
    IndPasoNulo = SinPasos();
    Estado = ANDANDO;
    return PasoAndando(llegada);
}

EControladorResult CCtrlPersonaje::Llegar() {
    // The character snaps to the target and takes the target direction if it is valid. The nested
    // Update runs the standing step, which tells the waiter it finished. QUIETO never returns
    // false, so the recursion ends there.
    fX = TargetX;
    fY = TargetY;
    if (DireccionValida(TargetDir)) Direccion = TargetDir;
    Estado = QUIETO;
    BorrarCamino();
    return Update();
}

bool CCtrlPersonaje::TramoPasado(float x0, float y0) const {
    return Pasado(x0, fX, TramoX) || Pasado(y0, fY, TramoY);
}

bool CCtrlPersonaje::SinPasos() const {
    // True when the image is not an animation, the index is outside the animations, or every frame
    // moves 0,0. In each case the walk cycle cannot move the character.
    if (IndAnimacion != 1 || AnimacionAct < 0 || AnimacionAct >= (int)Animaciones.size()) return true;
    for (const SFrameAnim& frame : Animaciones[(size_t)AnimacionAct].Frames)
        if (frame.IncX != 0 || frame.IncY != 0) return false;
    return true;
}

bool CCtrlPersonaje::PasoImposible() const {
    return IndPasoNulo || IndEscalaInvalida || Scale == 0 || !std::isfinite(Scale);
}

void CCtrlPersonaje::Profundidad() {
    float escala = 100;
    int z = ZOrder;
    if (CMgrSuelo* suelo = Suelo()) suelo->GetScale(fY, escala, z);
    // A scale of 0, or a non-finite one, marks every step as impossible. A non-finite value is
    // replaced by 100, but 0 is kept. Example: BaseScale 80 at depth scale 90 gives Scale 72.
    // Without a floor, the scale is 100 and z stays as it was.
    IndEscalaInvalida = escala == 0 || !std::isfinite(escala);
    if (!std::isfinite(escala)) escala = 100;
    EscalaProfundidad = escala;
    ZOrder = z;
    Scale = (float)((double)BaseScale * escala * 0.01);
}

void CCtrlPersonaje::PosicionDibujo() {
    const long long sx = pLstControladores ? pLstControladores->ScrollX : 0;
    const long long sy = pLstControladores ? pLstControladores->ScrollY : 0;
    long long ax = 0, ay = 0;
    // fX and fY are the foot point. With FootAjust, the image moves left by half its scaled width
    // and up by its scaled height less FootAjust. Example: Ancho 60, Alto 120, FootAjust 110 at
    // Scale 100 give 30 and 10. The scroll is always subtracted.
    if (IndFootAjust) {
        ax = Truncar(Ancho * (double)Scale * 0.005);
        ay = Truncar(((long long)Alto - FootAjust) * (double)Scale * 0.01);
    }
    X = Truncar((double)fX - (double)(ax + sx));
    Y = Truncar((double)fY - (double)(ay + sy));
}

// Visible is evaluated on every call, so it may hold an expression.
bool CCtrlPersonaje::EsVisible() const { return EvaluarCondicion(Visible); }

// Also with the name unchanged: linked controllers and the font chosen by the image's name are
// brought back to it, in case something else changed them meanwhile.
void CCtrlPersonaje::MostrarNoForzado(const char* nombre) { SetImagen(nombre, false, true); }

int CCtrlPersonaje::Render(int render) {
    // Depth and position are worked out again before drawing, so a change made since the last
    // update shows in this frame.
    if (!EsVisible()) return 0;
    Profundidad();
    PosicionDibujo();
    return CCtrlImagen::Render(render);
}

// ---------------------------------------------------------------------------------------------
// Commands

intptr_t CCtrlPersonaje::Mensajes(int code, intptr_t param, CControlador* sender) {
    // Other message codes and unknown verbs answer 1. WaitEndLoop and Wait answer 0 when the
    // sender has to wait; Get answers the value asked for.
    if (code != MSG_COMANDO) return 1;
    // A text box sends the line it shows in every frame: the same text again is not read again.
    if (TieneTextoDeComando(ParamATexto(param))) return 1;
    const SCommand cmd = SplitCommand(ParamATexto(param));
    if (cmd.Is("GoTo")) {
        GoTo(cmd.Args.c_str(), sender);
    } else if (cmd.Is("GoToLastPos")) {
        GoToLastPos(sender);
    } else if (cmd.Is("Take") || cmd.Is("TakeFloor") || cmd.Is("Give")) {
        TomarODar(cmd, sender);
    } else if (cmd.Is("WaitEndLoop")) {
        return WaitEndLoop(cmd.Args.c_str(), sender);
    } else if (cmd.Is("Set")) {
        Set(cmd.Args.c_str());
    } else if (cmd.Is("Get")) {
        return Get(cmd.Args.c_str());
    } else if (cmd.Is("Talk")) {
        IndHablando = true;
        // While walking, Talk only sets the flag. A standing or posing character switches to the
        // talk animation for its direction.
        if (Estado == QUIETO || Estado == POSANDO) Pose(NombreAnim(ANIM_TALK, Direccion));
    } else if (cmd.Is("StopTalk")) {
        IndHablando = false;
        if (Estado == POSANDO) {
            Estado = QUIETO;
            BorrarCamino();
        }
    } else if (cmd.Is("Wait")) {
        return Wait(sender);
    } else if (cmd.Is("Abort")) {
        Abortar();
    }
    return 1;  // "PauseEngine" and any other command change nothing
}

void CCtrlPersonaje::GoTo(const char* args, CControlador* sender) {
    // Missing numbers keep the current target and direction. The last position becomes the
    // previous target while walking, and the standing point otherwise; GoToLastPos returns there.
    std::vector<SScanField> f = ScanPattern(args, "%i,%i,%i");
    const int x = ScanNumber(f, 0, Truncar(TargetX));
    const int y = ScanNumber(f, 1, Truncar(TargetY));
    const int dir = ScanNumber(f, 2, TargetDir);
    const bool andando = Estado == ANDANDO || Estado == PASO_PEDIDO || Estado == FIN_DE_TRAMO;
    LastX = andando ? TargetX : fX;
    LastY = andando ? TargetY : fY;
    LastDir = andando ? TargetDir : Direccion;
    // The same numbers while a path exists keep the walk and only change the waiter. Otherwise the
    // target is rounded to a cell centre, a new path replaces the old one, and the next update
    // picks the first leg. Without a floor manager there is no path, so the next update puts the
    // character at the target at once.
    const bool mismo = (Estado == ANDANDO || Estado == PASO_PEDIDO) && pCamino && (float)x == TargetX &&
                       (float)y == TargetY && dir == TargetDir;
    if (!mismo) {
        TargetX = (float)RedondeoCelda(x);
        TargetY = (float)RedondeoCelda(y);
        TargetDir = dir;
        CMgrSuelo* suelo = Suelo();
        if (suelo && (suelo->GetWidth() == 0 || suelo->GetHeight() == 0)) AvisarSinSuelo(x, y);
        CDistanciaMinima2* nuevo =
            suelo ? new CDistanciaMinima2(*suelo, Truncar(TargetX), Truncar(TargetY), Nombre) : nullptr;
        BorrarCamino();
        pCamino = nuevo;
        Estado = PASO_PEDIDO;
    }
    CambiarEsperando(sender);
}

void CCtrlPersonaje::AvisarSinSuelo(int x, int y) const {
    const char* escena = pLstControladores ? pLstControladores->NombreEscena.c_str() : "";
    LogDesde(LOG_WARNING, OrigenEnLog(),
             "%s is asked to walk to %d,%d, but %s%s has no floor (no section [Suelo] with Width and Height); it does "
             "not move",
             Nombre.c_str(), x, y, escena[0] ? "scene " : "the chapter", escena);
}

void CCtrlPersonaje::GoToLastPos(CControlador* sender) {
    char texto[64];
    snprintf(texto, sizeof texto, "GoTo/%i,%i,%i", Truncar(LastX), Truncar(LastY), LastDir);
    Mensajes(MSG_COMANDO, TextoAParam(texto), sender);
}

intptr_t CCtrlPersonaje::WaitEndLoop(const char* args, CControlador* sender) {
    // Returns what Wait answers. An image that is not an animation ends its pose inside Pose, so
    // the character already stands and the sender is not kept waiting. A looping animation holds
    // the sender until its loop ends.
    const std::string imagen = std::string("Set/Image=") + args;
    Mensajes(MSG_COMANDO, TextoAParam(imagen.c_str()), sender);
    Mensajes(MSG_COMANDO, TextoAParam("Set/Loop=false"), sender);
    return Mensajes(MSG_COMANDO, TextoAParam("Wait/"), sender);
}

// Standing (or not yet updated) there is nothing to wait for.
intptr_t CCtrlPersonaje::Wait(CControlador* sender) {
    // Returns 0 once the sender has been made the waiter.
    if (Estado == QUIETO || Estado == NUEVO) return 1;
    CambiarEsperando(sender);
    return 0;
}

// The script takes the object: the player plays the first half of the pose, the object's variable
// is set, the scene element is hidden and switched off, and the second half follows.
void CCtrlPersonaje::TomarODar(const SCommand& cmd, CControlador* sender) {
    // Example: "Take/Box , HasBox" builds a script of Player WaitEndLoop Take, then HasBox Set
    // true, then Box Set Visible=false and Enabled=false, then Player WaitEndLoop Take2. Give sets
    // the variable false instead. ", HasBox" names only the variable.
    std::string args = cmd.Args;
    args.erase(0, args.find_first_not_of(" \t\r\n"));
    std::string primero, segundo;
    if (!args.empty() && args[0] == ',') {
        segundo = ScanText(ScanPattern(args, " , %s "), 0);
    } else {
        std::vector<SScanField> f = ScanPattern(args, " %[^,] , %s ");
        primero = SinBlancosAlFinal(ScanText(f, 0));
        segundo = ScanText(f, 1);
    }
    CScript script;
    AnadirLlamada(script, "Player", "WaitEndLoop", cmd.Verb);
    if (!segundo.empty()) AnadirLlamada(script, segundo.c_str(), "Set", cmd.Is("Give") ? "false" : "true");
    if (!primero.empty()) {
        AnadirLlamada(script, primero.c_str(), "Set", "Visible=false");
        AnadirLlamada(script, primero.c_str(), "Set", "Enabled=false");
    }
    AnadirLlamada(script, "Player", "WaitEndLoop", cmd.Verb + "2");
    // The sender's GetCenter answer is unpacked into the script's hot area, a single point.
    if (sender) {
        int cx = 0, cy = 0;
        DecodificarCentro((long long)sender->Mensajes(MSG_COMANDO, TextoAParam("GetCenter"), this), cx, cy);
        script.HotArea = CHotArea(cx, cy, cx, cy);
    }
    if (pLstControladores && pLstControladores->pMgrScripts) pLstControladores->pMgrScripts->ExeScript(script);
}

void CCtrlPersonaje::Pose(const char* nombre) {
    // Updates at once, so a pose whose image is not an animation is over, and its waiter told,
    // before this returns.
    SetImagen(nombre, false, true);
    BorrarCamino();
    Estado = POSANDO;
    CCtrlPersonaje::Update();
}

void CCtrlPersonaje::Set(const char* args) {
    std::string key, valor;
    // Text without "=value", as in "Set/Hero", names the player instead: the whole text becomes
    // the list's NombrePlayer.
    if (PartirAjuste(args, key, valor) < 2) {
        if (pLstControladores) pLstControladores->NombrePlayer = args;
        return;
    }
    Ajuste(key, valor);
}

void CCtrlPersonaje::Ajuste(const std::string& key, const std::string& valor) {
    if (EqualsNoCase(key, "POS")) {
        ColocarEn(valor);
    } else if (EqualsNoCase(key, "Direccion")) {
        ColocarDireccion(valor);
    } else if (EqualsNoCase(key, "visible")) {
        Visible = valor;
    } else if (EqualsNoCase(key, "ControlEnabled")) {
        ControlEnabled = valor;
        // Turning control off stops a walk and cancels its waiter.
        if (!EvaluarCondicion(ControlEnabled)) Abortar();
    } else if (EqualsNoCase(key, "Image")) {
        const char* nombre = valor.c_str();
        // A listed pose name turns into its animation for the current direction, so "Take" facing
        // 3 shows "Take_3". Any other name is shown as given.
        if (DireccionValida(Direccion))
            for (const auto& p : PosesConDireccion)
                if (EqualsNoCase(valor, p.Nombre)) nombre = NombreAnim(p.Anim, Direccion);
        Pose(nombre);
    } else if (EqualsNoCase(key, "Loop")) {
        IndLoop = EvaluarCondicion(CString(valor));
    } else if (EqualsNoCase(key, "Text")) {
        SetText(valor.c_str());
    }
}

void CCtrlPersonaje::ColocarEn(const std::string& valor) {
    // Needs at least x and y. The point is rounded to a cell centre and becomes the last position.
    // (0,0) hides the character and any other point shows it. The waiter is not told now; it hears
    // MSG_FINALIZADO on the next standing update. Example: "(45,130,2)" places it at (50,130)
    // facing 2.
    std::vector<SScanField> f = ScanPattern(valor, " ( %i , %i , %i ) ");
    if (f.size() < 2) return;
    const int x = f[0].Value, y = f[1].Value, dir = ScanNumber(f, 2, -1);
    fX = (float)RedondeoCelda(x);
    fY = (float)RedondeoCelda(y);
    if (DireccionValida(dir)) Direccion = dir;
    LastX = fX;
    LastY = fY;
    LastDir = Direccion;
    BorrarCamino();
    Estado = QUIETO;
    Visible = x == 0 && y == 0 ? "false" : "true";
    CuentaMiniatura = 2;
}

void CCtrlPersonaje::ColocarDireccion(const std::string& valor) {
    // An invalid direction keeps the current one, and the walk stops either way.
    const int dir = ScanNumber(ScanPattern(valor, " %i "), 0, -1);
    if (DireccionValida(dir)) Direccion = dir;
    LastDir = Direccion;
    BorrarCamino();
    Estado = QUIETO;
    CuentaMiniatura = 2;
}

intptr_t CCtrlPersonaje::Get(const char* args) const {
    std::string key, valor;
    PartirAjuste(args, key, valor);
    if (EqualsNoCase(key, "ControlEnabled")) return CExpresion::Evaluate(ControlEnabled);
    if (EqualsNoCase(key, "EstaHablando")) return IndHablando ? 1 : 0;
    // An unknown key answers 1. TieneZonaTexto is 1 only when TextW and Alto are both at least 1.
    if (EqualsNoCase(key, "TieneZonaTexto")) return TextW >= 1 && Alto >= 1 ? 1 : 0;
    if (EqualsNoCase(key, "CoorX")) return Truncar(fX);
    if (EqualsNoCase(key, "CoorY")) return Truncar(fY);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Saved game

void CCtrlPersonaje::Save(COutputIniFile& file) {
    char pos[64];
    snprintf(pos, sizeof pos, "(%i,%i,%i)", Truncar(fX), Truncar(fY), Direccion);
    file.WriteString(Nombre, "POS", pos);
    // Kept so that a hidden character stays hidden after loading.
    file.WriteString(Nombre, "Visible", Visible);
    CCtrlImagen::Save(file);
}

void CCtrlPersonaje::Load(CIniFile& file) {
    // Unlike Set/POS, the saved position is used without rounding and the last position is left
    // alone. A saved Visible key overrides the visibility that (0,0) implies.
    std::vector<SScanField> f = ScanPattern(file.GetString(Nombre, "POS"), " ( %i , %i , %i ) ");
    if (f.size() >= 2) {
        const int x = f[0].Value, y = f[1].Value, dir = ScanNumber(f, 2, -1);
        fX = (float)x;
        fY = (float)y;
        if (DireccionValida(dir)) Direccion = dir;
        BorrarCamino();
        Estado = QUIETO;
        Visible = x == 0 && y == 0 ? "false" : "true";
    }
    if (const char* visible = file.FindValue(Nombre, "Visible")) Visible = visible;
    CCtrlImagen::Load(file);
}
