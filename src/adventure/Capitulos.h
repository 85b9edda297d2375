// The chapter: the activity that holds one adventure chapter together. Its definition file makes
// the chapter-wide controllers (player, characters, helper, text box, inventory, idle elements,
// buttons, cursor) as its children, lists the voice-line catalogues, carries the chapter's scripts
// and names the main scene, which is a scene or an activity. On request it launches the chapter's
// educational activities, pausing its other children while one runs, and it can restore a saved
// game.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CtrlBaseActividad.h"
#include "RefControlador.h"
#include "Script.h"

class CIniFile;

class CCtrlCapitulo : public CCtrlBaseActividad {
public:
    // One row of the activity table: the activity's file and the condition that makes
    // "PauseEngine" pick it.
    struct SActividad {
        CString Fichero;
        CString Condicion;
    };

    static const char* const PATRON_POR_DEFECTO;
    static constexpr int MAX_CONDICION = 255;
    // "RunAct" tries at most this many courses, so a huge course number cannot stall a frame.
    static constexpr int MAX_CURSOS_PROBADOS = 100;

    CString EscenaPrincipal;  // main-scene override, or empty
    CString FicheroGuardado;  // saved game to restore (in the saved-files folder), or empty
    CLst<CScript> LstScripts;  // SCRIPT sections
    CString NombreActividad;   // the launched activity being waited for; empty when none
    CLst<SActividad> LstActividades;
    CString Patron;    // "RunAct" file pattern: "%s" for the activity name, then the course
    CString Variable;  // the course variable
    CString Patron2;   // optional: a third place, "%s" or "%c", for a letter a, b or c; unused when empty
    bool IndPruebaCursos;
    std::unique_ptr<CScript> AutoRun;
    bool IndActividad;  // an activity launched by "RunAct" or "PauseEngine" is running

    // How activities are made by keyword: the activity makers' table; tests put probes here.
    static std::function<CControlador*(const char* ctrl, const char* fichero, const char* seccion)> FabricaActividad;

    CCtrlCapitulo(const char* fichero, const char* seccion, const char* escenaPrincipal,
                  const char* partidaGuardada);
    ~CCtrlCapitulo() override;

    EControladorResult Init() override;
    int Release() override;
    EControladorResult Update() override;
    // "RunAct" and "PauseEngine": 0 when an activity was launched (the sender gets code 2 when it
    // has ended), else 1; other commands 1; other codes 0.
    intptr_t Mensajes(int code, intptr_t param, CControlador* sender) override;
    void Save(COutputIniFile& file) override;
    void Load(CIniFile& file) override;

    // The activity a definition file describes, not inserted yet; null when its kind is not made.
    CControlador* CtrlActividad(const CString& fichero);

    // Why the last Init could not read the chapter: its file was not found or has no "Main".
    // Empty when it could. The start-up reports it; a chapter inserted by a script simply runs
    // without it. A main scene that makes nothing is no failure: the chapter runs without one.
    const std::string& FalloDeInicio() const { return Fallo; }
    // Set for the start-up chapter, whose failure the start-up reports instead of the log.
    bool IndArranque = false;

private:
    CControlador* pSolicitante;  // identity only; checked to be live before it is told
    std::string NombreSolicitante;
    CRefControlador<CControlador> RefActividad;
    std::string Fallo;
    CString NombreAyudanteHecho;  // the last helper this chapter made
    std::vector<unsigned long long> CopiasScripts;  // the copy of each SCRIPT section pushed last

    void AvisarFallo() const;
    void CrearHijos(CIniFile& file);
    CControlador* CrearHijo(CIniFile& file, const char* seccion, const std::string& ctrl);
    void LeerTablaDeActividades(CIniFile& file, const char* seccion);
    void CargarLocuciones(CIniFile& file, const std::string& main);
    CString NombreEscenaPrincipal(CIniFile& file, const std::string& main) const;
    void CrearEscenaPrincipal(const CString& nombre, const CString& ruta);
    void Ejecuta(CScript& script);

    CString FicheroDeRunAct(const std::string& actividad);
    CString FicheroDeCurso(const std::string& actividad, const std::string& curso) const;
    CString PrimeraActividadActiva();
    static std::string PorQueNoEsActividad(const CString& fichero);
    intptr_t Lanzar(const CString& fichero, CControlador* sender);
    void AvisarHijos(const char* comando);
    void FinActividad();
};
