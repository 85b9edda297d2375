/*
 * Finds the scene's inventory: the controller named "Inventario", taken only when it implements
 * this interface.
 */
#include "InventarioEscena.h"

#include "CLstControladores.h"

CInventarioEscena* CInventarioEscena::De(CControlador* ctrl) { return dynamic_cast<CInventarioEscena*>(ctrl); }

CInventarioEscena* CInventarioEscena::Buscar(const CLstControladores* lst) {
    return lst ? De(lst->BuscarCtrl("Inventario")) : nullptr;
}
