/*
 * Runs the board quiz as a state machine stepped once per frame. LeerClaves reads squares and
 * questions, and CrearPiezas then adds the die, the token and the answer box as pieces. Each turn
 * goes NUEVO_TURNO, ESPERA_TIRADA (a click rolls), AVANCE (hop by hop through CCtrlFicha::Mover),
 * then Preguntar and ESPERA_RESPUESTA until the answer box's report reaches Mensajes and
 * Responder. A right answer leads to a new turn; a wrong one goes through MUESTRA_CORRECTA and
 * RETROCESO back to the turn's starting square. Every frame first checks Completa, and Retardo
 * holds the steps still for a pause.
 */
#include "Trivial.h"

#include <cmath>

#include "CLstControladores.h"
#include "CajaTexto.h"
#include "CtrlImagenDefs.h"
#include "CtrlScumm.h"
#include "PatternScan.h"
#include "System.h"

using CtrlImagenDefs::Truncar;

namespace {

// Set as Retardo by both Responder and MostrarCorrecta, so each answer and the shown right answer
// stay on screen this long before the next state runs.
const float PAUSA_RESPUESTA = 2.8f;  // after an answer, before the next step
// Passed to SetParpadeoText for the right (green) answer and the wrong (red) answer alike.
const float PARPADEO = 3.0f;
const int CENTRO = 3;  // BLITTEXT_ALING CENTER
const int ARRIBA = 4;  // BLITTEXT_ALING TOP
const SColorCaja COLOR_RESPUESTAS = {228, 228, 228};
// Returned by Casilla for any number outside the list; its Definida is false, so a missing square
// 0 makes Completa fail.
const CCtrlTrivial::SCasilla SIN_CASILLA;

}  // namespace

// ---------------------------------------------------------------------------------------------
// The token

CCtrlFicha::CCtrlFicha(CIniFile* file, const char* section, int x, int y)
    : CCtrlImagenMov(file, section, 0, 0, 300), DestinoX(0), DestinoY(0), Estado(QUIETA) {
    // The integer and float positions are both set so the token starts exactly on the square it
    // was given, which is square 0's point when created.
    X = x;
    Y = y;
    PosX = (float)x;
    PosY = (float)y;
}

EControladorResult CCtrlFicha::Init() {
    SonidoFicha.Init(pSystem, "/actividades/fx/Ficha.ogg", -1, OrigenEnLog());
    return CCtrlImagenMov::Init();
}

// Every hop takes 0.5 s. The horizontal speed is taken from the integer position and the vertical
// one from the float position, as the hop has always been timed.
void CCtrlFicha::Mover(int x, int y) {
    SetImagen("saltando", true, true);
    DestinoX = x;
    DestinoY = y;
    // Twice the distance makes the hop cover it in 0.5 s: from x=100 to x=300, VelX is 400, and
    // 200 pixels at 400 per second take 0.5 s.
    VelX = (float)(2.0 * ((double)x - X));
    VelY = (float)(2.0 * ((double)y - PosY));
    Estado = SALTANDO;
}

bool CCtrlFicha::IndQuieto() const { return Estado == QUIETA && (IndFinAnimacion || IndOculta); }

// Past the target in the direction of motion on either axis; a hop of no length is there at once.
bool CCtrlFicha::HaLlegado() const {
    // A hop to the point it already stands on has zero speed and counts as arrived at once, so
    // Update snaps and lands on the next frame.
    if (VelX == 0 && VelY == 0) return true;
    // The first axis to pass its target ends the hop. It uses the integer X and Y, so a position
    // exactly on the target does not count yet.
    return (VelX < 0 && X < DestinoX) || (VelX > 0 && X > DestinoX) || (VelY < 0 && Y < DestinoY) ||
           (VelY > 0 && Y > DestinoY);
}

EControladorResult CCtrlFicha::Update() {
    // The overshoot was made by the base class's move in the previous frame. Snapping to the
    // target and zeroing speed and acceleration before that move runs again keeps the token on the
    // square's exact point.
    if (Estado == SALTANDO && HaLlegado()) {
        PosX = (float)DestinoX;
        X = DestinoX;
        PosY = (float)DestinoY;
        Y = DestinoY;
        VelX = VelY = 0;
        AcelX = AcelY = 0;
        Estado = QUIETA;
        SonidoFicha.Play(false);
    }
    return CCtrlImagenMov::Update();
}

// ---------------------------------------------------------------------------------------------
// The activity

CCtrlTrivial::CCtrlTrivial(const char* fichero, const char* seccion)
    : CCtrlActividad(fichero, seccion),
      CasillaAct(0),
      CasillaDestino(0),
      Estado(NUEVO_TURNO),
      pDado(nullptr),
      pFicha(nullptr),
      pMiniCajaTexto(nullptr),
      Tirada(0),
      Retardo(0) {}

CCtrlTrivial::~CCtrlTrivial() { CCtrlImagen::Release(); }

// Keys are read before pieces are made because the token is created at square 0's position. The
// missing-parts check comes after both, as it looks at the pieces and the squares.
EControladorResult CCtrlTrivial::Init() {
    CIniFile file;
    AbrirDefinicion(file);
    CargarSonido(SonidoAcierto, file, {"AudioAcierto"}, "/actividades/fx/acierto.ogg");
    CargarSonido(SonidoFallo, file, {"AudioFallo"}, "/actividades/fx/fallo.ogg");
    SonidoDado.Init(pSystem, "/actividades/fx/Dado.ogg", -1, OrigenEnLog());
    LeerClaves(file);
    CrearPiezas(file);
    AvisarFaltasCarrera(file);
    AvisarClavesAjenas(file, Nombre, {"Casilla*", "Pregunta*", "AudioAcierto", "AudioFallo"});
    if (Completa()) {
        const SColorCaja& c = COLOR_PREGUNTA;
        // The question box is only set up when the race is complete, since CajaPregunta and
        // MiniCaja may be null otherwise.
        CajaPregunta()->SetText(" ", c.R, c.G, c.B, 0, 0, 0);
        CajaPregunta()->SetAling(CENTRO, CENTRO);
        MiniCaja()->SetAling(CENTRO, CENTRO);
    }
    return CCtrlImagen::Init();
}

bool CCtrlTrivial::LeerCasilla(const char* nombre, const char* valor, int& n, int& x, int& y) {
    // For example, the key Casilla(3)=(120,45) gives n=3, x=120 and y=45.
    std::vector<SScanField> numero = ScanPattern(nombre ? nombre : "", "Casilla(%i");
    // Bounding n to 0..MAX_CASILLA keeps the resize in LeerClaves to at most 1000 squares.
    if (numero.empty() || numero[0].Value < 0 || numero[0].Value > MAX_CASILLA) return false;
    std::vector<SScanField> f = ScanPattern(valor ? valor : "", " ( %i , %i ) ");
    if (f.size() < 2) return false;
    n = numero[0].Value;
    x = f[0].Value;
    y = f[1].Value;
    return true;
}

bool CCtrlTrivial::LeerPregunta(const char* valor, SPregunta& pregunta) {
    std::vector<SScanField> f = ScanPattern(valor ? valor : "", PATRON_PREGUNTA);
    if (f.size() < 4) return false;
    pregunta = {f[0].Text, f[1].Text, f[2].Text, f[3].Text};
    return true;
}

// Squares and questions, in file order.
void CCtrlTrivial::LeerClaves(const CIniFile& file) {
    const CIniFile::CSeccion* s = file.FindSection(Nombre);
    if (!s) return;
    for (int i = 0; i < s->Idents.Count; i++) {
        const char* nombre = s->Idents[i].Nombre.c_str();
        const char* valor = s->Idents[i].Valor.c_str();
        if (StartsWithNoCase(nombre, "Casilla")) {
            int n, x, y;
            if (!LeerCasilla(nombre, valor, n, x, y)) continue;
            // Skipped numbers stay default: with only Casilla(0) and Casilla(3) there are 4
            // squares, and 1 and 2 sit at (0,0) undefined. A repeated number overwrites the
            // earlier one.
            if (n >= NumCasillas()) LstCasillas.resize((size_t)n + 1);
            LstCasillas[(size_t)n] = {x, y, true};
        } else if (StartsWithNoCase(nombre, "Pregunta")) {
            SPregunta p;
            if (LeerPregunta(valor, p)) LstPreguntas.push_back(p);
            AvisarComillas(nombre, valor, PATRON_PREGUNTA, 4);
        }
    }
}

// Die, token and answer box by their sections' "Ctrl"; a kind given twice keeps the last.
void CCtrlTrivial::CrearPiezas(CIniFile& file) {
    // Every section of the file is looked at, not only the activity's own; a section without a
    // known Ctrl is passed over.
    for (int i = 0; i < file.NumSections(); i++) {
        const char* seccion = file.SectionName(i);
        std::string ctrl = file.GetString(seccion, "Ctrl");
        if (EqualsNoCase(ctrl, "DADO")) {
            AvisarClavesAjenas(file, seccion, {});
            auto* dado = new CCtrlDado(&file, seccion);
            if (InsertarPieza(dado)) pDado = dado;
        } else if (EqualsNoCase(ctrl, "FICHA")) {
            AvisarClavesAjenas(file, seccion, {});
            const SCasilla& inicio = Casilla(0);
            auto* ficha = new CCtrlFicha(&file, seccion, inicio.X, inicio.Y);
            if (InsertarPieza(ficha)) pFicha = ficha;
        } else if (EqualsNoCase(ctrl, "CAJATEXTO")) {
            auto* caja = new CCtrlScumm(&file, seccion);
            if (InsertarPieza(caja)) pMiniCajaTexto = caja;
        }
    }
}

const CCtrlTrivial::SCasilla& CCtrlTrivial::Casilla(int n) const {
    // Any out-of-range number, negative ones included, gives the shared undefined square instead
    // of indexing the vector.
    return n >= 0 && n < NumCasillas() ? LstCasillas[(size_t)n] : SIN_CASILLA;
}

CCtrlDado* CCtrlTrivial::Dado() const { return PiezaViva(pDado) ? pDado : nullptr; }
CCtrlFicha* CCtrlTrivial::Ficha() const { return PiezaViva(pFicha) ? pFicha : nullptr; }
CCtrlScumm* CCtrlTrivial::MiniCaja() const { return PiezaViva(pMiniCajaTexto) ? pMiniCajaTexto : nullptr; }
CCajaTexto* CCtrlTrivial::CajaPregunta() { return RefCaja.Get(pLstControladores, "CAJA TEXTO"); }

// Everything the race needs: the chapter's box, the answer box, the die, the token and square 0.
bool CCtrlTrivial::Completa() {
    // Checked at the top of every Update and before handling a report, which is why the state
    // steps below use the pieces without null checks.
    return CajaPregunta() && MiniCaja() && Dado() && Ficha() && Casilla(0).Definida;
}

void CCtrlTrivial::AvisarFaltasCarrera(const CIniFile& file) {
    std::vector<std::string> faltas;
    if (!CajaPregunta()) faltas.push_back("no question box (the chapter has no text box CAJA TEXTO)");
    if (!MiniCaja()) faltas.push_back("no answer box (no section with Ctrl=CAJATEXTO)");
    if (!Dado()) faltas.push_back("no die (no section with Ctrl=DADO)");
    if (!Ficha()) faltas.push_back("no counter (no section with Ctrl=FICHA)");
    if (!Casilla(0).Definida) faltas.push_back("no square 0 (no key Casilla(0)=(x,y))");
    else if (NumCasillas() < 2) faltas.push_back("one square only (keys Casilla(0)=(x,y), Casilla(1)=(x,y), ...)");
    AvisarFaltas(faltas, "it ends at once with nothing to play", CtrlAjenos(file, {"DADO", "FICHA", "CAJATEXTO"}));
    // The question warning is only logged when the race is otherwise playable.
    if (!faltas.empty()) return;
    if (LstPreguntas.empty())
        AvisarFaltas({"no question (no key Pregunta=\"question\",\"right\",\"wrong\",\"wrong\")"},
                                     "each landing counts as a right answer and asks nothing");
    AvisarSinImagen(Dado(), "it shows no roll");
    AvisarSinImagen(Ficha(), "it cannot be seen");
}

void CCtrlTrivial::VaciarCajas() {
    const SColorCaja& c = COLOR_PREGUNTA;
    if (CCajaTexto* caja = CajaPregunta()) caja->SetText(" ", c.R, c.G, c.B, 0, 0, 0);
    if (CCtrlScumm* mini = MiniCaja()) mini->SetText(" ", c.R, c.G, c.B, 0, 0, 0);
}

EControladorResult CCtrlTrivial::Update() {
    if (Saltar()) return CTRL_ELIMINARME;
    // A piece or box gone missing ends the race rather than leave it stuck or blind.
    if (!Completa()) return CTRL_ELIMINARME;
    // While the pause counts down no step runs, but the pieces still update and animate.
    if (!EnPausa(Retardo)) {
        switch (Estado) {
            case NUEVO_TURNO:
                // The race ends at the start of a turn with the token on the last square. Only a
                // right answer leaves it there, as a wrong one sends it back. With 5 squares that
                // square is 4.
                if (CasillaAct >= NumCasillas() - 1) return CTRL_ELIMINARME;
                NuevoTurno();
                // Called at once so that a click already down in this frame rolls straight away.
                EsperaTirada();
                break;
            case ESPERA_TIRADA: EsperaTirada(); break;
            case AVANCE:
            case RETROCESO: Saltos(); break;
            case MUESTRA_CORRECTA: MostrarCorrecta(); break;
            default: break;  // the answer arrives through Mensajes
        }
    }
    return CCtrlImagen::Update();
}

void CCtrlTrivial::NuevoTurno() {
    // The die goes back to its "default" image and the roll sound loops until EsperaTirada stops
    // it.
    Dado()->SetImagen("default", false, true);
    VaciarCajas();
    Estado = ESPERA_TIRADA;
    SonidoDado.Play(true);
}

// A click anywhere rolls; a roll past the last square is cut short, the die still showing it.
void CCtrlTrivial::EsperaTirada() {
    // Without a click the state stays ESPERA_TIRADA and this runs again next frame.
    if (!pSystem || !pSystem->pInput || !pSystem->pInput->IndLeftDown) return;
    Tirada = EngineRandom(1, 6);
    Dado()->SetImagen(std::to_string(Tirada).c_str(), false, true);
    const int ultima = NumCasillas() - 1;
    // For example, at square 7 of 10 (last 9) a roll of 5 becomes Tirada 2 while the die still
    // shows 5. The cut Tirada is what MostrarCorrecta subtracts, so a wrong answer returns exactly
    // to square 7.
    if (CasillaAct + Tirada >= ultima) Tirada = ultima - CasillaAct;
    CasillaDestino = CasillaAct + Tirada;
    Estado = AVANCE;
    SonidoDado.Stop();
}

// One square per hop; the next hop waits until the token stands still.
void CCtrlTrivial::Saltos() {
    VaciarCajas();
    CCtrlFicha* ficha = Ficha();
    // IndQuieto also waits for the landing animation to finish, so the next hop never starts in
    // mid-jump.
    if (!ficha->IndQuieto()) return;
    // Arriving while moving forward asks a question; arriving on the way back only starts a new
    // turn.
    if (CasillaAct == CasillaDestino) {
        if (Estado == AVANCE)
            Preguntar();
        else
            Estado = NUEVO_TURNO;
        return;
    }
    // Steps one square toward the target in either direction. An undefined square between defined
    // ones sends the token to (0,0).
    CasillaAct += CasillaAct < CasillaDestino ? 1 : -1;
    const SCasilla& casilla = Casilla(CasillaAct);
    ficha->Mover(casilla.X, casilla.Y);
}

// A random question (any may come again); its three answers shuffled into the answer box, which
// reports the chosen line to this activity. Without questions the landing counts as a right
// answer that shows nothing.
void CCtrlTrivial::Preguntar() {
    // An empty right answer compared with an empty text counts as equal, so Responder takes the
    // right-answer path.
    if (LstPreguntas.empty()) {
        RespuestaCorrecta.clear();
        Estado = ESPERA_RESPUESTA;
        Responder(RespuestaCorrecta);
        return;
    }
    const SPregunta& p = LstPreguntas[(size_t)EngineRandom(0, (int)LstPreguntas.size() - 1)];
    CCajaTexto* caja = CajaPregunta();
    const SColorCaja& c = COLOR_PREGUNTA;
    caja->SetText(p.Pregunta.c_str(), c.R, c.G, c.B, 0, 0, 0);
    caja->SetColorText(c.R, c.G, c.B);
    caja->SetAling(CENTRO, CENTRO);
    // Kept before the shuffle because Responder compares the reported line against it without
    // regard to case.
    RespuestaCorrecta = p.Correcta;

    // Each of the three draws takes a random remaining answer and removes it, so any order of the
    // three can come out.
    std::vector<const std::string*> restantes = {&p.Correcta, &p.Incorrecta1, &p.Incorrecta2};
    CLst<CString> lineas(true);
    while (!restantes.empty()) {
        int r = EngineRandom(0, (int)restantes.size() - 1);
        lineas.Add(new CString(restantes[(size_t)r]->c_str()));
        restantes.erase(restantes.begin() + r);
    }
    CCtrlScumm* mini = MiniCaja();
    const SColorCaja& a = COLOR_RESPUESTAS;
    mini->SetText(lineas, a.R, a.G, a.B, 0, 0, 0);
    mini->SetAling(CENTRO, ARRIBA);
    mini->SetSeleccionable(c.R, c.G, c.B);
    mini->SetIndRepiteSeleccion(false);
    // Set before "Wait" is sent: Mensajes only takes the answer box's report while this state
    // holds.
    Estado = ESPERA_RESPUESTA;
    EnviarComando(mini, "Wait");
}

// After a wrong answer: the right one blinks green and the token goes back.
void CCtrlTrivial::MostrarCorrecta() {
    CCtrlScumm* mini = MiniCaja();
    const SColorCaja& c = COLOR_PREGUNTA;
    // This runs after the pause started by Responder and replaces the red wrong answer with the
    // right one.
    mini->SetText(RespuestaCorrecta.c_str(), c.R, c.G, c.B, 0, 0, 0);
    mini->SetAling(CENTRO, CENTRO);
    mini->SetParpadeoText(COLOR_ACIERTO.R, COLOR_ACIERTO.G, COLOR_ACIERTO.B, PARPADEO);
    CajaPregunta()->SetColorText(c.R, c.G, c.B);
    Estado = RETROCESO;
    // The target is the square where the turn started. For example, starting at 3 with Tirada 4
    // the token stands on 7 and hops back to 3, and Saltos then starts a new turn.
    CasillaDestino = CasillaAct - Tirada;
    Retardo = PAUSA_RESPUESTA;
}

intptr_t CCtrlTrivial::Mensajes(int code, intptr_t param, CControlador* sender) {
    // Other codes, other senders and reports while no answer is awaited are ignored, and 1 is
    // returned in every case.
    if (code != MSG_FINALIZADO || Estado != ESPERA_RESPUESTA || !sender || sender != MiniCaja()) return 1;
    if (!Completa()) return 1;
    Responder(ParamATexto(param));
    return 1;
}

void CCtrlTrivial::Responder(const std::string& texto) {
    const SColorCaja& c = COLOR_PREGUNTA;
    CajaPregunta()->SetColorText(c.R, c.G, c.B);
    CCtrlScumm* mini = MiniCaja();
    // On a right answer the box shows the stored right text in its own case rather than the
    // reported one.
    const bool acierto = EqualsNoCase(texto, RespuestaCorrecta.c_str());
    mini->SetText((acierto ? RespuestaCorrecta : texto).c_str(), c.R, c.G, c.B, 0, 0, 0);
    mini->SetAling(CENTRO, CENTRO);
    if (acierto) {
        mini->SetParpadeoText(COLOR_ACIERTO.R, COLOR_ACIERTO.G, COLOR_ACIERTO.B, PARPADEO);
        SonidoAcierto.Play(false);
        // After a right answer the token stays on its square and the next turn starts once the
        // pause ends.
        Estado = NUEVO_TURNO;
    } else {
        mini->SetParpadeoText(255, 0, 0, PARPADEO);
        SonidoFallo.Play(false);
        Estado = MUESTRA_CORRECTA;
    }
    Retardo = PAUSA_RESPUESTA;
}
