/*
 * Builds the saved-game checkpoint in memory, decides whether a saved game can be resumed, and
 * writes the checkpoint to a file. TomarPuntoDeControl clears the list's MatchGuardado writer and
 * refills it. GuardarPuntoDeControl later reads that same writer back through its FILEINFO/Main
 * section, and it refuses to write when that section is absent or names nothing.
 * PartidaNoReanudable opens the chapter and scene definition files through LeerCabecera and
 * returns a reason in words, where an empty string means the game can be resumed.
 */
#include "PuntoDeControl.h"

#include <string>

#include "CLstControladores.h"
#include "IniFile.h"
#include "Log.h"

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
    // localtime_r fills a local copy, and the offsets follow struct tm: tm_year counts from 1900
    // and tm_mon from 0, so both are corrected before the five numbers are joined.
    localtime_r(&ahora, &local);
    std::string fecha = "(" + std::to_string(local.tm_year + 1900) + "," + std::to_string(local.tm_mon + 1) + "," +
                        std::to_string(local.tm_mday) + "," + std::to_string(local.tm_hour) + "," +
                        std::to_string(local.tm_min) + ")";
    match.WriteString("SAVED_MATCH", "Date", fecha.c_str());
    // The controllers' keys go in before the variable table, and both follow the SAVED_MATCH
    // section written above.
    lst.Save(match);
    lst.LstVariables.Save(match);
}

namespace {

// A definition file's main section and its kind, as far as the file can be read.
struct SCabecera {
    bool Existe = false;
    std::string Main, Tipo;
};

SCabecera LeerCabecera(const std::string& nombre) {
    SCabecera c;
    CIniFile file;
    // Existe records only whether the file opened; Main and Tipo are read either way.
    c.Existe = file.FileOpen(nombre.c_str(), TIPO_RECURSO);
    c.Main = file.GetString("FILEINFO", "Main");
    // Tipo is looked up only under a non-empty Main, so an empty Tipo means either no Main or no
    // Ctrl in it.
    if (!c.Main.empty()) c.Tipo = file.GetString(c.Main.c_str(), "Ctrl");
    return c;
}

// A chapter with no saved scene starts from its own main scene.
std::string EscenaNoReanudable(const char* escena) {
    const std::string sitio = escena ? escena : "";
    // No scene named counts as resumable, because the chapter alone is enough.
    if (sitio.empty()) return std::string();
    // The scene is opened with a leading slash, from the top of the resources; the chapter-less
    // branch below opens it as written.
    SCabecera c = LeerCabecera("/" + sitio);
    if (!c.Existe) return "its scene file is missing: " + sitio;
    if (!EqualsNoCase(c.Tipo, "ESCENA")) return "its \"Scene\" " + sitio + " is no scene";
    return std::string();
}

}  // namespace

std::string PartidaNoReanudable(const char* capitulo, const char* escena) {
    const std::string nombre = capitulo ? capitulo : "";
    if (!nombre.empty()) {
        SCabecera c = LeerCabecera(nombre);
        if (!c.Existe) return "its chapter file is missing: " + nombre;
        if (c.Main.empty()) return "its chapter file has no \"Main\": " + nombre;
        if (c.Tipo.empty()) return "its \"Chapter\" " + nombre + " has no \"Ctrl\", so it is no chapter";
        // The kind is compared ignoring case, so "Capitulo" passes as well.
        if (!EqualsNoCase(c.Tipo, "CAPITULO"))
            return "its \"Chapter\" " + nombre + " is a " + c.Tipo + " file, not a chapter";
        return EscenaNoReanudable(escena);
    }
    // Without a chapter the scene is the only thing that comes back, so naming nothing at all is
    // the one case that gets its own reason.
    const std::string sitio = escena ? escena : "";
    if (sitio.empty()) return "it names neither a \"Chapter\" nor a \"Scene\"";
    SCabecera c = LeerCabecera(sitio);
    if (c.Main.empty()) return "its scene has no \"Main\": " + sitio;
    if (!EqualsNoCase(c.Tipo, "ESCENA")) return "it names no \"Chapter\", and its \"Scene\" " + sitio + " is no scene";
    return std::string();
}

std::string PartidaNoReanudable(const CIniFile& partida) {
    // The chapter and scene keys are read from whichever section FILEINFO/Main names, not from a
    // fixed section.
    std::string main = partida.GetString("FILEINFO", "Main");
    return PartidaNoReanudable(partida.GetString(main.c_str(), "Chapter").c_str(),
                               partida.GetString(main.c_str(), "Scene").c_str());
}

bool GuardarPuntoDeControl(const CLstControladores& lst, const char* fichero) {
    // A refused name returns false here without this function's own log line.
    if (!COutputIniFile::NombreAdmitido(fichero, TIPO_GUARDADO)) return false;
    const COutputIniFile& match = lst.MatchGuardado;
    const char* main = match.FindValue("FILEINFO", "Main");
    std::string motivo = "no checkpoint has been taken yet";
    if (main) {
        // Whether the files it names can be found depends on the language folders of the moment,
        // which differ between a start-up and a game in progress: that is judged when it is
        // resumed. A checkpoint that names no file at all can never be.
        const char* capitulo = match.FindValue(main, "Chapter");
        const char* escena = match.FindValue(main, "Scene");
        // A key that is present but empty counts as naming nothing.
        const bool nombraAlgo = (capitulo && *capitulo) || (escena && *escena);
        motivo =
            nombraAlgo ? "" : "the checkpoint could not be resumed (it names neither a \"Chapter\" nor a \"Scene\")";
    }
    // The result of the writer's Save is returned as is; only the refusals above log here.
    if (motivo.empty()) return match.Save(fichero, TIPO_GUARDADO);
    Log(LOG_ERROR, "cannot save saved/%s: %s; the file is left as it was", fichero ? fichero : "", motivo.c_str());
    return false;
}
