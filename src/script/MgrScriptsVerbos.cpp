// The script manager's built-in verbs: the calls it carries out itself instead of sending them to
// a controller.
#include "MgrScripts.h"

#include "CLstControladores.h"
#include "CtrlDelay.h"
#include "CtrlFade.h"
#include "PatternScan.h"

// In the order in which a call's object is compared.
const char* const CCtrlMgrScripts::ObjetosIntegrados[] = {
    "Dialogo", "Fade",          "Variables", "System",        "KeySystem", "SoundSystem", "MediaSystem",
    "MgrRecursos", "Paks",      "MgrLocuciones", "MgrDialogos", "this",      "Match",       "Config",
    nullptr,
};

const CCtrlMgrScripts::SVerboIntegrado CCtrlMgrScripts::VerbosIntegrados[] = {
    // The dialogue controller fills in its two verbs.
    {"Dialogo", "new", &CCtrlMgrScripts::VerboNada},
    {"Dialogo", "Talk", &CCtrlMgrScripts::VerboNada},
    {"Fade", "new", &CCtrlMgrScripts::VerboFadeNew},
    {"this", "return", &CCtrlMgrScripts::VerboReturn},
    {"this", "EliminarCtrl", &CCtrlMgrScripts::VerboEliminarCtrl},
    {"this", "WaitOne", &CCtrlMgrScripts::VerboEsperar},
    {"this", "WaitAll", &CCtrlMgrScripts::VerboEsperar},
    {"this", "Delay", &CCtrlMgrScripts::VerboDelay},
    {nullptr, nullptr, nullptr},
};

void CCtrlMgrScripts::VerboNada(SLlamada&) {}

// ---------------------------------------------------------------------------------------------
// this

// The words a script asks the list's result codes with, in code order from 1.
void CCtrlMgrScripts::VerboReturn(SLlamada& llamada) {
    static const char* const palabras[] = {"FinalizarTodo", "Eliminarme", "Dormir", "Despertar", "Exit"};
    int codigo = CTRL_CONTINUAR;
    for (int i = 0; i < 5; i++)
        if (EqualsNoCase(llamada.Args, palabras[i])) codigo = i + 1;
    if (codigo == CTRL_FINALIZARTODO || codigo == CTRL_DORMIR || codigo == CTRL_DESPERTAR) {
        // The rest of the script runs in the manager of the set that comes next.
        CLstControladores& lst = *pLstControladores;
        delete lst.ScriptPendiente;
        lst.ScriptPendiente = new CScript(llamada.Script);
        llamada.Script.PC = llamada.Script.LstTokens.Count;
    }
    llamada.Retorno = codigo;
}

void CCtrlMgrScripts::VerboEliminarCtrl(SLlamada& llamada) { pLstControladores->EliminarCtrl(llamada.Args.c_str()); }

// One or two names; "Player" stands for the current player. Names no controller bears are skipped.
void CCtrlMgrScripts::VerboEsperar(SLlamada& llamada) {
    bool todos = EqualsNoCase(llamada.Verbo, "WaitAll");
    std::vector<SScanField> nombres = ScanPattern(llamada.Args, " %[^,] , %[^,] ) ");
    for (const SScanField& campo : nombres) {
        std::string nombre = EqualsNoCase(campo.Text, "Player") ? pLstControladores->NombrePlayer.str() : campo.Text;
        CControlador* ctrl = pLstControladores->BuscarCtrl(nombre.c_str());
        if (!ctrl) continue;
        llamada.Script.AddEspera(ctrl);
        llamada.Script.IndEsperaTodos = todos;
    }
}

void CCtrlMgrScripts::VerboDelay(SLlamada& llamada) {
    auto* delay = new CCtrlDelay(ParseIntPrefix(llamada.Args.c_str(), 1000), this);
    delay->pPadre = this;
    // A full list refuses the delay; the script then does not wait for a report that never comes.
    if (pLstControladores->InsertarCtrl(delay)) llamada.Script.AddEspera(delay);
}

// ---------------------------------------------------------------------------------------------
// Fade

void CCtrlMgrScripts::VerboFadeNew(SLlamada& llamada) {
    pLstControladores->EliminarCtrl("FADE");
    InsertarCtrl(new CCtrlFade(llamada.Args.c_str(), this));
}
