// Whether a controller pointer held across frames still names a live controller of the list, for
// a list that may be absent. Pointers kept by the text box, dialogues and the helper (a waiter, an
// actor) are checked with it before every use.
#pragma once

#include "CLstControladores.h"

inline bool CtrlVivo(const CLstControladores* lst, const CControlador* ctrl) {
    return lst && ctrl && lst->Contiene(ctrl);
}
