/*
 * Runs the helper: a figure that, when clicked or when an activity hints, picks a sentence from
 * the sentences section whose condition holds, applies its variable assignment and has it said by
 * a dialogue script of its own. CCtrlAyudante steps a show/hide state machine driven by script
 * commands (InicDialog, Talk, StopTalk, FinDialog), and it runs the hint test each frame while
 * hidden. CCtrlAyudantePersonaje, a character, only stops the player when clicked. Both share
 * CAyudante's cached lookups, its busy test and its click taking, which rely on pSysAyudante and
 * pLstAyudante being set first. While paused, the sentences are saved and the idle element answers
 * messages.
 */
#include "Ayudante.h"

#include "CLstControladores.h"
#include "CajaTexto.h"
#include "CtrlVivo.h"
#include "Expresion.h"
#include "IniFile.h"
#include "PatternScan.h"
#include "Random.h"
#include "Script.h"
#include "System.h"
#include "Token.h"

namespace {

// Only keys of this section that start with "Sentence" become sentences.
const char* const SECCION_FRASES = "HelperSentences";

// Every blank removed, as the sentences keep their parts.
CString SinBlancos(const std::string& texto) {
    CString s(texto);
    s.BorraEspacios();
    return s;
}

// One call of the form Objeto.Verbo(Argumentos), as a script token holds it.
SFunc* Llamada(const char* objeto, const char* verbo, const std::string& argumentos) {
    SFunc* f = new SFunc;
    f->Objeto = objeto;
    f->Verbo = verbo;
    f->Argumentos = argumentos;
    return f;
}

// Hands the script manager ("Dialogo", "new", argument), ("Dialogo", "Wait", ""): the helper's
// line is said by a dialogue of its own.
void EjecutarDialogo(CLstControladores* lst, const std::string& argumento) {
    // Without a controller list or an installed script hook nothing is said.
    if (!lst || !CLstControladores::MgrScriptsHooks.Ejecutar) return;
    CScript script;
    script.Name = "Helper";
    CToken* nuevo = new CToken();
    nuevo->Set(Llamada("Dialogo", "new", argumento));
    script.LstTokens.Add(nuevo);
    CToken* espera = new CToken();
    espera->Set(Llamada("Dialogo", "Wait", ""));
    script.LstTokens.Add(espera);
    CLstControladores::MgrScriptsHooks.Ejecutar(*lst, script);
}

// Cut to an integer; values of data far outside the screen are clamped first.
long long Entero(double v) {
    // The clamp keeps the cast to long long defined. For example, 1e20 gives 1e15, minus infinity
    // gives -1e15, and NaN fails both comparisons and gives 0.
    const double limite = 1e15;
    if (!(v > -limite)) return v != v ? 0 : (long long)-limite;
    return v < limite ? (long long)v : (long long)limite;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CBuscaCtrl

CControlador* CBuscaCtrl::Buscar(const CLstControladores* lst, const char* nombre) {
    if (!lst || !nombre || !*nombre) return nullptr;
    // The list is searched again only when the name changes or controllers have been created or
    // freed since the last search. Otherwise the cached pointer is reused, and it is checked still
    // alive on every call.
    if (Nombre != nombre || Creados != CControlador::NumCreados || EnMemoria != CControlador::NumEnMemoria) {
        Nombre = nombre;
        Creados = CControlador::NumCreados;
        EnMemoria = CControlador::NumEnMemoria;
        Ctrl = lst->BuscarCtrl(nombre);
    }
    return CtrlVivo(lst, Ctrl) ? Ctrl : nullptr;
}

// ---------------------------------------------------------------------------------------------
// CAyudante

CAyudante::CAyudante(CIniFile* file, const char* section) : Cursor("Talk") {
    if (!file || !section) return;
    // Random defaults to true and is evaluated as an expression, so any non-zero result picks
    // sentences at random.
    IndRandom = CExpresion::Evaluate(file->GetString(section, "Random", "true").c_str()) != 0;
    DefaultSentence = file->GetString(section, "DefaultSentence", "");
    Cursor = file->GetString(section, "Cursor", "Talk");
}

CControlador* CAyudante::Player() {
    return pLstAyudante ? BuscaPlayer.Buscar(pLstAyudante, pLstAyudante->NombrePlayer) : nullptr;
}

bool CAyudante::Ocupado(CControlador* yo) {
    CControlador* player = Player();
    // Busy when the player's control is off (its query answers 0) or the chapter's text box shows
    // text. The player equal to the caller is skipped so a helper character does not block itself.
    if (player && player != yo && yo->EnviarComando(player, "Get/ControlEnabled") == 0) return true;
    CCajaTexto* caja = CCajaTexto::De(BuscaCaja.Buscar(pLstAyudante, "CAJA TEXTO"));
    return caja && !caja->IsEmpty();
}

bool CAyudante::TomarClick() {
    SInputInfo* input = pSysAyudante ? pSysAyudante->pInput : nullptr;
    if (!input || !input->IndLeftDown) return false;
    // Clearing the flag takes the click, so anything reading the input after this frame's call
    // sees no click.
    input->IndLeftDown = false;
    return true;
}

void CAyudante::DetenerPlayer(CControlador* yo) {
    CControlador* player = Player();
    // Abort is only sent while the player has control.
    if (player && player != yo && yo->EnviarComando(player, "Get/ControlEnabled") != 0)
        yo->EnviarComando(player, "Abort");
}

bool CAyudante::Dentro(int x, int y, long long left, long long top, long long width, long long height) {
    // The rectangle is half-open: left 10 and width 5 take x from 10 to 14. The long long sides
    // keep left+width from overflowing.
    return left <= x && x < left + width && top <= y && y < top + height;
}

// ---------------------------------------------------------------------------------------------
// CCtrlAyudante: construction and sentences

CCtrlAyudante::CCtrlAyudante(CIniFile* file, const char* section)
    : CCtrlIdle(file, section), CAyudante(file, section), Frases(true), FrasesGuardadas(true) {
    // The character named here silences the helper while it talks or has no control.
    if (file && section) Personaje = file->GetString(section, "Personaje", "");
}

CCtrlAyudante::~CCtrlAyudante() = default;

void CCtrlAyudante::LeerFrases(const CIniFile& file) {
    // Reading again replaces every sentence held before.
    Frases.Clear();
    for (int i = 0;; i++) {
        const char* clave = file.IdentName(SECCION_FRASES, i);
        if (!clave) break;
        if (!StartsWithNoCase(clave, "Sentence")) continue;
        SFrase* frase = new SFrase();
        // "Sentence(3)" gives the id "3"; a key with no readable id gets "0".
        std::vector<SScanField> id = ScanPattern(clave, "Sentence(%[^)])");
        frase->Id = SinBlancos(ScanText(id, 0, "0"));
        std::string valor = file.GetString(SECCION_FRASES, clave, "");
        // One outer pair of parentheses is dropped and the rest splits at the first two commas.
        // For example, (hello,hint=1,x>2) gives text "hello", assignment "hint=1" and condition
        // "x>2"; a blank condition becomes "true".
        if (!valor.empty() && valor.front() == '(') valor.erase(0, 1);
        if (!valor.empty() && valor.back() == ')') valor.pop_back();
        std::vector<SScanField> partes = ScanPattern(valor, "%[^,],%[^,],%[^\n]");
        frase->Texto = SinBlancos(ScanText(partes, 0));
        frase->Asignacion = SinBlancos(ScanText(partes, 1));
        frase->Condicion = SinBlancos(ScanText(partes, 2, "true"));
        if (frase->Condicion.IsEmpty()) frase->Condicion = "true";
        Frases.Add(frase);
    }
}

// "%group:number" (blanks allowed around the parts) is a group dialogue as soon as the number is
// read: the closing "%" and whatever follows the number are not looked at. Anything else is a line.
std::string CCtrlAyudante::ArgumentoDialogo(const char* texto) {
    const char* t = texto ? texto : "";
    size_t pos = 0;
    auto blancos = [&] {
        while (t[pos] && IsSpace(t[pos])) pos++;
    };
    bool grupo = false;
    std::string nombre;
    long long numero = 0;
    // For example, "% grupo:7%" gives "grupo,7", while "Hola", "%:7" or "%grupo:" with no number
    // gives "Talk(Helper,...)" around the whole text.
    if (t[pos] == '%') {
        pos++;
        blancos();
        size_t inicio = pos;
        while (t[pos] && t[pos] != ':') pos++;
        nombre.assign(t + inicio, pos - inicio);
        if (!nombre.empty() && t[pos] == ':') {
            pos++;
            grupo = ScanInt(t, pos, numero);
        }
    }
    if (grupo) return nombre + "," + std::to_string(numero);
    return std::string("Talk(Helper,") + t + ")";
}

// ---------------------------------------------------------------------------------------------
// One frame

EControladorResult CCtrlAyudante::Update() {
    // Refreshed every frame so the shared CAyudante calls below work with this frame's system and
    // list.
    pSysAyudante = pSystem;
    pLstAyudante = pLstControladores;
    // Outside activities the helper's lines never show in its own text zone.
    if (!IndPausa && !Text.IsEmpty()) CCtrlImagen::SetText("");
    // PasoEstado always runs first. A hint forced by a message alone is dropped after this frame,
    // but an activity's hint, which also sets IndForzadoEspera, lasts until the hint test next
    // runs.
    if (PasoEstado() || !IndForzadoEspera) IndForzado = IndForzadoEspera = false;
    return CCtrlIdle::Update();
}

void CCtrlAyudante::Mostrar(const char* imagen) { SetImagen(imagen, false, true); }

// True when the hint test ran in this frame.
bool CCtrlAyudante::PasoEstado() {
    switch (EstadoAyudante) {
        case SALIENDO:
            if (IndFinAnimacion) {
                // Image "1" while talking and "0" while silent.
                Mostrar(IndHablando ? "1" : "0");
                EstadoAyudante = VISIBLE;
            }
            break;
        case DESAPARECIENDO:
            if (IndFinAnimacion) {
                Mostrar("default");
                EstadoAyudante = OCULTO;
            }
            break;
        case OCULTO:
            // A text received while paused brings the helper into view.
            if (!Text.IsEmpty()) {
                if (IndFinAnimacion) {
                    Mostrar(IndHablando ? "1" : "0");
                    EstadoAyudante = VISIBLE;
                }
            } else {
                PruebaAyuda();
                return true;
            }
            break;
        default: break;
    }
    return false;
}

// The "Personaje" character is talking or has no control, or the helper is not visible.
bool CCtrlAyudante::Silenciado() {
    // The helper never queries itself when it is also the named character.
    if (CControlador* personaje = BuscaPersonaje.Buscar(pLstControladores, Personaje)) {
        if (personaje != this && (EnviarComando(personaje, "Get/EstaHablando") != 0 ||
                                  EnviarComando(personaje, "Get/ControlEnabled") == 0))
            return true;
    }
    return !EsVisible();
}

void CCtrlAyudante::PruebaAyuda() {
    // CuentaEspera falls by one for each hint test and is reset to ESPERA_CLICK after each
    // sentence. Until it reaches 0, a click only shows the talk cursor.
    if (CuentaEspera > 0) CuentaEspera--;
    // While paused the player and the text box do not count as busy.
    if (!IndPausa && Ocupado(this)) return;
    if (Silenciado()) return;
    // A forced hint skips the mouse position, the click and the wait count.
    if (!IndForzado) {
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        if (!Dentro(mx, my, X, Y, Ancho, Alto)) return;
        const bool click = pSystem && pSystem->pInput && pSystem->pInput->IndLeftDown;
        if (CuentaEspera != 0 || !click) {
            SetCursor(Cursor);
            return;
        }
    }
    // Also taken when forced, so a click down at that moment does not reach anything else.
    TomarClick();
    const SFrase* frase = Elegir();
    // With no valid sentence, DefaultSentence is said and no variable is set.
    if (frase) Asignar(frase->Asignacion);
    Decir(frase ? frase->Texto : DefaultSentence);
    CuentaEspera = ESPERA_CLICK;
    // The player is only stopped when not paused.
    if (!IndPausa) DetenerPlayer(this);
}

// A valid sentence: a random one or the first, by the "Random" key; none when none is valid.
const CCtrlAyudante::SFrase* CCtrlAyudante::Elegir() {
    std::vector<const SFrase*> validas;
    for (int i = 0; i < Frases.Count; i++)
        if (CExpresion::Evaluate(Frases[i].Condicion) != 0) validas.push_back(&Frases[i]);
    if (validas.empty()) return nullptr;
    // With Random off, the first valid sentence in file order always wins.
    if (!IndRandom) return validas.front();
    return validas[(size_t)EngineRandom(0, (int)validas.size() - 1)];
}

void CCtrlAyudante::Asignar(const CString& asignacion) {
    // "hint = 2" loses its blanks and sets the variable hint to 2; anything that is not
    // name=integer is ignored.
    std::vector<SScanField> partes = ScanPattern(SinBlancos(asignacion.str()).str(), "%[^=]=%i");
    if (partes.size() == 2 && pLstControladores)
        pLstControladores->LstVariables.Set(partes[0].Text.c_str(), partes[1].Value);
}

void CCtrlAyudante::Decir(const CString& texto) { EjecutarDialogo(pLstControladores, ArgumentoDialogo(texto)); }

// ---------------------------------------------------------------------------------------------
// Messages

intptr_t CCtrlAyudante::Mensajes(int code, intptr_t param, CControlador* sender) {
    if (code == MSG_COMANDO) {
        const char* texto = ParamATexto(param);
        // The line a text box shows comes in every frame: outside activities it is not taken, and
        // the same text again is not read again.
        if (TextoDeComandoTexto(texto) && (!IndPausa || TieneTextoDeComando(texto))) return 1;
        return Comando(SplitCommand(texto), param, sender);
    }
    if (code == MSG_PISTA_DE_ACTIVIDAD) {
        // Both flags are set so the request outlives this frame until the hint test runs.
        IndForzado = IndForzadoEspera = true;
        return 1;
    }
    // Other codes are answered by the idle element only while paused; otherwise they get 0.
    return IndPausa ? CCtrlIdle::Mensajes(code, param, sender) : 0;
}

intptr_t CCtrlAyudante::Comando(const SCommand& cmd, intptr_t param, CControlador* sender) {
    // A helper still disappearing counts as hidden, so InicDialog or Talk during the fade brings
    // it out again.
    const bool oculto = EstadoAyudante == OCULTO || EstadoAyudante == DESAPARECIENDO;
    if (cmd.Is("InicDialog")) {
        IndDialogo = true;
        if (oculto) {
            EstadoAyudante = SALIENDO;
            Mostrar("Sale");
        }
        return 1;
    }
    if (cmd.Is("FinDialog")) {
        IndDialogo = false;
        if (!oculto) {
            EstadoAyudante = DESAPARECIENDO;
            Mostrar("Desaparece");
        }
        return 1;
    }
    if (cmd.Is("Talk") && cmd.Args.empty()) {
        IndHablando = true;
        if (EstadoAyudante == VISIBLE) {
            Mostrar("1");
        } else if (oculto) {
            EstadoAyudante = SALIENDO;
            Mostrar("Sale");
        }
        return 1;
    }
    if (cmd.Is("Talk")) {
        for (int i = 0; i < Frases.Count; i++) {
            // The first sentence whose id matches without regard to case is said; an unknown id
            // does nothing. Its text is wrapped straight as a line, not passed through
            // ArgumentoDialogo.
            if (!EqualsNoCase(cmd.Args, Frases[i].Id)) continue;
            const CString texto = Frases[i].Texto;
            Asignar(Frases[i].Asignacion);
            EjecutarDialogo(pLstControladores, "Talk(Helper," + texto.str() + ")");
            break;
        }
        return 1;
    }
    if (cmd.Is("StopTalk")) {
        IndHablando = false;
        // Inside a dialogue the helper stays visible and silent; outside one it goes away.
        if (IndDialogo) {
            Mostrar("0");
        } else {
            Mostrar("Desaparece");
            EstadoAyudante = DESAPARECIENDO;
        }
        return 1;
    }
    if (cmd.Is("PauseEngine")) {
        // These commands fall through to the final reply below.
        Pausar(CExpresion::Evaluate(cmd.Args.c_str()) != 0);
    } else if (cmd.Is("ForzarAyuda")) {
        IndForzado = true;
    } else if (cmd.Is("LeeFrasesDeAyuda")) {
        // The sender holds the file open while this message is handled.
        std::vector<SScanField> handle = ScanPattern(cmd.Args, "%i");
        // The argument is read as an integer handle; one that gives no file reads nothing.
        if (const CIniFile* file = handle.empty() ? nullptr : CIniFile::FromHandle(handle[0].Value)) LeerFrases(*file);
    }
    // While paused the idle element answers (its texts, its text zone). Otherwise a query gets 0:
    // the text box then draws the helper's lines itself. Any other command gets 1, as a script
    // would wait for ever on a 0 that nothing reports.
    if (IndPausa) return CCtrlIdle::Mensajes(MSG_COMANDO, param, sender);
    return cmd.Is("Get") ? 0 : 1;
}

void CCtrlAyudante::Pausar(bool pausa) {
    // Only a change of state saves or restores, so sentences read while paused last only until the
    // pause ends, and repeated calls do not overwrite the saved copy.
    if (pausa && !IndPausa) FrasesGuardadas = Frases;
    if (!pausa && IndPausa) Frases = FrasesGuardadas;
    IndPausa = pausa;
    if (!pausa) CCtrlImagen::SetText("");
}

// ---------------------------------------------------------------------------------------------
// CCtrlAyudantePersonaje

CCtrlAyudantePersonaje::CCtrlAyudantePersonaje(CIniFile* file, const char* section)
    : CCtrlPersonaje(file, section), CAyudante(file, section) {}

CCtrlAyudantePersonaje::~CCtrlAyudantePersonaje() = default;

EControladorResult CCtrlAyudantePersonaje::Init() {
    // Set once at Init, whereas CCtrlAyudante sets them every frame.
    pSysAyudante = pSystem;
    pLstAyudante = pLstControladores;
    return CCtrlPersonaje::Init();
}

EControladorResult CCtrlAyudantePersonaje::Update() {
    PruebaClick();
    return CCtrlPersonaje::Update();
}

void CCtrlAyudantePersonaje::Area(long long& left, long long& top, long long& width, long long& height) const {
    const double escala = Scale;
    // For example, with Scale 100, X 500, Y 50, Ancho 200 and Alto 500 the area is left 560, top
    // 180, width 80 and height 200.
    left = Entero(X + (Ancho / 2 - 40) * escala * 0.01);
    top = Entero(Y + 1.3 * escala);
    width = Entero(0.8 * escala);
    height = Entero((Alto - 300.0) * escala * 0.01);
}

void CCtrlAyudantePersonaje::PruebaClick() {
    // Nothing happens while the player or the text box is busy, or while the character is not
    // visible.
    if (Ocupado(this) || !EsVisible()) return;
    long long left, top, width, height;
    Area(left, top, width, height);
    int mx = 0, my = 0;
    SDL_GetMouseState(&mx, &my);
    if (!Dentro(mx, my, left, top, width, height)) return;
    // Hovering shows the talk cursor; a click is taken and only stops the player, and no sentence
    // is said here.
    if (!TomarClick()) {
        SetCursor(Cursor);
        return;
    }
    DetenerPlayer(this);
}
