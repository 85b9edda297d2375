/*
 * Finds the list's "CAJA TEXTO" controller, kept only when it casts to the text-box interface.
 */
#include "CajaTexto.h"

#include "CLstControladores.h"

CCajaTexto* CCajaTexto::De(CControlador* ctrl) { return dynamic_cast<CCajaTexto*>(ctrl); }

CCajaTexto* CCajaTexto::Buscar(const CLstControladores* lst) {
    // A null list gives null without searching.
    return lst ? De(lst->BuscarCtrl("CAJA TEXTO")) : nullptr;
}
