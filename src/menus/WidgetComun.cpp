/*
 * Helpers for the menu widgets: reading the pointer, the inner hit test, building a font path from
 * the configured folder and passing a script to the list's hook.
 */
#include "WidgetComun.h"

#include <SDL/SDL.h>

#include <cstring>

#include "CLstControladores.h"
#include "CtrlImagen.h"
#include "GameCfg.h"
#include "Script.h"
#include "System.h"

void PosicionRaton(int& x, int& y) {
    x = 0;
    y = 0;
    SDL_GetMouseState(&x, &y);
}

bool DentroDelInterior(const CCtrlImagen& c, int x, int y) {
    // Positions come from data: added in a wider type.
    long long cx = c.X, cy = c.Y, w = c.Ancho, h = c.Alto;
    // X=0, width 100: only 10 < x < 90 counts, both bounds excluded.
    return cx + w / 10 < x && x < cx + 9 * w / 10 && cy + h / 10 < y && y < cy + 9 * h / 10;
}

std::string RutaFuente(const SSystem* system, const char* fichero) {
    std::string ruta;
    if (system && system->pGameCfg) {
        const char* carpeta = system->pGameCfg->Fonts;
        // strnlen stops at the field's size, so a folder name that fills the field without a
        // terminator is still read within it.
        ruta.assign(carpeta, strnlen(carpeta, sizeof system->pGameCfg->Fonts));
    }
    return ruta + (fichero ? fichero : "");
}

void EjecutarScript(CControlador& ctrl, CScript& script) {
    // Through the list's hook, which reaches CCtrlMgrScripts::ExeScript of the live set.
    CLstControladores* lst = ctrl.pLstControladores;
    if (lst && CLstControladores::MgrScriptsHooks.Ejecutar) CLstControladores::MgrScriptsHooks.Ejecutar(*lst, script);
}
