#include "CtrlBaseActividad.h"

#include "Expresion.h"

// Keypad Enter pressed while Ctrl and Alt are held, in a game that has the variable QZVTEAM set.
const char* const CCtrlBaseActividad::EXPR_SALTAR_POR_DEFECTO =
    "KeySystem.IsKeyDown(CTRL)&&KeySystem.IsKeyDown(ALT)&&KeySystem.IsKeyDown(KP_ENTER)&&QZVTEAM";

CCtrlBaseActividad::CCtrlBaseActividad(const char* fichero, const char* section)
    : CCtrlImagen(nullptr, section, 0, 0, 300), Fichero(fichero), ExprSaltar(EXPR_SALTAR_POR_DEFECTO) {}

bool CCtrlBaseActividad::DebeSaltar() const { return CExpresion(ExprSaltar).GetValue() != 0; }
