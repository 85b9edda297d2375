// Whether a controller pointer held across frames still names a live controller of the list.
// Pointers kept by the text box, dialogues and the helper (a waiter, an actor) are checked with it
// before every use.
#pragma once

#include "CLstControladores.h"

inline bool CtrlVivo(const CLstControladores* lst, const CControlador* ctrl) {
    if (!lst || !ctrl) return false;
    for (int i = 0; i < lst->NumControladores; i++)
        if (lst->Controladores[i] == ctrl) return true;
    return false;
}
