// The saved-game checkpoint: the list's MatchGuardado is rebuilt in memory whenever a script
// named "autorun" starts; only Match.Save and the saved-game slots write it to a file.
#pragma once

#include <ctime>
#include <string>

class CIniFile;
class CLstControladores;

// Clears the writer and fills "FILEINFO", "SAVED_MATCH" (with the local date of `ahora`), every
// live initialised controller's own keys and "VARIABLES".
void TomarPuntoDeControl(CLstControladores& lst, time_t ahora);

// The clock checkpoints are dated with; time() unless a test replaces it.
extern time_t (*RelojPuntoDeControl)();

// Why a saved game that names this chapter and scene cannot be resumed; empty when it can. A
// chapter file's main section says "CAPITULO", or nothing, as its kind; any other file would run
// its sections as the chapter's own. Without a chapter (a game played on scenes alone) only the
// scene comes back, so it must be a scene file.
std::string PartidaNoReanudable(const char* capitulo, const char* escena);
// The same for an open saved-game file, by the keys of its main section.
std::string PartidaNoReanudable(const CIniFile& partida);
