// The point-and-click scene: one screen (or scrolling world) of an adventure, described by one
// definition file. It shows its background, makes the scene elements of its file as its children,
// compiles the hotspot scripts, loads the floor, hands the helper its help sentences and, while it
// is interactive, turns the player's clicks into actions: hotspot scripts, walks on the bare floor,
// inventory objects dropped on hotspots. "GoTo" reloads the same controller from another scene.
#pragma once

#include <string>

#include "CajaTexto.h"
#include "CtrlBaseActividad.h"
#include "InventarioEscena.h"
#include "Log.h"
#include "RefControlador.h"
#include "Script.h"

class CIniFile;

class CCtrlEscenas : public CCtrlBaseActividad {
public:
    static constexpr int MAX_Y_PLAYER_POR_DEFECTO = 466;

    CLst<CScript> LstScripts;  // hotspot scripts of SCRIPT sections and of element sections
    bool IndInteractiva;       // takes clicks and may run its "autorun" script
    bool IndAutorun;           // the "autorun" script runs on Init; set by each "GoTo"
    bool IndPausa;             // clicks suspended ("PauseEngine")
    bool IndArrastrando;       // an inventory object is being dragged
    int MaxYPlayer;            // floor clicks at or below this world y are ignored
    SOrigenLog OrigenCambio;   // while a script's Scene.GoTo builds the scene: where the call is written

    CCtrlEscenas(const char* fichero, const char* seccion, bool interactiva);
    ~CCtrlEscenas() override;

    EControladorResult Init() override;
    int Release() override;
    EControladorResult Update() override;
    // "GoTo", "CheckScript", "PauseEngine", "SetMask"; every text command is answered 1, so a
    // script calling the scene never waits; other codes 0.
    intptr_t Mensajes(int code, intptr_t param, CControlador* sender) override;
    void Save(COutputIniFile& file) override;
    void Load(CIniFile& file) override;

    // The inventory named "Inventario" when it is one and still live; null otherwise.
    CInventarioEscena* Inventario();

private:
    CRefControlador<CInventarioEscena> RefInventario;
    CRefControlador<CControlador> RefPlayer;
    CRefControlador<CCajaTexto> RefCaja;

    // Building
    void CrearElementos(CIniFile& file);
    void CrearElemento(CIniFile& file, const char* seccion, const std::string& ctrl);
    void DefinirSuelo(CIniFile& file);
    void AvisarAyudante(CIniFile& file);
    void EjecutarAutorun();
    void OlvidarImagen();
    std::string VariableMascara() const;

    // The floor and the scene name belong to the scene that last built itself in this list.
    void Reclamar();
    bool EsLaActual() const;
    void Soltar();

    // Clicks. The player passed on is the one that answered it has control in this frame.
    void AtenderRaton();
    CControlador* PlayerConControl();
    CCajaTexto* Caja();
    bool CajaOcupada();
    bool CajaEsperaEleccion();
    const char* ScriptEnCurso() const;
    bool EsElQueCorre(const CScript& script) const;
    CScript* ScriptEn(int x, int y, bool aceptaObjetos);
    bool Arrastrar(int x, int y);
    void ApuntarYClicar(int x, int y, CControlador* player);
    CString ObjetoPorDefecto(CScript& script);
    void Caminar(int x, int y, CControlador* player);
    void Ejecuta(CScript& script);

    // Commands
    void CambiarEscena(const std::string& args, CControlador* sender);
    void CheckScript(const std::string& args);
    void SetMask(const std::string& modo);
};
