// The script manager: the one controller that runs compiled scripts. Controllers hand it copies;
// it keeps them on a stack and every frame runs the top one token after token until it waits,
// ends or returns a result code to the list. Conditions and jumps run here; each call is either a
// built-in verb or a text command to the controller of that name, and a reply of 0 makes the
// script wait for that controller's report (code 2 finished, code 3 cancelled).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Audio.h"
#include "Log.h"
#include "Controlador.h"
#include "Script.h"

class CMgrRecursos;
class CVideo;
struct SFunc;

class CCtrlMgrScripts : public CControlador {
public:
    static constexpr int ESTADO_SUSPENDIDO = 1;  // a command answered 0 this frame, or a video plays
    static constexpr int ESTADO_EJECUTANDO = 2;

    // A script that runs this many tokens in one frame without waiting goes on in the next frame,
    // so the window stays responsive.
    static constexpr int MAX_TOKENS_POR_FRAME = 100000;

    CLst<CScript> LstScripts;  // the stack; the top is the last element; owns its scripts
    int Estado;
    CVideo* pVideo;           // the video a script plays, owned; null when none
    CLst<CAudio> LstSonidos;  // one-shot sounds started by scripts, owned

    CCtrlMgrScripts();
    ~CCtrlMgrScripts() override;

    EControladorResult Init() override;
    int Release() override;
    EControladorResult Update() override;
    // Reports 2 and 3, and the question "GetCenter"; 0 to everything else.
    intptr_t Mensajes(int code, intptr_t param, CControlador* sender) override;
    void Save(COutputIniFile& file) override;
    void Load(CIniFile& file) override;

    // Pushes a copy of the script (after counting its start); always 1.
    int ExeScript(CScript& script);
    // For a script its owner hands over every frame: pushes a copy unless the copy pushed last
    // (its number kept in `copia`) has yet to run or end here. `copia` then names the new copy.
    void ExeScriptSinRepetir(CScript& script, unsigned long long& copia);
    // What a chapter or a menu does in every frame with its SCRIPT sections: each one whose
    // "Enabled" holds is handed over without repeating; `copias` keeps their copies' numbers.
    void ExeScriptsActivos(CLst<CScript>& scripts, std::vector<unsigned long long>& copias);
    bool EstaLibre() const;
    // Name of the script on top; empty when none runs.
    CString ScriptAct() const;
    // Removes the manager's children, the video and every script; the one-shot sounds stay.
    void Clear();

    // Lets the controller list make the manager of a fresh set and hand it pending scripts.
    // Init does it when the list has no factory yet.
    static void RegistrarFabrica();

    // The activities this.InsertarCtrlFromIniFile makes, filled in by the menu and chapter
    // controllers. A maker left empty makes nothing.
    struct SFabricasActividad {
        // (definition file, main section)
        std::function<CControlador*(const char* fichero, const char* seccion)> Menu;
        // (definition file, main section, main-scene override or null, saved-game file or null)
        std::function<CControlador*(const char* fichero, const char* seccion, const char* escena,
                                    const char* partida)>
            Capitulo;
    };
    static SFabricasActividad FabricasActividad;

    // The last address System.HttpShell built; nothing else is done with it.
    const std::string& UltimaDireccionWeb() const { return DireccionWeb; }

    // While a controller takes a script's command: where the call is written, for the receiver's
    // log lines, valid while it takes the command (the running script is kept until the call
    // ends); no origin at any other time.
    SOrigenLog OrigenDelComando() const;

private:
    // One call being carried out.
    struct SLlamada {
        CScript& Script;
        std::string Objeto;  // after the aliases
        std::string Verbo;
        std::string Args;
        int Retorno;  // result code of this.return, else -1
        const SFunc& Func;  // the compiled call, with its line
    };
    const SLlamada* LlamadaEnCurso = nullptr;  // the call whose command a controller takes now
    enum EIntegrado { NO_INTEGRADO, INTEGRADO, INTEGRADO_Y_ENVIADO };
    typedef void (CCtrlMgrScripts::*FVerbo)(SLlamada&);
    struct SVerboIntegrado {
        const char* Objeto;
        const char* Verbo;  // null: any verb of the object is built in
        FVerbo Ejecutar;
    };
    static const SVerboIntegrado VerbosIntegrados[];
    static const char* const ObjetosIntegrados[];

    // Scripts removed while the interpreter is inside a call are freed only once it has left,
    // since the running one may be among them.
    int Ejecutando;
    std::vector<CScript*> Retirados;
    std::string DireccionWeb;

    // Interpreter
    EControladorResult Ejecutar();
    CScript* Cima() const;
    void QuitarCima();
    int IndiceDeCopia(unsigned long long copia) const;
    bool CopiaPorCorrer(int indice) const;
    static bool Acabado(const CScript& script);
    // Takes the script out of the stack, wherever it stands; it is freed once no call runs.
    void Retirar(int indice);
    void VaciarPila();
    void LiberarRetirados();
    int IndiceEnPila(const CScript* script) const;  // -1 when it is not on the stack
    bool EnLaLista() const;
    void PublicarExeCount(const CScript& script);
    void Saltar(CScript& script, const CString& label);
    // Carries out a call; a result code when it was this.return, else -1.
    int EjecutarLlamada(CScript& script, const SFunc& func);
    EIntegrado EjecutarIntegrado(SLlamada& llamada);
    void EnviarAControlador(SLlamada& llamada);
    void CambiarVariable(SLlamada& llamada);
    void AvisarDeLlamadaDudosa(const SLlamada& llamada, bool hayReceptor);
    static bool AsignaAtributo(const SLlamada& llamada);
    // "file, script id, line n": where a log line says the call was written.
    static SOrigenLog OrigenEnLog(const SLlamada& llamada);
    void AvisarEscena(const SLlamada& llamada);
    static void CentroDe(const CScript& script, long long& cx, long long& cy);
    std::string ResolverAlias(const CString& objeto) const;

    // Reports
    void Finalizado(CControlador* sender);
    void Cancelado(CControlador* sender);

    // Video
    bool VideoSonando() const;
    void PararVideo();
    void BorrarVideo();
    // Frees the sounds of LstSonidos that played once and have ended.
    void LiberarSonidosTerminados();
    void AtenderEscape();

    // Built-in verbs
    static CMgrRecursos* Recursos();
    static CString Relativo(const CScript& script, const std::string& nombre);
    void VerboDialogoNew(SLlamada& llamada);
    void VerboDialogoTalk(SLlamada& llamada);
    void VerboSetTblDialogos(SLlamada& llamada);
    void VerboFadeNew(SLlamada& llamada);
    void VerboDefine(SLlamada& llamada);
    void VerboClearVariables(SLlamada& llamada);
    void VerboHttpShell(SLlamada& llamada);
    void VerboClearKeyDown(SLlamada& llamada);
    void VerboPlaySound(SLlamada& llamada);
    void VerboStopAll(SLlamada& llamada);
    void VerboSetVolume(SLlamada& llamada);
    void VerboPlayVideo(SLlamada& llamada);
    void VerboSetMusic(SLlamada& llamada);
    void VerboSetMusicVolume(SLlamada& llamada);
    void VerboSetMusicMute(SLlamada& llamada);
    void VerboSetIdioma(SLlamada& llamada);
    void VerboRegistrarPak(SLlamada& llamada);
    void VerboAddLocuciones(SLlamada& llamada);
    void VerboSetTblLocuciones(SLlamada& llamada);
    void VerboAceptaRamas(SLlamada& llamada);
    void VerboReturn(SLlamada& llamada);
    void VerboEliminarCtrl(SLlamada& llamada);
    void VerboInsertarCtrl(SLlamada& llamada);
    void VerboEsperar(SLlamada& llamada);
    void VerboDelay(SLlamada& llamada);
    void VerboMatchSave(SLlamada& llamada);
    void VerboConfigSave(SLlamada& llamada);
    void VerboConfigLoad(SLlamada& llamada);
};
