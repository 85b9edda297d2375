#include "MgrScripts.h"

#include "CLstControladores.h"
#include "Expresion.h"
#include "PuntoDeControl.h"
#include "Log.h"
#include "ReceptorCambioVariable.h"
#include "System.h"
#include "Token.h"
#include "Video.h"

#include <cstring>
#include <strings.h>

CCtrlMgrScripts::CCtrlMgrScripts()
    : CControlador("MgrScripts", nullptr),
      LstScripts(true),
      Estado(ESTADO_EJECUTANDO),
      pVideo(nullptr),
      LstSonidos(true),
      Ejecutando(0) {}

CCtrlMgrScripts::~CCtrlMgrScripts() {
    BorrarVideo();
    LstSonidos.Clear();
    LiberarRetirados();
}

void CCtrlMgrScripts::RegistrarFabrica() {
    CLstControladores::MgrScriptsHooks.Crear = [](CLstControladores& lst) {
        auto* mgr = new CCtrlMgrScripts();
        lst.pMgrScripts = mgr;
        lst.InsertarCtrl(mgr);
    };
    CLstControladores::MgrScriptsHooks.Ejecutar = [](CLstControladores& lst, CScript& script) {
        if (lst.pMgrScripts) lst.pMgrScripts->ExeScript(script);
    };
}

EControladorResult CCtrlMgrScripts::Init() {
    if (!CLstControladores::MgrScriptsHooks.Crear) RegistrarFabrica();
    if (pLstControladores) pLstControladores->NombreMgrScripts = Nombre;
    VaciarPila();
    return CControlador::Init();
}

int CCtrlMgrScripts::Release() {
    BorrarVideo();
    LstSonidos.Clear();
    return CControlador::Release();
}

void CCtrlMgrScripts::Save(COutputIniFile&) {}
void CCtrlMgrScripts::Load(CIniFile&) {}

// ---------------------------------------------------------------------------------------------
// The stack

namespace {
unsigned long long UltimaCopia = 0;
}

int CCtrlMgrScripts::ExeScript(CScript& script) {
    script.IncExeCount();
    CScript* copia = new CScript(script);
    copia->NumCopia = ++UltimaCopia;
    LstScripts.Add(copia);
    return 1;
}

// A copy left waiting for its first turn beneath a script that has started would run only once
// that one has ended: the fresh copy takes its place on top, as a copy of every frame did before
// the earlier ones were kept from piling up.
void CCtrlMgrScripts::ExeScriptSinRepetir(CScript& script, unsigned long long& copia) {
    int indice = IndiceDeCopia(copia);
    if (indice >= 0 && CopiaPorCorrer(indice)) return;
    if (indice >= 0) Retirar(indice);
    ExeScript(script);
    copia = UltimaCopia;
}

void CCtrlMgrScripts::ExeScriptsActivos(CLst<CScript>& scripts, std::vector<unsigned long long>& copias) {
    if (copias.size() != (size_t)scripts.Count) copias.assign((size_t)scripts.Count, 0);
    for (int i = 0; i < scripts.Count; i++)
        if (CExpresion::Evaluate(scripts[i].Enabled) != 0) ExeScriptSinRepetir(scripts[i], copias[(size_t)i]);
}

int CCtrlMgrScripts::IndiceDeCopia(unsigned long long copia) const {
    for (int i = 0; copia != 0 && i < LstScripts.Count; i++)
        if (LstScripts.Is(i) && LstScripts.Lista[i]->NumCopia == copia) return i;
    return -1;
}

// Started and not yet ended (waiting, or yielding after its token budget), or not started with
// nothing started above it (its turn comes next, or the manager is held by a video).
bool CCtrlMgrScripts::CopiaPorCorrer(int indice) const {
    const CScript& script = LstScripts[indice];
    if (script.PC != 0) return !Acabado(script);
    for (int i = indice + 1; i < LstScripts.Count; i++)
        if (LstScripts.Is(i) && LstScripts.Lista[i]->PC != 0) return false;
    return true;
}

// A script waiting on its last call has not ended: its report, or its OnCancel, is still to come.
bool CCtrlMgrScripts::Acabado(const CScript& script) { return script.NumEspera == 0 && script.Terminado(); }

void CCtrlMgrScripts::Retirar(int indice) {
    Retirados.push_back(LstScripts.Lista[indice]);
    LstScripts.Lista[indice] = nullptr;
    LstScripts.Delete(indice);
    if (Ejecutando == 0) LiberarRetirados();
}

bool CCtrlMgrScripts::EstaLibre() const { return Estado == ESTADO_EJECUTANDO && LstScripts.Count == 0; }

CString CCtrlMgrScripts::ScriptAct() const {
    CScript* cima = Cima();
    return cima ? cima->Name : CString();
}

void CCtrlMgrScripts::Clear() {
    EliminarHijos();
    Estado = ESTADO_EJECUTANDO;
    BorrarVideo();
    VaciarPila();
}

CScript* CCtrlMgrScripts::Cima() const {
    return LstScripts.Count > 0 ? LstScripts.Lista[LstScripts.Count - 1] : nullptr;
}

void CCtrlMgrScripts::QuitarCima() { LstScripts.Delete(LstScripts.Count - 1); }

void CCtrlMgrScripts::VaciarPila() {
    if (Ejecutando > 0) {
        // The script running the current call is among them: keep them until the call is over.
        for (int i = 0; i < LstScripts.Count; i++) {
            if (LstScripts.Lista[i]) Retirados.push_back(LstScripts.Lista[i]);
            LstScripts.Lista[i] = nullptr;
        }
    }
    LstScripts.Clear();
}

void CCtrlMgrScripts::LiberarRetirados() {
    std::vector<CScript*> retirados;
    retirados.swap(Retirados);
    for (CScript* script : retirados) delete script;
}

int CCtrlMgrScripts::IndiceEnPila(const CScript* script) const {
    for (int i = 0; i < LstScripts.Count; i++)
        if (LstScripts.Lista[i] == script) return i;
    return -1;
}

// The list only detaches a controller removed during its pass and frees it afterwards; a manager
// removed by one of its own calls must stop running at once.
bool CCtrlMgrScripts::EnLaLista() const {
    const CLstControladores* lst = pLstControladores;
    for (int i = 0; i < lst->NumControladores; i++)
        if (lst->Controladores[i] == this) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// The interpreter

EControladorResult CCtrlMgrScripts::Update() {
    if (!pLstControladores) return CTRL_CONTINUAR;
    LiberarSonidosTerminados();
    AtenderEscape();
    if (Estado == ESTADO_SUSPENDIDO) {
        if (pVideo && VideoSonando()) return CTRL_CONTINUAR;
        Estado = ESTADO_EJECUTANDO;
        // After a command answered 0 this frame only wakes the manager; after a video the
        // script goes on at once.
        if (!pVideo) return CTRL_CONTINUAR;
        BorrarVideo();
    }
    ++Ejecutando;
    EControladorResult result = Ejecutar();
    if (--Ejecutando == 0) LiberarRetirados();
    return result;
}

// A sound that played once and has ended can no longer be stopped or heard, so keeping it until
// StopAll would only let a game that clicks in a loop grow without end. Looped sounds stay.
void CCtrlMgrScripts::LiberarSonidosTerminados() {
    for (int i = LstSonidos.Count - 1; i >= 0; i--)
        if (LstSonidos.Is(i) && !LstSonidos[i].IndLoop && !LstSonidos[i].IsPlaying()) LstSonidos.Delete(i);
}

EControladorResult CCtrlMgrScripts::Ejecutar() {
    CLstVariables& variables = pLstControladores->LstVariables;
    int tokens = 0;
    while (Estado == ESTADO_EJECUTANDO) {
        CScript* script = Cima();
        if (!script || script->NumEspera != 0) return CTRL_CONTINUAR;
        if (tokens >= MAX_TOKENS_POR_FRAME) return CTRL_CONTINUAR;
        if (script->PC == 0 && script->Name == "autorun")
            TomarPuntoDeControl(*pLstControladores, RelojPuntoDeControl());
        if (script->PC < 0 || script->PC >= script->LstTokens.Count) {
            QuitarCima();
            continue;
        }
        const CToken& token = script->LstTokens[script->PC++];
        tokens++;
        PublicarExeCount(*script);
        int retorno = -1;
        switch (token.Tipo) {
        case TOKEN_IF:
            if (CExpresion::Evaluate(token.GetIf()->Condicion.c_str()) == 0) Saltar(*script, token.GetIf()->Label);
            break;
        case TOKEN_GOTO:
            Saltar(*script, token.GetGoTo()->Label);
            break;
        case TOKEN_FUNC:
            retorno = EjecutarLlamada(*script, *token.GetFunc());
            break;
        default:
            break;  // labels and the types the compiler never emits
        }
        if (retorno >= 0) return (EControladorResult)retorno;
        // Labels and jumps run nothing: the stack and the list are as they were, and the
        // counter flag is still the 0 just published.
        if (token.Tipo != TOKEN_IF && token.Tipo != TOKEN_FUNC) continue;
        if (!EnLaLista()) return CTRL_CONTINUAR;
        // The call may have cleared the stack: only a script still on it is flagged.
        int indice = IndiceEnPila(script);
        if (indice >= 0 && variables.Get("zzzIndModExeCount") != 0) script->IndModExeCount(true);
        // A script whose last call put another above it (a scene change that starts the new
        // scene's "autorun") would only wait there to be removed: it goes now.
        if (indice >= 0 && script != Cima() && Acabado(*script)) Retirar(indice);
        // Between calls nothing refers to a removed script any more.
        if (Ejecutando == 1) LiberarRetirados();
    }
    return CTRL_CONTINUAR;
}

void CCtrlMgrScripts::PublicarExeCount(const CScript& script) {
    CLstVariables& variables = pLstControladores->LstVariables;
    variables.Add("zzzIndModExeCount", 0, nullptr, TIPOVAR_LOCAL);
    variables.Add("ExeCount", script.ExeCount, nullptr, TIPOVAR_LOCAL);
}

// Labels beginning with "$" are the compiler's own and only looked for forward; author labels
// from the top. A missing label ends the script.
void CCtrlMgrScripts::Saltar(CScript& script, const CString& label) {
    int inicio = label.c_str()[0] == '$' ? script.PC : 0;
    for (int i = inicio < 0 ? 0 : inicio; i < script.LstTokens.Count; i++) {
        const SLabel* destino = script.LstTokens[i].GetLabel();
        if (destino && destino->Nombre == label) {
            script.PC = i;
            return;
        }
    }
    script.PC = script.LstTokens.Count;
}

// ---------------------------------------------------------------------------------------------
// Calls

std::string CCtrlMgrScripts::ResolverAlias(const CString& objeto) const {
    const CLstControladores& lst = *pLstControladores;
    if (objeto == "Player") return lst.NombrePlayer.str();
    if (objeto == "Scene") return lst.NombreEscena.str();
    if (objeto == "Helper") return lst.NombreAyudante.str();
    if (objeto == "Chapter") return lst.NombreCapitulo.str();
    return objeto.str();
}

int CCtrlMgrScripts::EjecutarLlamada(CScript& script, const SFunc& func) {
    if (func.Objeto == "Scene" && func.Verbo == "Goto") LstSonidos.Clear();
    SLlamada llamada{script, ResolverAlias(func.Objeto), func.Verbo.str(), func.Argumentos.str(), -1, func};
    if (EjecutarIntegrado(llamada) == INTEGRADO) return llamada.Retorno;
    EnviarAControlador(llamada);
    return -1;
}

CCtrlMgrScripts::EIntegrado CCtrlMgrScripts::EjecutarIntegrado(SLlamada& llamada) {
    const char* objeto = nullptr;
    for (int i = 0; ObjetosIntegrados[i] && !objeto; i++)
        if (EqualsNoCase(llamada.Objeto, ObjetosIntegrados[i])) objeto = ObjetosIntegrados[i];
    if (!objeto) return NO_INTEGRADO;
    for (const SVerboIntegrado* v = VerbosIntegrados; v->Objeto; v++) {
        if (strcmp(v->Objeto, objeto) != 0 || !EqualsNoCase(llamada.Verbo, v->Verbo)) continue;
        (this->*v->Ejecutar)(llamada);
        // The new dialogue also gets the command, and the scene the notice.
        bool sigue = !strcmp(objeto, "Dialogo") && EqualsNoCase(llamada.Verbo, "new");
        return sigue ? INTEGRADO_Y_ENVIADO : INTEGRADO;
    }
    // The other verbs of these two reach the dialogue and fade controllers, which bear the names.
    if (!strcmp(objeto, "Dialogo") || !strcmp(objeto, "Fade")) return NO_INTEGRADO;
    return INTEGRADO;  // an unknown verb of a built-in object does nothing
}

// Set and Add on a name no controller bears set a variable; any other verb there is lost. A bare
// value set on a controller's name reaches the controller, not a variable of that name.
void CCtrlMgrScripts::EnviarAControlador(SLlamada& llamada) {
    CLstControladores& lst = *pLstControladores;
    CControlador* receptor = lst.BuscarCtrl(llamada.Objeto.c_str());
    if (receptor) {
        std::string texto = llamada.Verbo + "/" + llamada.Args;
        const SLlamada* anterior = LlamadaEnCurso;
        LlamadaEnCurso = &llamada;
        intptr_t respuesta = receptor->Mensajes(MSG_COMANDO, TextoAParam(texto.c_str()), this);
        LlamadaEnCurso = anterior;
        if (respuesta == 0) {
            Estado = ESTADO_SUSPENDIDO;
            llamada.Script.AddEspera(receptor);
        }
    }
    if (!receptor || lst.LstVariables.Is(llamada.Objeto.c_str())) CambiarVariable(llamada);
    AvisarDeLlamadaDudosa(llamada, receptor != nullptr);
    AvisarEscena(llamada);
}

// "Set" of "attribute=value": the form of an assignment to a controller's attribute. The
// attributes of scripts are left out: a scene hands those to its hotspot script of that name.
bool CCtrlMgrScripts::AsignaAtributo(const SLlamada& llamada) {
    if (!EqualsNoCase(llamada.Verbo, "Set")) return false;
    size_t igual = llamada.Args.find('=');
    if (igual == std::string::npos || igual == 0) return false;
    return !CScript::EsAtributo(llamada.Args.c_str(), igual);
}

void CCtrlMgrScripts::AvisarDeLlamadaDudosa(const SLlamada& llamada, bool hayReceptor) {
    bool cambio = EqualsNoCase(llamada.Verbo, "Set") || EqualsNoCase(llamada.Verbo, "Add");
    // The dialogue and the fade are gone once they end; a late "Wait" on them is no mistake.
    bool integrado = EqualsNoCase(llamada.Objeto, "Dialogo") || EqualsNoCase(llamada.Objeto, "Fade");
    const SOrigenLog origen = OrigenEnLog(llamada);
    if (!hayReceptor && !cambio && llamada.Objeto.empty())
        LogDesde(LOG_WARNING, origen, "%s is called on Player, Scene, Helper or Chapter while there is none; the call "
                 "does nothing", llamada.Verbo.c_str());
    else if (!hayReceptor && !cambio && !integrado)
        LogDesde(LOG_WARNING, origen, "\"%s.%s\" names no controller (no controller \"%s\" exists); the call does "
                 "nothing", llamada.Objeto.c_str(), llamada.Verbo.c_str(), llamada.Objeto.c_str());
    else if (!hayReceptor && AsignaAtributo(llamada) && !llamada.Objeto.empty() && !integrado)
        LogDesde(LOG_WARNING, origen, "\"%s.%s\" names no controller (no controller \"%s\" exists); the assignment "
                 "changes no controller and only sets a variable %s", llamada.Objeto.c_str(), llamada.Args.c_str(),
                 llamada.Objeto.c_str(), llamada.Objeto.c_str());
    else if (hayReceptor && AsignaValorSuelto(llamada.Verbo.c_str(), llamada.Args.c_str()) &&
             !pLstControladores->LstVariables.Is(llamada.Objeto.c_str()))
        LogDesde(LOG_INFO, origen, "\"%s\" sets nothing, because \"%s\" is a controller's name (no variable of that "
                 "name is made while the controller exists)", llamada.Func.Fuente.c_str(), llamada.Objeto.c_str());
}

SOrigenLog CCtrlMgrScripts::OrigenEnLog(const SLlamada& llamada) {
    return llamada.Script.Origen(llamada.Func.Linea);
}

SOrigenLog CCtrlMgrScripts::OrigenDelComando() const {
    return LlamadaEnCurso ? OrigenEnLog(*LlamadaEnCurso) : SOrigenLog();
}

void CCtrlMgrScripts::CambiarVariable(SLlamada& llamada) {
    CLstControladores& lst = *pLstControladores;
    int valor = CExpresion::Evaluate(llamada.Args.c_str());
    const char* nombre = llamada.Objeto.c_str();
    if (EqualsNoCase(llamada.Verbo, "Set"))
        lst.LstVariables.Set(nombre, valor);
    else if (EqualsNoCase(llamada.Verbo, "Add"))
        lst.LstVariables.Inc(nombre, valor);
    auto* receptor = dynamic_cast<CReceptorCambioVariable*>(lst.BuscarCtrl("Inventario"));
    if (!receptor) return;
    long long cx, cy;
    CentroDe(llamada.Script, cx, cy);
    receptor->CambiaVariable(CString(nombre), valor, (int)cx, (int)cy);
}

void CCtrlMgrScripts::AvisarEscena(const SLlamada& llamada) {
    CControlador* escena = pLstControladores->BuscarCtrl(pLstControladores->NombreEscena);
    if (!escena) return;
    std::string aviso = "CheckScript/" + llamada.Objeto + "/" + llamada.Verbo + "(" + llamada.Args + ")";
    escena->Mensajes(MSG_COMANDO, TextoAParam(aviso.c_str()), this);
}

void CCtrlMgrScripts::CentroDe(const CScript& script, long long& cx, long long& cy) {
    cx = script.HotArea.CenterX();
    cy = script.HotArea.CenterY();
}

// ---------------------------------------------------------------------------------------------
// Reports

intptr_t CCtrlMgrScripts::Mensajes(int code, intptr_t param, CControlador* sender) {
    switch (code) {
    case MSG_FINALIZADO:
        Finalizado(sender);
        return 0;
    case MSG_CANCELADO:
        Cancelado(sender);
        return 0;
    case MSG_COMANDO: {
        CScript* cima = Cima();
        if (!cima || !EqualsNoCase(ParamATexto(param), "GetCenter")) return 0;
        long long cx, cy;
        CentroDe(*cima, cx, cy);
        return (intptr_t)(cx * 4096 + cy);
    }
    default:
        return 0;
    }
}

// A wait-one script (or a plain wait) goes on when any waited controller finishes, a wait-all
// script when all have.
void CCtrlMgrScripts::Finalizado(CControlador* sender) {
    // A playing video keeps the manager suspended until it ends.
    if (Estado == ESTADO_SUSPENDIDO && !pVideo) Estado = ESTADO_EJECUTANDO;
    for (int i = 0; i < LstScripts.Count; i++) {
        CScript& script = LstScripts[i];
        for (int j = script.NumEspera - 1; j >= 0 && j < script.NumEspera; j--) {
            if (script.LstEspera[j] != sender) continue;
            if (script.IndEsperaTodos) {
                script.RemoveEspera(j);
            } else {
                while (script.NumEspera > 0) script.RemoveEspera(script.NumEspera - 1);
                break;
            }
        }
    }
}

// Every script waiting for the sender ends; its OnCancel script, when it has tokens, is pushed
// and runs at the next update.
void CCtrlMgrScripts::Cancelado(CControlador* sender) {
    if (Estado == ESTADO_SUSPENDIDO && !pVideo) Estado = ESTADO_EJECUTANDO;
    int count = LstScripts.Count;
    for (int i = 0; i < count; i++) {
        CScript& script = LstScripts[i];
        bool espera = false;
        for (int j = 0; j < script.NumEspera; j++) espera = espera || script.LstEspera[j] == sender;
        if (!espera) continue;
        while (script.NumEspera > 0) script.RemoveEspera(script.NumEspera - 1);
        script.PC = script.LstTokens.Count;
        if (script.OnCancel && script.OnCancel->IsScript()) {
            script.OnCancel->IncExeCount();
            LstScripts.Add(new CScript(*script.OnCancel));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Video

bool CCtrlMgrScripts::VideoSonando() const { return pVideo && pVideo->IsPlaying(); }

void CCtrlMgrScripts::PararVideo() {
    if (pVideo) pVideo->Stop();
}

void CCtrlMgrScripts::BorrarVideo() {
    delete pVideo;
    pVideo = nullptr;
}

void CCtrlMgrScripts::AtenderEscape() {
    if (!pVideo || !pSystem || !pSystem->pInput) return;
    SInputInfo& input = *pSystem->pInput;
    if (input.IndKeyDown && input.KeySym.sym == SDLK_ESCAPE) {
        input.IndKeyDown = false;
        PararVideo();
    }
}
