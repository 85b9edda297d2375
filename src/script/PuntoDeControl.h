// The saved-game checkpoint: the list's MatchGuardado is rebuilt in memory whenever a script
// named "autorun" starts; only Match.Save and the saved-game slots write it to a file.
#pragma once

#include <ctime>
#include <string>

class CLstControladores;

// Clears the writer and fills "FILEINFO", "SAVED_MATCH" (with the local date of `ahora`), every
// live initialised controller's own keys and "VARIABLES".
void TomarPuntoDeControl(CLstControladores& lst, time_t ahora);

// The clock checkpoints are dated with; time() unless a test replaces it.
extern time_t (*RelojPuntoDeControl)();

// Why a saved game cannot be resumed with the chapter file it names: the file is missing, has no
// main section, or describes something else (a scene, a menu, an activity). Empty when it can.
// A chapter file's main section says "CAPITULO", or nothing, as its kind.
std::string CapituloNoReanudable(const char* capitulo);
