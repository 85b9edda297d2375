#include "PuntoDeControl.h"

#include <string>

#include "CLstControladores.h"
#include "IniFile.h"

namespace {
time_t RelojDelSistema() { return time(nullptr); }
}  // namespace

time_t (*RelojPuntoDeControl)() = RelojDelSistema;

void TomarPuntoDeControl(CLstControladores& lst, time_t ahora) {
    COutputIniFile& match = lst.MatchGuardado;
    match.Clear();
    match.WriteString("FILEINFO", "Copyright", "Saved game");
    match.WriteString("FILEINFO", "Main", "SAVED_MATCH");
    match.WriteString("SAVED_MATCH", "Ctrl", "SavedMatch");
    match.WriteInteger("SAVED_MATCH", "LevelText", lst.LstVariables.Get("LevelText"));
    match.WriteString("SAVED_MATCH", "Img(default)", "INFILE(IMAGES,Image1)");
    struct tm local {};
    localtime_r(&ahora, &local);
    std::string fecha = "(" + std::to_string(local.tm_year + 1900) + "," + std::to_string(local.tm_mon + 1) + "," +
                        std::to_string(local.tm_mday) + "," + std::to_string(local.tm_hour) + "," +
                        std::to_string(local.tm_min) + ")";
    match.WriteString("SAVED_MATCH", "Date", fecha.c_str());
    lst.Save(match);
    lst.LstVariables.Save(match);
}

std::string CapituloNoReanudable(const char* capitulo) {
    std::string nombre = capitulo ? capitulo : "";
    CIniFile file;
    if (nombre.empty()) return "it names no \"Chapter\"";
    if (!file.FileOpen(nombre.c_str(), TIPO_RECURSO)) return "its chapter file is missing: " + nombre;
    std::string main = file.GetString("FILEINFO", "Main");
    if (main.empty()) return "its chapter file has no \"Main\": " + nombre;
    std::string ctrl = file.GetString(main.c_str(), "Ctrl");
    if (!ctrl.empty() && !EqualsNoCase(ctrl, "CAPITULO"))
        return "its \"Chapter\" " + nombre + " is a " + ctrl + " file, not a chapter";
    return std::string();
}
