// A controller that another one finds by name and uses across frames (the player, the text box,
// the inventory, a launched activity). The name is looked up again only when controllers were
// made or destroyed since the last look-up, or when the name asked for changed, so neither a hit
// nor a miss costs a search every frame; a controller is handed out only while it is still live,
// still bears the name and is of the class asked for.
#pragma once

#include <string>

#include "CLstControladores.h"
#include "Controlador.h"

template <class T>
class CRefControlador {
public:
    // The live controller of that name when it is a T, else null.
    T* Get(const CLstControladores* lst, const char* nombre) {
        if (!lst || !nombre) return nullptr;
        bool vigente = lst == Lst && Creados == CControlador::NumCreados && EnMemoria == CControlador::NumEnMemoria &&
                       EqualsNoCase(Nombre, nombre);
        // A controller renamed in place keeps the counters as they were.
        if (vigente && Ctrl && !(Ctrl->Nombre == nombre)) vigente = false;
        if (!vigente) Buscar(lst, nombre);
        return Objeto;
    }

    void Olvidar() {
        Lst = nullptr;
        Ctrl = nullptr;
        Objeto = nullptr;
    }

private:
    const CLstControladores* Lst = nullptr;
    int Creados = -1;
    int EnMemoria = -1;
    std::string Nombre;
    CControlador* Ctrl = nullptr;
    T* Objeto = nullptr;

    void Buscar(const CLstControladores* lst, const char* nombre) {
        Lst = lst;
        Creados = CControlador::NumCreados;
        EnMemoria = CControlador::NumEnMemoria;
        Nombre = nombre;
        Ctrl = lst->BuscarCtrl(nombre);
        Objeto = dynamic_cast<T*>(Ctrl);
        if (!Objeto) Ctrl = nullptr;
    }
};

// Whether the controller is still one of the list's live controllers (identity only; nothing is
// called through the pointer).
inline bool EstaEnLaLista(const CLstControladores* lst, const CControlador* ctrl) {
    if (!lst || !ctrl) return false;
    for (int i = 0; i < lst->NumControladores; i++)
        if (lst->Controladores[i] == ctrl) return true;
    return false;
}
