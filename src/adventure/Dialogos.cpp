/*
 * Runs one conversation through the shared text box as a per-frame state machine. The constructor
 * either reloads the static redirection table or parses its argument into a single line or a
 * group, then sets the first state. Update dispatches on Estado: a single line is offered and
 * awaited in ESPERA_LINEA, and a group finds its two speakers and loops through SIGUIENTE_TURNO
 * and ESPERA_TURNO. The box reports the chosen line as MSG_FINALIZADO, which applies the line's
 * catalogue effects and passes the turn. Once Estado is FIN, Terminar tells the speakers and the
 * waiter, gives the box back and asks to be removed.
 */
#include "Dialogos.h"

#include <cstdio>
#include <memory>

#include "CLstControladores.h"
#include "CajaTexto.h"
#include "CtrlVivo.h"
#include "Expresion.h"
#include "IniFile.h"
#include "Log.h"
#include "PatternScan.h"

// Shared by every dialogue; each CargarTabla call empties and refills it.
CLst<CCtrlDialogo::CElemEscenas> CCtrlDialogo::LstDlg(true);

namespace {

const char* const SECCION_DIALOGOS = "DIALOGOS";
// A turn whose level keeps climbing back is ended after this many passes (data cannot loop it).
const int MAX_PASOS_TURNO = 16;

// At least two digits with a leading zero: 7 gives "07", while 123 stays "123" because the width
// is only a minimum.
std::string DosCifras(int numero) {
    char buffer[16];
    snprintf(buffer, sizeof buffer, "%02i", numero);
    return buffer;
}

// Case-insensitive order of line texts, for lines.sort.
int CompararSinCaso(const CString* const* a, const CString* const* b) {
    return strcasecmp((*a)->c_str(), (*b)->c_str());
}

// "name : number" as the table's keys and values hold it.
bool LeerFila(const char* texto, std::string& nombre, int& numero, const char* patron) {
    std::vector<SScanField> campos = ScanPattern(texto ? texto : "", patron);
    // A null text is scanned as empty; a row missing its name or its number is rejected.
    if (campos.size() < 2) return false;
    nombre = campos[0].Text;
    numero = campos[1].Value;
    return true;
}

// The tail of a chosen code "%group_actor_tail%" read as a decimal number; 0 when it does not fit.
int ColaDeCodigo(const std::string& texto) {
    // Worked example: "%GRP_ABC_0312%" finds '_' at 4 and 8 and '%' at 13, so "0312" gives 312. An
    // empty group, actor or tail gives 0.
    if (texto.size() < 2 || texto[0] != '%') return 0;
    size_t grupo = texto.find('_', 1);
    if (grupo == std::string::npos || grupo == 1) return 0;
    size_t actor = texto.find('_', grupo + 1);
    if (actor == std::string::npos || actor == grupo + 1) return 0;
    size_t fin = texto.find('%', actor + 1);
    if (fin == std::string::npos || fin == actor + 1) return 0;
    return (int)strtol(texto.substr(actor + 1, fin - actor - 1).c_str(), nullptr, 10);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction

CCtrlDialogo::CCtrlDialogo(const CString& verbo, const CString& argumento, const SOrigenLog& origen)
    : CControlador("Dialogo", nullptr), Historia(true) {
    // Copied into the member now, so the log can still name the script line after that script is
    // gone.
    origen.Escribir(Origen, (int)sizeof Origen);
    if (EqualsNoCase(verbo.str(), "SetTbl"))
        CargarTabla(argumento);
    else
        Construir(argumento);
}

void CCtrlDialogo::Construir(const CString& argumento) {
    // Matches "word ( contents"; for "Talk(Bob,hi)" it gives "Talk" and "Bob,hi".
    std::vector<SScanField> forma = ScanPattern(argumento.str(), "%[^ (] ( %[^)]");
    if (forma.size() == 2) {
        const std::string& palabra = forma[0].Text;
        if (EqualsNoCase(palabra, "Talk")) {
            std::vector<SScanField> partes = ScanPattern(forma[1].Text, "%[^,],%[^]]");
            Actor = ScanText(partes, 0);
            Linea = ScanText(partes, 1);
            Estado = DECIR_LINEA;
        } else if (EqualsNoCase(palabra, "Speak")) {
            // If no number can be read, NumDialogo keeps its value of -1.
            NumDialogo = ScanNumber(ScanPattern(forma[1].Text, " %i "), 0, NumDialogo);
            Estado = INICIAR_GRUPO;
        } else {
            Estado = FIN;
        }
        return;
    }
    // The "group,number" form; GrupoConstruido keeps the group exactly as written, for the resume
    // variable.
    std::vector<SScanField> grupo = ScanPattern(argumento.str(), "%[^,],%i");
    if (grupo.size() < 2) {
        Estado = FIN;
        return;
    }
    Grupo = grupo[0].Text;
    GrupoConstruido = grupo[0].Text;
    NumDialogo = grupo[1].Value;
    Estado = INICIAR_GRUPO;
}

void CCtrlDialogo::CargarTabla(const char* fichero) {
    // A null or empty file name only empties the table.
    if (!fichero || !*fichero) {
        LstDlg.Clear();
        return;
    }
    CIniFile tabla(fichero, TIPO_RECURSO);
    CargarTabla(tabla);
}

void CCtrlDialogo::CargarTabla(const CIniFile& tabla) {
    // Each key "nameA : numA" pairs with a value "nameB : numB". Groups are matched without case,
    // and a repeated number within a group keeps its first row. Rows that fail to parse are
    // skipped.
    LstDlg.Clear();
    for (int i = 0;; i++) {
        const char* clave = tabla.IdentName(SECCION_DIALOGOS, i);
        if (!clave) break;
        std::string nombreA, nombreB;
        int numA = 0, numB = 0;
        if (!LeerFila(clave, nombreA, numA, "%[^:] : %i ") ||
            !LeerFila(tabla.FindValue(SECCION_DIALOGOS, clave), nombreB, numB, "%[^:] : %i"))
            continue;
        CElemEscenas* escena = nullptr;
        for (int k = 0; k < LstDlg.Count && !escena; k++)
            if (EqualsNoCase(nombreA, LstDlg[k].Grupo)) escena = &LstDlg[k];
        if (!escena) {
            escena = new CElemEscenas();
            escena->Grupo = nombreA;
            LstDlg.Add(escena);
        }
        bool existe = false;
        for (int k = 0; k < escena->Dlgs.Count && !existe; k++) existe = escena->Dlgs[k].Numero == numA;
        if (!existe) escena->Dlgs.Add(new CElemDlgs{numA, CString(nombreB), numB});
    }
}

int CCtrlDialogo::Release() {
    // The box forgets this controller as its waiter, so it never reports to a released controller.
    if (CCajaTexto* caja = Caja()) caja->OlvidarEspera(this);
    return CControlador::Release();
}

// ---------------------------------------------------------------------------------------------
// Speakers and the box

CCajaTexto* CCtrlDialogo::Caja() const { return CCajaTexto::Buscar(pLstControladores); }

// The controller that plays an actor: the actor table, else the name itself; idle elements are
// also looked for as "IDLE_" and the name.
CControlador* CCtrlDialogo::ControlDe(const CString& actor, bool conIdle) const {
    if (!pLstControladores || actor.IsEmpty()) return nullptr;
    CControlador* ctrl = pLstControladores->BuscarCtrl(pLstControladores->BuscarControlDeActor(actor));
    if (ctrl || !conIdle) return ctrl;
    std::string idle = "IDLE_" + actor.str();
    return pLstControladores->BuscarCtrl(pLstControladores->BuscarControlDeActor(idle.c_str()));
}

void CCtrlDialogo::Avisar(const CString& actor, const char* comando, bool conIdle) {
    CControlador* ctrl = ControlDe(actor, conIdle);
    // A dialogue never sends a command to itself.
    if (ctrl && ctrl != this) EnviarComando(ctrl, comando);
}

// Puts the lines in the box and waits on it. The box is saved only the first time it is taken,
// so the end of the dialogue gives it back exactly as it was before. False without a box.
bool CCtrlDialogo::Ofrecer(CLst<CString>& lineas, int r, int g, int b) {
    CCajaTexto* caja = Caja();
    // The box must also be a controller, because the "Wait" command is sent to it as one.
    CControlador* ctrl = dynamic_cast<CControlador*>(caja);
    if (!caja || !ctrl) return false;
    // Taking the box again on later turns must not overwrite the copy saved before the dialogue
    // began.
    if (!IndCajaGuardada) {
        caja->Save();
        IndCajaGuardada = true;
    }
    caja->SetFont(nullptr, -1);
    caja->Propietario() = Nombre;
    caja->SetText(lineas, r, g, b, 0, 0, 0);
    caja->SetSeleccionable(255, 228, 0);
    // This command makes the box report the chosen line back here through Mensajes.
    EnviarComando(ctrl, "Wait");
    return true;
}

// ---------------------------------------------------------------------------------------------
// One frame

EControladorResult CCtrlDialogo::Update() {
    switch (Estado) {
        case DECIR_LINEA: DecirLinea(); break;
        case INICIAR_GRUPO: IniciarGrupo(); break;
        case SIGUIENTE_TURNO: SiguienteTurno(); break;
        default: break;
    }
    return Estado == FIN ? Terminar() : CTRL_CONTINUAR;
}

void CCtrlDialogo::DecirLinea() {
    // The aliases Player and Helper, in any case, become the list's player and helper names.
    if (pLstControladores && EqualsNoCase(Actor.str(), "Player")) Actor = pLstControladores->NombrePlayer;
    else if (pLstControladores && EqualsNoCase(Actor.str(), "Helper")) Actor = pLstControladores->NombreAyudante;
    Hablante1 = Actor;
    Avisar(Hablante1, "InicDialog", false);
    CLst<CString> lineas(true);
    if (!Linea.IsEmpty()) lineas.Add(new CString(Linea));
    const std::string linea = Linea.str();
    // The catalogue lookup only produces a warning; the line is offered either way.
    if (linea.size() >= 2 && linea.front() == '%' && linea.back() == '%' && pLstControladores &&
        !pLstControladores->MgrLocuciones.BuscarCodigo(linea.substr(1, linea.size() - 2), 0))
        Log(LOG_WARNING, "%sdialogue line %s: no voice-line catalogue of the chapter holds that code", Origen,
            linea.c_str());
    // Without a box, or with nothing to say, nothing would ever report: the dialogue ends.
    Estado = lineas.Count > 0 && Ofrecer(lineas, 255, 228, 0) ? ESPERA_LINEA : FIN;
}

void CCtrlDialogo::IniciarGrupo() {
    if (!pLstControladores) {
        Estado = FIN;
        return;
    }
    CLstVariables& variables = pLstControladores->LstVariables;
    // Example: group "Bar" with number 3 gives "Dlg_Bar_3", with no padding. LineaElegida stores a
    // line's SiguienteVez under this name.
    const std::string reanudar = "Dlg_" + GrupoConstruido + "_" + std::to_string(NumDialogo);
    if (variables.Is(reanudar.c_str())) {
        // Said before: only the line stored for next time.
        Linea = "%" + variables.GetString(reanudar.c_str()).str() + "%";
        // The speakers are cleared so that Terminar tells no one; the stored line runs this frame
        // as a single line.
        Hablante1 = Hablante2 = "";
        Actor = "xxx";
        Estado = DECIR_LINEA;
        DecirLinea();
        return;
    }
    if (Grupo.IsEmpty()) Grupo = pLstControladores->NombreEscena;
    BuscarHablantes();
    if (Hablante1.IsEmpty() && Hablante2.IsEmpty())
        Log(LOG_WARNING, "%sdialogue %s number %d: no voice-line catalogue of the chapter holds a line of it", Origen,
            Grupo.c_str(), NumDialogo);
    // Speaker 2 opens at level 0 with its "00" line.
    HablanteAct = 2;
    Nivel = 0;
    Estado = SIGUIENTE_TURNO;
    if (!Hablante1.IsEmpty()) Avisar(Hablante1, "InicDialog", true);
    if (!Hablante2.IsEmpty()) Avisar(Hablante2, "InicDialog", true);
}

std::string CCtrlDialogo::Prefijo(const CString& hablante) const {
    return Grupo.str() + "_" + hablante.str() + "_" + DosCifras(NumDialogo);
}

// The two actor codes of the dialogue, the player's actor first.
void CCtrlDialogo::BuscarHablantes() {
    const std::string grupo = Grupo.str() + "_";
    std::unique_ptr<CLst<CString>> codigos(
        pLstControladores->MgrLocuciones.GetCoincidencias((grupo + "???_" + DosCifras(NumDialogo) + "??").c_str(), 0));
    CControlador* player = pLstControladores->BuscarCtrl(pLstControladores->NombrePlayer);
    for (int i = 0; i < codigos->Count; i++) {
        // The actor part: up to three characters after "group_", as far as a blank.
        const char* resto = (*codigos)[i].c_str() + grupo.size();
        size_t largo = 0;
        while (largo < 3 && resto[largo] && !IsSpace(resto[largo])) largo++;
        CString actor = std::string(resto, largo);
        if (largo == 3 && actor != Hablante1 && actor != Hablante2) {
            if (Hablante1.IsEmpty()) Hablante1 = actor;
            else Hablante2 = actor;
        }
        // Checked after each code: when speaker 2 is played by the player's controller, the two
        // speakers swap so the player comes first.
        CControlador* ctrl2 = ControlDe(Hablante2, false);
        if (ctrl2 && player && ctrl2 == player) {
            CString primero = Hablante1;
            Hablante1 = Hablante2;
            Hablante2 = primero;
        }
    }
}

std::string CCtrlDialogo::Patron() const {
    const CString& hablante = HablanteAct == 1 ? Hablante1 : Hablante2;
    const std::string prefijo = Prefijo(hablante);
    if (!pLstControladores->MgrLocuciones.AceptaRamas) return prefijo + "??";
    const std::string d1 = std::to_string(Elegidos[1]);
    if (Nivel == 0) return prefijo + "00";
    // Worked example: if speaker 1 picked code tail 30 at level 1, Elegidos[1] is 3, and speaker 2
    // answers with prefix + "30".
    if (Nivel == 1) return HablanteAct == 1 ? prefijo + "?0" : prefijo + d1 + "0";
    return HablanteAct == 1 ? prefijo + d1 + "?" : prefijo + d1 + std::to_string(Elegidos[2]);
}

void CCtrlDialogo::SiguienteTurno() {
    for (int paso = 0; Estado == SIGUIENTE_TURNO; paso++) {
        // Passes stop once a pass sets ESPERA_TURNO; a pass returning false, or the pass limit,
        // turns SIGUIENTE_TURNO into FIN.
        if (paso >= MAX_PASOS_TURNO || !PasoDeTurno()) Estado = Estado == SIGUIENTE_TURNO ? FIN : Estado;
    }
}

// One pass of a turn: offers the speaker's lines, or climbs one level. False ends the dialogue.
bool CCtrlDialogo::PasoDeTurno() {
    CMgrLocuciones& catalogo = pLstControladores->MgrLocuciones;
    // With no opening line for speaker 2, speaker 1 starts straight at level 1.
    if (Nivel == 0 && HablanteAct == 2) {
        std::unique_ptr<CLst<CString>> apertura(catalogo.GetCoincidencias((Prefijo(Hablante2) + "00").c_str(), 0));
        if (apertura->Count == 0) {
            HablanteAct = 1;
            Nivel = 1;
        }
    }
    // Levels deeper than 2 repeat level 2 with the branch digit already chosen.
    if (Nivel >= 3) Nivel = 2;
    std::unique_ptr<CLst<CString>> codigos(catalogo.GetCoincidencias(Patron().c_str(), 0));
    if (codigos->Count == 0) return false;

    CLst<CString> lineas(true);
    for (int i = 0; i < codigos->Count; i++) {
        const CString& codigo = (*codigos)[i];
        // At level 2, the speaker's pattern "d1?" also matches the level-1 option "d10", which
        // must not be offered again.
        if (Nivel == 2 && catalogo.AceptaRamas && codigo.Length() > 0 && codigo.c_str()[codigo.Length() - 1] == '0')
            continue;
        CString linea = "%" + codigo.str() + "%";
        // Lines chosen before are left out, so each level eventually runs dry.
        if (!EnHistoria(linea)) lineas.Add(new CString(linea));
    }
    if (!catalogo.AceptaRamas && lineas.Count > 1) {
        lineas.sort(CompararSinCaso);
        while (lineas.Count > 1) lineas.Delete(lineas.Count - 1);
    }
    if (lineas.Count == 0) {
        // Nothing left here: the dialogue climbs one level, and reaching level 0 ends it.
        Nivel--;
        return Nivel > 0;
    }
    if (!Ofrecer(lineas, 228, 228, 228)) return false;
    Estado = ESPERA_TURNO;
    return true;
}

bool CCtrlDialogo::EnHistoria(const CString& linea) const {
    for (int i = 0; i < Historia.Count; i++)
        if (Historia[i] == linea) return true;
    return false;
}

EControladorResult CCtrlDialogo::Terminar() {
    if (!Hablante1.IsEmpty()) Avisar(Hablante1, "FinDialog", true);
    if (!Hablante2.IsEmpty()) Avisar(Hablante2, "FinDialog", true);
    // The waiter pointer is cleared before the waiter is told, and told only if it is still in the
    // list.
    CControlador* espera = pEspera;
    pEspera = nullptr;
    if (CtrlVivo(pLstControladores, espera)) espera->Mensajes(MSG_FINALIZADO, TextoAParam(""), this);
    CCajaTexto* caja = Caja();
    if (caja) caja->OlvidarEspera(this);
    // The box is restored only if this dialogue saved it.
    if (caja && IndCajaGuardada) caja->ReLoad();
    IndCajaGuardada = false;
    return CTRL_ELIMINARME;
}

// ---------------------------------------------------------------------------------------------
// Messages

intptr_t CCtrlDialogo::Mensajes(int code, intptr_t param, CControlador* sender) {
    if (code == MSG_COMANDO) {
        if (!SplitCommand(ParamATexto(param)).Is("Wait")) return 1;
        pEspera = sender;  // a former waiter is replaced without being told
        return 0;
    }
    // Reports that arrive outside the two waiting states are ignored.
    if (code == MSG_FINALIZADO && (Estado == ESPERA_LINEA || Estado == ESPERA_TURNO))
        LineaElegida(ParamATexto(param));  // copied before the box is emptied
    return 1;
}

void CCtrlDialogo::LineaElegida(const std::string& texto) {
    // The box is emptied first. A single line always ends the dialogue; a turn continues unless
    // the chosen line ends it.
    if (CCajaTexto* caja = Caja()) caja->SetText("", 255, 228, 0, 0, 0, 0);
    Estado = Estado == ESPERA_LINEA ? FIN : SIGUIENTE_TURNO;
    if (!pLstControladores) return;
    if (texto.size() >= 2 && texto.front() == '%' && texto.back() == '%') {
        CMgrLocuciones& catalogo = pLstControladores->MgrLocuciones;
        const ElemLocucion* elem = catalogo.BuscarCodigo(texto.substr(1, texto.size() - 2), 0);
        // A nonzero IndFinal expression on the chosen line ends the dialogue.
        if (elem && CExpresion::Evaluate(elem->IndFinal) != 0) Estado = FIN;
        CString sentencia = elem ? elem->Sentencia : CString();
        sentencia.BorraEspacios();
        // With spaces removed, a statement such as "Key=1" sets only a variable that already
        // exists.
        std::vector<SScanField> asignacion = ScanPattern(sentencia.str(), "%[^=]=%s");
        CLstVariables& variables = pLstControladores->LstVariables;
        if (asignacion.size() == 2 && variables.Is(asignacion[0].Text.c_str()))
            variables.Set(asignacion[0].Text.c_str(), asignacion[1].Text.c_str());
        CString siguiente = elem ? elem->SiguienteVez : CString();
        siguiente.BorraEspacios();
        // The line to say next time this dialogue is asked for, read back by IniciarGrupo.
        if (!siguiente.IsEmpty() && !Grupo.IsEmpty() && NumDialogo >= 0)
            variables.Set(("Dlg_" + Grupo.str() + "_" + std::to_string(NumDialogo)).c_str(), siguiente.c_str());
    }
    // Only a continuing turn records the choice, since history and digits matter only for later
    // turns.
    if (Estado == SIGUIENTE_TURNO) Anotar(texto);
}

// The chosen line joins the history, its digit is kept for the level, and the turn passes.
void CCtrlDialogo::Anotar(const std::string& texto) {
    Historia.Add(new CString(texto));
    const int v = ColaDeCodigo(texto);
    // Worked example: a tail of 312 stores 1 at level 1 (the tens digit) and 2 at levels 0 and 2
    // (the units digit).
    if (Nivel >= 0 && Nivel < 3) Elegidos[Nivel] = Nivel == 1 ? v / 10 % 10 : v % 10;
    // Speaker 1's choice is answered by speaker 2 at the same level; after speaker 2's answer, the
    // dialogue goes one level down.
    if (HablanteAct == 1) {
        HablanteAct = 2;
    } else {
        HablanteAct = 1;
        Nivel++;
    }
}
