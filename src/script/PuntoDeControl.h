// The saved-game checkpoint: the list's MatchGuardado is rebuilt in memory whenever a script
// named "autorun" starts; only Match.Save and the saved-game slots write it to a file.
#pragma once

#include <ctime>
#include <string>

class CIniFile;
class CLstControladores;
class COutputIniFile;

// Clears the writer and fills "FILEINFO", "SAVED_MATCH" (with the local date of `ahora`), every
// live initialised controller's own keys and "VARIABLES".
void TomarPuntoDeControl(CLstControladores& lst, time_t ahora);

// The clock checkpoints are dated with; time() unless a test replaces it.
extern time_t (*RelojPuntoDeControl)();

// Why a saved game that names this chapter and scene cannot be resumed; empty when it can. A
// chapter file's main section says "CAPITULO" as its kind; any other file would run its sections
// as the chapter's own. The scene, when one is named, must be a scene file: the
// chapter shows it first (named from the top of the resources), and anything else leaves the
// screen black. Without a chapter (a game played on scenes alone) only the scene comes back.
std::string PartidaNoReanudable(const char* capitulo, const char* escena);
// The same for an open saved-game file, by the keys of its main section.
std::string PartidaNoReanudable(const CIniFile& partida);

// Writes the list's checkpoint as the saved game `fichero` (a bare name in the saved folder: any
// other name is refused first, with its own line). A checkpoint that does not exist yet, or that
// names neither chapter nor scene (taken where no chapter runs, such as a menu) and so could never
// be resumed, is not written: the file on disk stays as it was, and one line says why, as for
// every save that fails. True when the file was written.
bool GuardarPuntoDeControl(const CLstControladores& lst, const char* fichero);
