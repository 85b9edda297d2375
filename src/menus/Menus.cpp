/*
 * Builds and runs a menu screen from a resource ini file. Init reseeds the random generator,
 * defines the menu from its own section and sets the window caption when AppName is given. It then
 * turns every section that has a "Ctrl" key into a script or a widget, and runs AutoRun once. Each
 * Update hands the SCRIPT sections to the script manager, which tracks their copies in
 * CopiasScripts.
 */
#include "Menus.h"

#include <SDL/SDL.h>

#include "CLstControladores.h"
#include "CheckBox.h"
#include "CtrlBoton.h"
#include "Dial.h"
#include "Idle.h"
#include "SelBox.h"
#include "SelMatch.h"
#include "TextEdit.h"
#include "CtrlImagen.h"
#include "MgrScripts.h"
#include "IniFile.h"
#include "Random.h"

CCtrlMenu::CCtrlMenu(const char* fichero, const char* seccion) : CCtrlBaseActividad(fichero, seccion) {}

CCtrlMenu::~CCtrlMenu() {
    // The destructor calls the base release directly; this class's Release only forwards to that
    // same call.
    CCtrlImagen::Release();
    LstScripts.Clear();
    AutoRun.reset();
}

EControladorResult CCtrlMenu::Init() {
    EngineRandomize();
    // Clearing first lets Init run again without doubling the SCRIPT sections.
    LstScripts.Clear();
    pLstControladores->NombreCtrlPulsado = "";

    CIniFile file;
    file.FileOpen(Fichero, TIPO_RECURSO);
    DefineFromIniFile(&file, Nombre);
    std::string appName = file.GetString(Nombre, "AppName");
    if (!appName.empty()) SDL_WM_SetCaption(appName.c_str(), appName.c_str());
    CrearHijos(file);

    // A fresh script for each Init replaces, and so frees, the one from the previous Init.
    AutoRun = std::make_unique<CScript>();
    AutoRun->Init(file, Nombre, "AutoRun", true);
    Ejecuta(*AutoRun);
    file.FileClose();
    return CCtrlImagen::Init();
}

int CCtrlMenu::Release() { return CCtrlImagen::Release(); }

EControladorResult CCtrlMenu::Update() {
    // Every frame while enabled: such scripts switch themselves off or wait on something; one
    // that waits is not handed again until its copy has ended.
    if (pLstControladores && pLstControladores->pMgrScripts)
        pLstControladores->pMgrScripts->ExeScriptsActivos(LstScripts, CopiasScripts);
    return CCtrlImagen::Update();
}

intptr_t CCtrlMenu::Mensajes(int, intptr_t, CControlador*) { return 0; }

void CCtrlMenu::CrearHijos(CIniFile& file) {
    // Sections are visited in file order, so scripts keep that order and widgets are inserted in
    // it.
    for (int i = 0; i < file.NumSections(); i++) {
        const char* seccion = file.SectionName(i);
        std::string ctrl = file.GetString(seccion, "Ctrl");
        if (ctrl.empty()) continue;
        if (EqualsNoCase(ctrl, "SCRIPT")) {
            // Script sections are added before the controller limit is checked, so a full list
            // still takes them.
            LstScripts.Add(new CScript(file, seccion, &pLstControladores->LstVariables, nullptr));
            continue;
        }
        // A full controller list takes no more children; making them would only set them aside.
        if (pLstControladores->NumControladores >= MAXCONTROLADORES) continue;
        if (CControlador* widget = CrearWidget(file, seccion, ctrl)) InsertarCtrl(widget);
    }
}

CControlador* CCtrlMenu::CrearWidget(CIniFile& file, const char* seccion, const std::string& ctrl) {
    if (EqualsNoCase(ctrl, "CURSOR")) {
        // When several CURSOR sections exist, the last one seen names the menu's cursor.
        pLstControladores->NombreCursor = seccion;
        return new CCtrlCursor(&file, seccion);
    }
    if (EqualsNoCase(ctrl, "BOTON")) return new CCtrlBoton(&file, seccion);
    if (EqualsNoCase(ctrl, "CHECKBOX")) return new CCtrlCheckBox(&file, seccion);
    if (EqualsNoCase(ctrl, "SELBOX")) return new CCtrlSelBox(&file, seccion);
    if (EqualsNoCase(ctrl, "SELMATCH")) return new CCtrlSelMatch(&file, seccion);
    if (EqualsNoCase(ctrl, "ASTROLABIO")) return new CCtrlAstrolabio(&file, seccion);
    if (EqualsNoCase(ctrl, "LAYER")) return new CCtrlIdle(&file, seccion);
    if (EqualsNoCase(ctrl, "TEXTEDIT")) return new CCtrlTextEdit(&file, seccion);
    return nullptr;  // any other kind is not a widget
}

void CCtrlMenu::Ejecuta(CScript& script) {
    if (pLstControladores && pLstControladores->pMgrScripts) pLstControladores->pMgrScripts->ExeScript(script);
}
