// The script manager's verbs that read or write files: inserting the activity a definition file
// describes, saving the saved-game checkpoint, and the settings file. Saved games and settings
// files are bare file names in the saved-files folder; any other name reads and writes nothing.
#include "MgrScripts.h"

#include <cstdio>
#include <sstream>

#include "CLstControladores.h"
#include "IniFile.h"
#include "Log.h"
#include "MgrRecursos.h"
#include "PatternScan.h"
#include "PuntoDeControl.h"
#include "System.h"

namespace {

const char* const kSeccionAjustesVariables = "Variables";

struct SDescripcionActividad {
    std::string Main;
    std::string Ctrl;
    std::string Scene;
    std::string Chapter;
};

SDescripcionActividad LeerDescripcion(const char* fichero, ETipoDeArchivo tipo) {
    SDescripcionActividad d;
    CIniFile file(fichero, tipo);
    d.Main = file.GetString("FILEINFO", "Main");
    if (d.Main.empty()) return d;
    d.Ctrl = file.GetString(d.Main.c_str(), "Ctrl");
    d.Scene = file.GetString(d.Main.c_str(), "Scene");
    d.Chapter = file.GetString(d.Main.c_str(), "Chapter");
    return d;
}

}  // namespace

// A menu, a chapter, or a chapter that resumes a saved game; inserted into the list itself.
void CCtrlMgrScripts::VerboInsertarCtrl(SLlamada& llamada) {
    std::vector<SScanField> campos = ScanPattern(llamada.Args, "%[^,] , %[^\n]");
    std::string fichero = ScanText(campos, 0);
    bool guardado = EqualsNoCase(ScanText(campos, 1, "ResourceFile"), "SavedFile");
    const char* script = llamada.Script.Id.c_str();
    if (guardado && !CMgrRecursos::NombreDeGuardadoAdmitido(fichero.c_str())) return;
    CString ruta = guardado ? CString(fichero) : Relativo(llamada.Script, fichero);
    SDescripcionActividad d = LeerDescripcion(ruta.c_str(), guardado ? TIPO_GUARDADO : TIPO_RECURSO);
    if (d.Main.empty() || d.Ctrl.empty()) {
        Log(LOG_WARNING,
            guardado ? "script %s: saved game %s cannot be read or has no Main and Ctrl; it is not resumed"
                     : "script %s: the file %s cannot be read or has no Main and Ctrl; nothing is inserted",
            script, ruta.c_str());
        return;
    }

    const SFabricasActividad& fabricas = FabricasActividad;
    CControlador* actividad = nullptr;
    if (EqualsNoCase(d.Ctrl, "MENU")) {
        if (fabricas.Menu) actividad = fabricas.Menu(ruta.c_str(), d.Main.c_str());
    } else if (EqualsNoCase(d.Ctrl, "CAPITULO")) {
        if (fabricas.Capitulo) actividad = fabricas.Capitulo(ruta.c_str(), d.Main.c_str(), nullptr, nullptr);
    } else if (EqualsNoCase(d.Ctrl, "SAVEDMATCH")) {
        // A saved game that cannot be resumed leaves the game where it is. Without a chapter the
        // chapter made is empty and holds the saved scene.
        std::string motivo = PartidaNoReanudable(d.Chapter.c_str(), d.Scene.c_str());
        if (!motivo.empty()) {
            Log(LOG_WARNING, "script %s: the saved game %s is not resumed: %s", script, ruta.c_str(), motivo.c_str());
            return;
        }
        if (fabricas.Capitulo)
            actividad = fabricas.Capitulo(d.Chapter.c_str(), d.Chapter.c_str(), d.Scene.c_str(), ruta.c_str());
    }
    if (!actividad)
        Log(LOG_WARNING, "script %s: %s has Ctrl=%s, which InsertCtrlFromIniFile cannot insert", script, ruta.c_str(),
            d.Ctrl.c_str());
    pLstControladores->InsertarCtrl(actividad);
}

void CCtrlMgrScripts::VerboMatchSave(SLlamada& llamada) {
    GuardarPuntoDeControl(*pLstControladores, llamada.Args.c_str());
}

// The names after the file's are the variables the settings keep (section "Variables").
void CCtrlMgrScripts::VerboConfigSave(SLlamada& llamada) {
    std::vector<SScanField> campos = ScanPattern(llamada.Args, "%[^,] , %[^\n]");
    std::string fichero = ScanText(campos, 0);
    CMgrRecursos* recursos = Recursos();
    if (!recursos || !pSystem || !COutputIniFile::NombreAdmitido(fichero.c_str(), TIPO_GUARDADO)) return;
    const CAudio& musica = pLstControladores->Musica;
    COutputIniFile ajustes;
    ajustes.WriteInteger("Music", "Volume", musica.GetVolume());
    ajustes.WriteInteger("Music", "Mute", musica.GetMute() ? 1 : 0);
    ajustes.WriteInteger("Sound", "Volume", pSystem->MasterVolume);
    ajustes.WriteString("Idioma", "0", recursos->GetIdioma(0).c_str());
    ajustes.WriteString("Idioma", "1", recursos->GetIdioma(1).c_str());
    std::vector<std::string> nombres;
    std::stringstream lista(ScanText(campos, 1));
    for (std::string nombre; std::getline(lista, nombre, ',');) nombres.push_back(nombre);
    pLstControladores->LstVariables.MakeGlobalAndKeepWithSettings(ajustes, kSeccionAjustesVariables, nombres);
    ajustes.Save(fichero.c_str(), TIPO_GUARDADO);
}

// Only with the second word "General"; every value missing from the file keeps its current one.
void CCtrlMgrScripts::VerboConfigLoad(SLlamada& llamada) {
    std::vector<SScanField> campos = ScanPattern(llamada.Args, "%[^,] , %[^\n]");
    std::string fichero = ScanText(campos, 0);
    CMgrRecursos* recursos = Recursos();
    if (!EqualsNoCase(ScanText(campos, 1, "ResourceFile"), "General")) return;
    if (!recursos || !pSystem || !CMgrRecursos::NombreDeGuardadoAdmitido(fichero.c_str())) return;
    CIniFile ajustes;
    if (!ajustes.FileOpen(fichero.c_str(), TIPO_GUARDADO)) return;
    CAudio& musica = pLstControladores->Musica;
    musica.SetVolume(ajustes.ReadInteger("Music", "Volume", musica.GetVolume()));
    musica.SetMute(ajustes.ReadInteger("Music", "Mute", musica.GetMute() ? 1 : 0) != 0);
    pSystem->MasterVolume = ajustes.ReadInteger("Sound", "Volume", pSystem->MasterVolume);
    std::string idioma0 = ajustes.GetString("Idioma", "0", recursos->GetIdioma(0).c_str());
    std::string idioma1 = ajustes.GetString("Idioma", "1", recursos->GetIdioma(1).c_str());
    recursos->SetIdioma(0, idioma0.c_str());
    recursos->SetIdioma(1, idioma1.c_str());
    pLstControladores->LstVariables.LoadSettings(ajustes, kSeccionAjustesVariables);
}
