/*
 * Base of every controller: it counts instances, gets its system and controller list from the
 * two-argument Init, and is marked as initialised by the no-argument Init. Release and the
 * destructor remove its children through the list when IndDestruirHijos is set. The default
 * virtual methods draw nothing, answer messages with 1 and let Update continue. InsertarCtrl
 * attaches a child, and EnviarComando passes a command text to another controller's Mensajes.
 */
#include "Controlador.h"

#include "CLstControladores.h"

// NumCreados only ever grows. NumEnMemoria also drops in the destructor, so it counts the
// controllers still alive.
int CControlador::NumCreados = 0;
int CControlador::NumEnMemoria = 0;

CControlador::CControlador(const char* nombre, CControlador* padre)
    : pSystem(nullptr),
      pLstControladores(nullptr),
      IndDestruirHijos(true),
      IndInicializado(false),
      Layer(1),
      ZOrder(-1),
      Nombre(nombre),
      pPadre(padre) {
    // Every render-pass slot starts at -1, the same as ZOrder.
    for (int& z : ZOrders) z = -1;
    ++NumCreados;
    ++NumEnMemoria;
}

CControlador::~CControlador() {
    // A derived destructor cannot be reached from here, so only the base's share of Release runs.
    if (IndInicializado) {
        IndInicializado = false;
        if (IndDestruirHijos) EliminarHijos();
    }
    --NumEnMemoria;
}

int CControlador::Init(SSystem* system, CLstControladores* lst) {
    pSystem = system;
    pLstControladores = lst;
    return 0;
}

EControladorResult CControlador::Init() {
    IndInicializado = true;
    return CTRL_CONTINUAR;
}

int CControlador::Release() {
    IndInicializado = false;
    if (IndDestruirHijos) EliminarHijos();
    return 0;
}

void CControlador::EliminarHijos() {
    // Without a list no child can be found, so a controller that never got the two-argument Init
    // removes nothing.
    if (!pLstControladores) return;
    // Each removal releases the child, which removes its own children first.
    while (CControlador* child = pLstControladores->BuscarHijosCtrl(this))
        pLstControladores->EliminarCtrl(child);
}

EControladorResult CControlador::Update() { return CTRL_CONTINUAR; }
int CControlador::PreRender() { return 0; }
int CControlador::Render(int) { return 0; }
int CControlador::NumRenders() { return 1; }
intptr_t CControlador::Mensajes(int, intptr_t, CControlador*) { return 1; }
void CControlador::Save(COutputIniFile&) {}
void CControlador::Load(CIniFile&) {}
bool CControlador::PedirCursor(const char*) { return false; }

int CControlador::InsertarCtrl(CControlador* child) {
    if (!child) return 1;
    // The parent is set before the list sees the child, because the list initialises it at once
    // and its Init may look at pPadre.
    child->pPadre = this;
    ENGINE_ASSERT(pLstControladores);
    pLstControladores->InsertarCtrl(child);
    return 1;
}

// A controller without a list cannot ask for a cursor and gets false.
bool CControlador::SetCursor(const char* nombre) { return pLstControladores && pLstControladores->SetCursor(nombre); }

intptr_t CControlador::EnviarComando(CControlador* receiver, const char* text) {
    if (!receiver) return 0;
    // Only the address of the text is passed, so the receiver must read it during this call. A
    // null receiver gets nothing and the result is 0.
    return receiver->Mensajes(MSG_COMANDO, TextoAParam(text), this);
}
