// The controller list: every live controller, the frame's update and render passes over them, the
// suspended set, and the engine context the controllers share.
#pragma once

#include <functional>
#include <vector>

#include "Audio.h"
#include "Colisiones.h"
#include "Controlador.h"
#include "GeneralFuntions.h"
#include "IniFile.h"
#include "MgrLocuciones.h"
#include "MgrSuelo.h"
#include "Variables.h"

class CCtrlMgrScripts;
class CScript;

#define MAXCONTROLADORES 2000
#define MAXRENDERS 2000

// One row of the actor table: the actor name a character plays and its controller's name.
class CElemLstActores {
public:
    CString NombreActor;
    CString NombreControl;

    CElemLstActores() = default;
    CElemLstActores(const char* actor, const char* control) : NombreActor(actor), NombreControl(control) {}
};

class CLstControladores {
public:
    // The suspended set: the live controllers of the moment of "Dormir", their script manager and
    // the game time then.
    struct CTRLSDORMIDOS {
        CControlador** Ctrls = nullptr;
        int NumCtrls = 0;
        CCtrlMgrScripts* pMgrScripts = nullptr;
        float TotalTime = 0;

        // Deletes every entry still held (without Release) and forgets the array.
        void Clear();
        bool Vacio() const { return NumCtrls == 0; }
    };

    // How a fresh live set gets its script manager and how a pending script is handed to it. The
    // script manager registers these; without them a set starts with no manager.
    struct SMgrScriptsHooks {
        // Makes a new manager, stores it in pMgrScripts and inserts it.
        std::function<void(CLstControladores&)> Crear;
        // Hands a copy of the script to pMgrScripts.
        std::function<void(CLstControladores&, CScript&)> Ejecutar;
    };
    static SMgrScriptsHooks MgrScriptsHooks;

    SSystem* pSystem;
    int NumControladores;
    CControlador* Controladores[MAXCONTROLADORES];
    CTRLSDORMIDOS Dormidos;
    CMgrColisiones MgrColisiones;
    CMgrSuelo MgrSuelo;
    CLstVariables LstVariables;
    CString NombreCursor;
    CString NombreEscena;
    CString NombrePlayer;
    CString NombreAyudante;
    CString NombreMgrScripts;
    CString NombreCapitulo;
    CString NombreCtrlPulsado;
    int Nivel;
    CMgrLocuciones MgrLocuciones;
    CAudio Musica;
    CMgrAudio MgrAudio;
    COutputIniFile MatchGuardado;
    CCtrlMgrScripts* pMgrScripts;
    CScript* ScriptPendiente;
    CLst<CElemLstActores> Actores;
    int ScrollX;
    int ScrollY;
    int AnchoMundo;
    int AltoMundo;

    CLstControladores();
    CLstControladores(const CLstControladores&) = delete;
    CLstControladores& operator=(const CLstControladores&) = delete;
    ~CLstControladores();

    void Init(SSystem* system);
    // Appends and initialises the controller. A full list refuses it (false): the controller is
    // kept aside, never updated or drawn, and deleted when the list is released, so a caller that
    // still holds it never holds a freed pointer.
    bool InsertarCtrl(CControlador* ctrl);
    void EliminarCtrl(CControlador* ctrl);
    void EliminarCtrl(const char* nombre);
    CControlador* BuscarCtrl(const char* nombre) const;
    // Whether the controller is one of the live set now: a pointer kept across frames is checked
    // with this before each use.
    bool Contiene(const CControlador* ctrl) const { return IndiceDe(ctrl) >= 0; }
    CControlador* BuscarHijosCtrl(const CControlador* padre) const;
    CLst<CControlador> BuscarTodosLosHijosCtrl(const CControlador* padre) const;
    bool SetCursor(const char* nombre);

    int Update();
    void PreRender();
    void Render();
    void Save(COutputIniFile& file);
    void Load(CIniFile& file);
    void Release();

    // Actor table: the controller name that plays an actor, or the actor name itself when the
    // table does not know it.
    void AddActor(const char* actor, const char* control);
    CString BuscarControlDeActor(const char* actor) const;
    void EliminarActorDeControl(const char* control);

private:
    struct SRenderEntry {
        CControlador* Ctrl;
        int Render;
        int Layer;
        int Z;
        int Orden;
    };

    // Counts the list's calls into controllers that are still running; a controller removed
    // meanwhile is only detached and is released once the outermost call has returned.
    class CPaso {
    public:
        explicit CPaso(CLstControladores& lst) : Lst(lst) { ++Lst.PasosActivos; }
        ~CPaso() {
            if (--Lst.PasosActivos == 0) Lst.LiberarPendientes();
        }

    private:
        CLstControladores& Lst;
    };

    int PasosActivos;
    std::vector<CControlador*> Pendientes;
    std::vector<CControlador*> Rechazados;
    SRenderEntry Entradas[MAXRENDERS];
    CControlador* pCursorCache;
    CString NombreCursorCache;
    bool CursorCacheValido;

    int IndiceDe(const CControlador* ctrl) const;
    void Quitar(int index);
    bool EsMgrScripts(const CControlador* ctrl) const;
    void Destruir(CControlador* ctrl);
    void LiberarPendientes();
    bool EstaPendiente(const CControlador* ctrl) const;
    void HuerfanosDe(const CControlador* padre);
    void Compactar();

    bool ProcesarResultado(int result, bool& exit);
    void Dormir();
    void BarridoDeBorrado();
    void Despertar(bool reanudarSonidos);
    void NuevoMgrScripts();
    void EjecutarScriptPendiente();
    void BorrarScriptPendiente();
    int RecogerRenders();

    float TiempoTotal() const;
    void RestaurarTiempoTotal(float total);
    void PausarSonidos(bool pausa);
};
