// What the menu widgets share: the pointer position, the inner-80 % hit test and handing a
// script to the script manager.
#pragma once

#include <string>

class CControlador;
class CCtrlImagen;
class CScript;
struct SSystem;

// The pointer position from SDL's mouse state, in screen pixels.
void PosicionRaton(int& x, int& y);

// The mouse is over a widget only inside the inner 80 % of its image: a tenth of the width and of
// the height is left out on every side, edges excluded.
bool DentroDelInterior(const CCtrlImagen& ctrl, int x, int y);

// The configured fonts folder followed by the file name; the folder is read within its field.
std::string RutaFuente(const SSystem* system, const char* fichero);

// Hands a copy of the script to the list's script manager; nothing when there is none.
void EjecutarScript(CControlador& ctrl, CScript& script);
