/*
 * Starts the game from a start file and runs the controller list each frame. Init resets
 * everything, points the shared expression context at this list, fills the script manager's makers
 * and opens a default font. It then reads the start file's FILEINFO/Main section and that
 * section's Ctrl kind. The script manager is inserted before the first activity, which
 * CrearActividad picks by kind: a chapter, a menu, a saved game, a scene, or any other kind
 * wrapped in a chapter. Every controller is built through Fabricas, and the first failure reason
 * is kept for FailureReason().
 */
#include "ActividadesMgr.h"

#include "CajaTexto.h"
#include "Capitulos.h"
#include "Escenas.h"
#include "Expresion.h"
#include "GameCfg.h"
#include "IniFile.h"
#include "Menus.h"
#include "MgrScripts.h"
#include "PuntoDeControl.h"
#include "RefControlador.h"
#include "SDLRaster.h"

namespace {

// Returns whatever ReadString left in a default-made CString; callers treat an empty result as
// absent.
CString LeeClave(const CIniFile& file, const char* section, const char* key) {
    CString value;
    file.ReadString(section, key, value);
    return value;
}

// The main section of a definition file named by the start file, and one key of it.
CString ClaveDeSeccionPrincipal(const char* fichero, const char* key) {
    // Opens the named file as a resource and reads FILEINFO/Main. With a null key the main
    // section's name is the result; otherwise the result is that key in that section. An empty
    // Main gives an empty string either way.
    CIniFile file;
    file.FileOpen(fichero, TIPO_RECURSO);
    CString main = LeeClave(file, "FILEINFO", "Main");
    if (main.IsEmpty()) return CString();
    return key ? LeeClave(file, main, key) : main;
}

bool ExisteRecurso(const CString& nombre) {
    // A name exists when the resource manager resolves it to a path. The returned path is freed
    // here. Without a manager nothing exists, so BuscarFichero falls through to its last
    // candidate.
    CMgrRecursos* mgr = CIniFile::pMgrRecursos;
    if (!mgr) return false;
    char* path = mgr->GetFile(nombre, -1, TIPO_RECURSO);
    bool existe = path != nullptr;
    free(path);
    return existe;
}

}  // namespace

// The default makers build the menu, scene and chapter controllers; the Hacer methods check for an
// empty maker and for a null result before using them.
CActividadesMgr::SFabricas CActividadesMgr::Fabricas = {
    [](const char* fichero, const char* seccion) -> CControlador* { return new CCtrlMenu(fichero, seccion); },
    [](const char* fichero, const char* seccion, bool interactiva) -> CControlador* {
        return new CCtrlEscenas(fichero, seccion, interactiva);
    },
    [](const char* fichero, const char* seccion, const char* escenaPrincipal,
       const char* partidaGuardada) -> CControlador* {
        return new CCtrlCapitulo(fichero, seccion, escenaPrincipal, partidaGuardada);
    },
};

// ---------------------------------------------------------------------------------------------

bool CActividadesMgr::Init(SSystem* system, const char* startFile) {
    // Release first lets Init run again on the same manager. Failure is cleared so that Falla
    // keeps only the first reason of this run.
    Release();
    Failure.clear();
    if (!system) {
        Failure = "no system record";
        return false;
    }
    // A null start file becomes empty, so the failure reasons below can still be built from it.
    if (!startFile) startFile = "";
    pSystem = system;
    LstControladores.Init(system);
    // The expression context, the scripts' makers and the font are set up before any controller is
    // made and initialised by InsertarCtrl.
    ApuntarExpresiones();
    RegistrarActividadesDeScripts();
    AbrirFuenteDefecto();

    CIniFile file;
    if (!file.FileOpen(startFile, TIPO_RECURSO)) {
        Failure = std::string("start file not found: ") + startFile;
        return false;
    }
    std::string main = file.GetString("FILEINFO", "Main");
    if (main.empty()) {
        Failure = std::string("no \"Main\" in section FILEINFO of ") + startFile;
        return false;
    }
    std::string ctrl = file.GetString(main.c_str(), "Ctrl");
    if (ctrl.empty()) {
        Failure = std::string("no \"Ctrl\" in section ") + main + " of " + startFile;
        return false;
    }
    // The script manager is made and inserted before the activity, so it stands ahead of the
    // activity in the list and is updated first in each pass.
    if (!CrearMgrScripts()) return false;
    CControlador* actividad = CrearActividad(file, startFile, main, ctrl);
    file.FileClose();
    if (!actividad) return false;
    // The start flag must be set before InsertarCtrl, because insertion runs the chapter's Init.
    if (auto* capitulo = dynamic_cast<CCtrlCapitulo*>(actividad)) capitulo->IndArranque = true;
    LstControladores.InsertarCtrl(actividad);
    // A chapter that cannot be read is no start; one whose main scene makes nothing runs without it.
    if (auto* capitulo = dynamic_cast<CCtrlCapitulo*>(actividad))
        if (!capitulo->FalloDeInicio().empty()) {
            // The chapter stays in the list on this failure; the next Init or the destructor
            // releases it through Release.
            Failure = capitulo->FalloDeInicio();
            return false;
        }
    // Only from here on does Render draw; before a successful Init it returns at once.
    IndInicializado = true;
    IndRender = true;
    return true;
}

// Releases whatever a failed Init left behind too: the font and the controllers made on the way.
void CActividadesMgr::Release() {
    LstControladores.Release();
    // The font is freed only while a raster is reachable. Zero means no font, which is how
    // AbrirFuenteDefecto leaves it on failure.
    if (DefaultFont && pSystem && pSystem->pRaster) pSystem->pRaster->Delete_Font(DefaultFont);
    DefaultFont = 0;
    // The static context holds lambdas that capture this list by reference. It is reset only while
    // it still points at this list, so a context set by another manager is left alone.
    if (CExpresion::Context.LstVariables == &LstControladores.LstVariables) CExpresion::Context = SExpresionContext();
    IndInicializado = false;
    IndRender = false;
}

// Elapsed time and input are ignored here. The result is the list's own: 1 once no controller is
// left.
int CActividadesMgr::Update(float, SInputInfo*) { return LstControladores.Update(); }

int CActividadesMgr::Render() {
    // Nothing is drawn before Init succeeds. PreRender runs outside BeginScene/EndScene. Without a
    // raster the list still renders, only without the scene brackets. The result is always 1.
    if (!IndRender) return 1;
    CSDLRaster* raster = pSystem ? pSystem->pRaster : nullptr;
    LstControladores.PreRender();
    if (raster) raster->BeginScene();
    LstControladores.Render();
    if (raster) raster->EndScene();
    return 1;
}

CString CActividadesMgr::BuscarFichero(const char* startFile, const char* nombre) {
    CString name(nombre);
    // Beside the start file: GetPath of a name without a folder is the whole name, so for a start
    // file at the top this candidate never exists.
    const CString candidatos[] = {
        ComposeFileName(CString(startFile).GetPath(), name),
        ComposeFileName("aventura/", name),
        ComposeFileName("aventura/(1)/", name),
        ComposeFileName("aventura/(F)/", name),
    };
    for (const CString& candidato : candidatos)
        if (ExisteRecurso(candidato)) return candidato;
    // Returned unchecked when no candidate exists, so a missing file only shows up when its maker
    // opens it.
    return candidatos[3];
}

// ---------------------------------------------------------------------------------------------

void CActividadesMgr::ApuntarExpresiones() {
    // Every hook below reads through lst by reference, so the context is only valid while this
    // manager lives; Release clears it.
    CLstControladores& lst = LstControladores;
    CExpresion::Context.LstVariables = &lst.LstVariables;
    CExpresion::Context.System = pSystem;
    CExpresion::Context.MusicVolume = [&lst]() { return lst.Musica.GetVolume(); };
    CExpresion::Context.MusicMute = [&lst]() { return lst.Musica.GetMute(); };
    // The reference lives inside the mutable lambda, so the look-up of "CAJA TEXTO" is kept across
    // calls. A missing text box counts as empty.
    CExpresion::Context.TextBoxEmpty = [&lst, caja = CRefControlador<CCajaTexto>()]() mutable {
        const CCajaTexto* encontrada = caja.Get(&lst, "CAJA TEXTO");
        return !encontrada || encontrada->IsEmpty();
    };
}

void CActividadesMgr::AbrirFuenteDefecto() {
    if (!pSystem->pRaster || !pSystem->pGameCfg) return;
    // The configured folder is a fixed field of the configuration record; the name is built to
    // whatever length it has.
    const SGameCfg& cfg = *pSystem->pGameCfg;
    // strnlen stops at the field's size, so a folder that fills the whole field without a
    // terminator is still read only up to the field's end.
    std::string spec(cfg.Fonts, strnlen(cfg.Fonts, sizeof(cfg.Fonts)));
    spec += "arial.ttf";
    RASTER_SFontData data;
    data.Size = 10;
    data.FontName = "Arial";
    // On failure DefaultFont goes back to zero, which Release reads as no font to delete.
    if (!pSystem->pRaster->CreateFontFromFile(spec.c_str(), DefaultFont, data)) DefaultFont = 0;
}

// Scripts insert menus, chapters and saved games through the script manager's own makers.
void CActividadesMgr::RegistrarActividadesDeScripts() {
    CCtrlMgrScripts::SFabricasActividad& fabricas = CCtrlMgrScripts::FabricasActividad;
    // Only empty makers are filled, so makers put in place beforehand, as tests do, are kept.
    if (!fabricas.Menu)
        fabricas.Menu = [](const char* fichero, const char* seccion) -> CControlador* {
            return new CCtrlMenu(fichero, seccion);
        };
    if (!fabricas.Capitulo)
        fabricas.Capitulo = [](const char* fichero, const char* seccion, const char* escena,
                               const char* partida) -> CControlador* {
            return new CCtrlCapitulo(fichero, seccion, escena, partida);
        };
}

bool CActividadesMgr::CrearMgrScripts() {
    // Tests may have put their own maker in place.
    if (!CLstControladores::MgrScriptsHooks.Crear) CCtrlMgrScripts::RegistrarFabrica();
    CLstControladores::MgrScriptsHooks.Crear(LstControladores);
    if (LstControladores.pMgrScripts) return true;
    Failure = "the script manager could not be made";
    return false;
}

CControlador* CActividadesMgr::CrearActividad(const CIniFile& file, const char* startFile, const std::string& main,
                                              const std::string& ctrl) {
    // CAPITULO and MENU build from the start file's own main section. A chapter made here has no
    // replacement scene and no saved game.
    if (EqualsNoCase(ctrl, "CAPITULO")) return HacerCapitulo(startFile, main.c_str(), nullptr, nullptr);
    if (EqualsNoCase(ctrl, "MENU")) return HacerMenu(startFile, main.c_str());
    if (EqualsNoCase(ctrl, "SAVEDMATCH")) return CrearPartidaGuardada(file, startFile, main);

    // For every other kind, an optional Chapter key is located through BuscarFichero. Example:
    // Ctrl=ESCENA with Chapter=cap.ini makes the chapter found for cap.ini, with the start file as
    // its main scene. Without that key, the start file becomes an interactive scene on its own.
    CString capitulo = LeeClave(file, main.c_str(), "Chapter");
    if (!capitulo.IsEmpty()) capitulo = BuscarFichero(startFile, capitulo);
    if (EqualsNoCase(ctrl, "ESCENA")) {
        if (!capitulo.IsEmpty()) return HacerCapitulo(capitulo, capitulo, startFile, nullptr);
        return HacerEscena(startFile, main.c_str(), true);
    }
    return CrearAlrededorDeActividad(file, startFile, main, capitulo);
}

// A saved game names its scene and chapter as they were written; no search.
CControlador* CActividadesMgr::CrearPartidaGuardada(const CIniFile& file, const char* startFile,
                                                    const std::string& main) {
    CString escena = LeeClave(file, main.c_str(), "Scene");
    CString capitulo = LeeClave(file, main.c_str(), "Chapter");
    // A non-empty reason means the saved pair cannot be resumed. No controller is made, and the
    // reason reaches Failure through Falla.
    std::string motivo = PartidaNoReanudable(capitulo, escena);
    if (!motivo.empty()) return Falla(std::string("the saved game ") + startFile + " is not resumed: " + motivo);
    if (!capitulo.IsEmpty()) return HacerCapitulo(capitulo, capitulo, escena, startFile);
    // Without a chapter, the scene file's FILEINFO/Main names the section to build; an empty Main
    // passes an empty section.
    return HacerEscena(escena, ClaveDeSeccionPrincipal(escena, nullptr), true);
}

// Any other kind is an activity that a chapter runs: the chapter takes the start file as its main
// scene, over a scene that only shows.
CControlador* CActividadesMgr::CrearAlrededorDeActividad(const CIniFile& file, const char* startFile,
                                                         const std::string& main, const CString& capituloInicio) {
    CString capitulo = capituloInicio;
    CString escena = LeeClave(file, main.c_str(), "Scene");
    // The named scene is made non-interactive and inserted at once, so it sits ahead of the
    // chapter in the list. If the chapter then fails, the scene stays until Release.
    if (!escena.IsEmpty()) {
        escena = BuscarFichero(startFile, escena);
        CControlador* vista = HacerEscena(escena, escena, false);
        if (!vista) return nullptr;
        LstControladores.InsertarCtrl(vista);
        // A Chapter key in the scene's main section is resolved against the scene's own folder,
        // not through BuscarFichero. A Chapter named in the start file takes precedence over it.
        if (capitulo.IsEmpty()) {
            CString delEscenario = ClaveDeSeccionPrincipal(escena, "Chapter");
            if (!delEscenario.IsEmpty()) capitulo = ComposeFileName(escena.GetPath(), delEscenario);
        }
    }
    if (capitulo.IsEmpty())
        return Falla(std::string("no activity: \"") + file.GetString(main.c_str(), "Ctrl") +
                     "\" needs a \"Scene\" or \"Chapter\" that names a chapter");
    // The start file becomes the chapter's main scene.
    return HacerCapitulo(capitulo, capitulo, startFile, nullptr);
}

// ---------------------------------------------------------------------------------------------

CControlador* CActividadesMgr::HacerMenu(const char* fichero, const char* seccion) {
    // Each Hacer method fails with its own reason when its maker is empty or returns null, so the
    // two cases can be told apart in FailureReason().
    if (!Fabricas.Menu) return Falla(std::string("no maker of menus for ") + fichero);
    CControlador* ctrl = Fabricas.Menu(fichero, seccion);
    return ctrl ? ctrl : Falla(std::string("the menu of ") + fichero + " could not be made");
}

CControlador* CActividadesMgr::HacerEscena(const char* fichero, const char* seccion, bool interactiva) {
    if (!Fabricas.Escena) return Falla(std::string("no maker of scenes for ") + fichero);
    CControlador* ctrl = Fabricas.Escena(fichero, seccion, interactiva);
    return ctrl ? ctrl : Falla(std::string("the scene of ") + fichero + " could not be made");
}

CControlador* CActividadesMgr::HacerCapitulo(const char* fichero, const char* seccion, const char* escenaPrincipal,
                                             const char* partidaGuardada) {
    if (!Fabricas.Capitulo) return Falla(std::string("no maker of chapters for ") + fichero);
    CControlador* ctrl = Fabricas.Capitulo(fichero, seccion, escenaPrincipal, partidaGuardada);
    return ctrl ? ctrl : Falla(std::string("the chapter of ") + fichero + " could not be made");
}

CControlador* CActividadesMgr::Falla(const std::string& reason) {
    // Only the first reason is kept. Init clears Failure, so a later, more general failure never
    // hides the one that caused it.
    if (Failure.empty()) Failure = reason;
    return nullptr;
}
