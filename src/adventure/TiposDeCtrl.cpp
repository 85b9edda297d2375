#include "TiposDeCtrl.h"

#include "FabricasActividades.h"
#include "FabricasAventura.h"
#include "GeneralFuntions.h"
#include "IniFile.h"
#include "Log.h"

namespace {

// Kinds read by others than the two tables of makers: the start file, chapters, scenes, menus
// and the pieces of activities.
const char* const OtrosTipos[] = {
    "SCRIPT", "LSTACTIVIDADES", "CAPITULO", "ESCENA",  "MENU", "SAVEDMATCH", "CHECKBOX", "SELBOX",
    "SELMATCH", "TEXTEDIT", "ASTROLABIO", "CESTA", "DADO", "FICHA", "option",
};

}  // namespace

bool EsTipoDeCtrlConocido(const std::string& ctrl) {
    if (CFabricasAventura::Conoce(ctrl.c_str()) || CFabricasActividades::Conoce(ctrl.c_str())) return true;
    for (const char* tipo : OtrosTipos)
        if (EqualsNoCase(ctrl, tipo)) return true;
    return false;
}

void AvisarSiTipoDeCtrlDesconocido(const CIniFile& file, const char* seccion, const std::string& ctrl) {
    if (EsTipoDeCtrlConocido(ctrl)) return;
    LogDesde(LOG_WARNING, SOrigenLog::Seccion(file.NombreArchivo.c_str(), seccion),
             "Ctrl=%s is no kind of controller this engine makes; the section makes nothing", ctrl.c_str());
}
