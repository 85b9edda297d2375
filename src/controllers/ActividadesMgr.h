// The top of the controller world: owns the controller list, starts the game from the start file
// (the script manager first, then the first activity) and runs the per-frame update and render
// passes.
#pragma once

#include <functional>
#include <string>

#include "CLstControladores.h"
#include "GeneralFuntions.h"
#include "System.h"

class CIniFile;

class CActividadesMgr {
public:
    // How each kind of first activity is made. A kind whose maker is empty makes nothing and the
    // start-up fails; tests replace the makers with probes.
    struct SFabricas {
        std::function<CControlador*(const char* fichero, const char* seccion)> Menu;
        std::function<CControlador*(const char* fichero, const char* seccion, bool interactiva)> Escena;
        // escenaPrincipal: the scene file that replaces the chapter's own main scene, or null;
        // partidaGuardada: the saved game the chapter restores, or null.
        std::function<CControlador*(const char* fichero, const char* seccion, const char* escenaPrincipal,
                                    const char* partidaGuardada)>
            Capitulo;
    };
    static SFabricas Fabricas;

    bool IndInicializado = false;
    bool IndRender = false;
    unsigned DefaultFont = 0;
    SSystem* pSystem = nullptr;
    CLstControladores LstControladores;

    CActividadesMgr() = default;
    ~CActividadesMgr() { Release(); }
    CActividadesMgr(const CActividadesMgr&) = delete;
    CActividadesMgr& operator=(const CActividadesMgr&) = delete;

    // True when a first activity was made; otherwise FailureReason() names what is missing.
    bool Init(SSystem* system, const char* startFile);
    void Release();
    // One update pass; 1 when no controller is left. Controllers read time and input themselves.
    int Update(float elapsed, SInputInfo* input);
    int Render();

    const std::string& FailureReason() const { return Failure; }

    // Where a "Chapter" or "Scene" named in the start file is: beside the start file, then under
    // "aventura/", "aventura/(1)/" and "aventura/(F)/"; the last candidate when none exists.
    static CString BuscarFichero(const char* startFile, const char* nombre);

private:
    std::string Failure;

    void ApuntarExpresiones();
    static void RegistrarActividadesDeScripts();
    void AbrirFuenteDefecto();
    bool CrearMgrScripts();
    CControlador* CrearActividad(const CIniFile& file, const char* startFile, const std::string& main,
                                 const std::string& ctrl);
    CControlador* CrearPartidaGuardada(const CIniFile& file, const char* startFile, const std::string& main);
    CControlador* CrearAlrededorDeActividad(const CIniFile& file, const char* startFile, const std::string& main,
                                            const CString& capitulo);
    CControlador* HacerMenu(const char* fichero, const char* seccion);
    CControlador* HacerEscena(const char* fichero, const char* seccion, bool interactiva);
    CControlador* HacerCapitulo(const char* fichero, const char* seccion, const char* escenaPrincipal,
                                const char* partidaGuardada);
    CControlador* Falla(const std::string& reason);
};
