/*
 * Keeps the live controllers in a fixed array and runs update, pre-render and render passes over
 * them. It can also move the whole set in and out of a single suspended set. Every call into
 * controllers is wrapped in a CPaso. A controller removed while any pass runs is only nulled out
 * of its slot and queued in Pendientes, then destroyed once the outermost pass returns. Slots are
 * compacted only before drawing, so indices held by a running update pass stay valid. Suspend,
 * wake, finish-all and exit results restart the update pass, and a fresh set gets its script
 * manager through MgrScriptsHooks.
 */
#include "CLstControladores.h"

#include <algorithm>

#include "SDLTimer.h"
#include "Script.h"
#include "System.h"

namespace {
// Result codes that restart a pass may come back in the same frame (a script that suspends or
// restarts in a loop); past this many the pass ends and the next frame goes on.
const int MAX_REINICIOS_POR_PASADA = 64;
}  // namespace

// Both hooks start empty; without Crear, a fresh live set gets no script manager.
CLstControladores::SMgrScriptsHooks CLstControladores::MgrScriptsHooks;

// ---------------------------------------------------------------------------------------------
void CLstControladores::CTRLSDORMIDOS::Clear() {
    // The array is detached before the entries are deleted, so a destructor that reaches back into
    // the set finds it already empty. Entries are deleted without Release.
    CControlador** ctrls = Ctrls;
    int count = NumCtrls;
    Ctrls = nullptr;
    NumCtrls = 0;
    for (int i = 0; i < count; i++) delete ctrls[i];
    delete[] ctrls;
}

// ---------------------------------------------------------------------------------------------
CLstControladores::CLstControladores()
    : pSystem(nullptr),
      NumControladores(0),
      Controladores(),
      Nivel(0),
      pMgrScripts(nullptr),
      ScriptPendiente(nullptr),
      Actores(true),
      ScrollX(100),
      ScrollY(0),
      AnchoMundo(0),
      AltoMundo(0),
      PasosActivos(0),
      Entradas(),
      pCursorCache(nullptr),
      CursorCacheValido(false) {}

CLstControladores::~CLstControladores() {
    // Release brings back the suspended set only when it holds entries. Clear also frees the empty
    // array that a Dormir of an empty list leaves behind.
    Release();
    Dormidos.Clear();  // a set suspended with nothing in it still holds its array
    BorrarScriptPendiente();
}

void CLstControladores::Init(SSystem* system) {
    pSystem = system;
    // Music is set up only when there is a system, at volume 50. The loop then initialises any
    // controller not yet initialised, and the CPaso defers removals made during those Inits.
    MgrLocuciones.Init(system);
    if (system) {
        Musica.Init(system);
        Musica.SetVolume(50);
    }
    CPaso paso(*this);
    for (int i = 0; i < NumControladores; i++)
        if (Controladores[i] && !Controladores[i]->IndInicializado) Controladores[i]->Init();
}

// ---------------------------------------------------------------------------------------------
// Insertion, removal and look-ups

bool CLstControladores::InsertarCtrl(CControlador* ctrl) {
    if (!ctrl) return false;
    // A controller already in the list is accepted again without a second Init.
    if (IndiceDe(ctrl) >= 0) return true;
    if (NumControladores >= MAXCONTROLADORES) {
        // A refused controller is still bound to the system and the list, but the list never runs
        // its argument-free Init.
        ctrl->Init(pSystem, this);
        Rechazados.push_back(ctrl);
        return false;
    }
    Controladores[NumControladores++] = ctrl;
    // A newly inserted controller may carry the cursor's name, so the cached look-up is dropped.
    CursorCacheValido = false;
    // The CPaso turns a removal made inside this Init into a deferred one, so the controller is
    // not freed during its own call.
    CPaso paso(*this);
    ctrl->Init(pSystem, this);
    ctrl->Init();
    return true;
}

void CLstControladores::EliminarCtrl(CControlador* ctrl) {
    int index = IndiceDe(ctrl);
    if (index >= 0) Quitar(index);
}

void CLstControladores::EliminarCtrl(const char* nombre) {
    // An empty or unknown name finds nothing, so nothing is removed.
    EliminarCtrl(BuscarCtrl(nombre));
}

CControlador* CLstControladores::BuscarCtrl(const char* nombre) const {
    // Only the live set is searched, and the first match in list order wins. Suspended, pending
    // and refused controllers are never found.
    if (!nombre || !nombre[0]) return nullptr;
    for (int i = 0; i < NumControladores; i++)
        if (Controladores[i] && Controladores[i]->Nombre == nombre) return Controladores[i];
    return nullptr;
}

CControlador* CLstControladores::BuscarHijosCtrl(const CControlador* padre) const {
    // A null parent matches controllers that have none, including the orphans that HuerfanosDe
    // leaves.
    for (int i = 0; i < NumControladores; i++)
        if (Controladores[i] && Controladores[i]->pPadre == padre) return Controladores[i];
    return nullptr;
}

CLst<CControlador> CLstControladores::BuscarTodosLosHijosCtrl(const CControlador* padre) const {
    CLst<CControlador> hijos(false);
    for (int i = 0; i < NumControladores; i++)
        if (Controladores[i] && Controladores[i]->pPadre == padre) hijos.Add(Controladores[i]);
    return hijos;
}

bool CLstControladores::SetCursor(const char* nombre) {
    // Asked by many controllers every frame: remember the answer, missing or not, until the set
    // of controllers or the cursor's name changes.
    if (!CursorCacheValido || strcmp(NombreCursorCache.c_str(), NombreCursor.c_str()) != 0) {
        pCursorCache = BuscarCtrl(NombreCursor);
        NombreCursorCache = NombreCursor;
        CursorCacheValido = true;
    }
    // Gives false when no live controller has the cursor's name. A null cursor name is passed on
    // as empty.
    return pCursorCache && pCursorCache->PedirCursor(nombre ? nombre : "");
}

int CLstControladores::IndiceDe(const CControlador* ctrl) const {
    if (!ctrl) return -1;
    for (int i = 0; i < NumControladores; i++)
        if (Controladores[i] == ctrl) return i;
    return -1;
}

void CLstControladores::Quitar(int index) {
    // The slot is nulled, not closed up, so a running update pass keeps its indices; Compactar
    // closes the gaps before drawing.
    CControlador* ctrl = Controladores[index];
    Controladores[index] = nullptr;
    CursorCacheValido = false;
    if (EsMgrScripts(ctrl)) pMgrScripts = nullptr;  // nobody may reach a removed manager
    if (PasosActivos > 0) {
        // Its release comes later, but the children it would release leave the list now, so
        // that a look-up by name finds a replacement of the same name, not a dying child.
        if (ctrl->IndInicializado && ctrl->IndDestruirHijos)
            while (CControlador* hijo = BuscarHijosCtrl(ctrl)) Quitar(IndiceDe(hijo));
        Pendientes.push_back(ctrl);  // still running somewhere up the stack
    } else {
        // With no pass running, the controller is released and deleted at once.
        Destruir(ctrl);
    }
}

// The manager derives from CControlador alone, so both pointers share one address.
bool CLstControladores::EsMgrScripts(const CControlador* ctrl) const {
    return pMgrScripts && static_cast<const void*>(pMgrScripts) == static_cast<const void*>(ctrl);
}

void CLstControladores::Destruir(CControlador* ctrl) {
    // Release runs only for a controller whose Init ran. The address is kept as a number so that,
    // after delete, it only matches pPadre fields and never reaches the freed object.
    if (ctrl->IndInicializado) ctrl->Release();
    uintptr_t key = reinterpret_cast<uintptr_t>(ctrl);
    delete ctrl;
    HuerfanosDe(reinterpret_cast<const CControlador*>(key));
}

void CLstControladores::LiberarPendientes() {
    // Each entry is taken off the queue before it is destroyed, and the queue is checked again
    // after each one. Controllers are destroyed in the order they were removed.
    while (!Pendientes.empty()) {
        CControlador* ctrl = Pendientes.front();
        Pendientes.erase(Pendientes.begin());
        Destruir(ctrl);
    }
}

bool CLstControladores::EstaPendiente(const CControlador* ctrl) const {
    // Render uses this to skip controllers removed earlier in the same render pass.
    return std::find(Pendientes.begin(), Pendientes.end(), ctrl) != Pendientes.end();
}

void CLstControladores::HuerfanosDe(const CControlador* padre) {
    // Children the released controller did not own stay behind without a parent.
    auto suelta = [padre](CControlador* c) {
        if (c && c->pPadre == padre) c->pPadre = nullptr;
    };
    // All four places that hold controllers are swept, so no pPadre keeps the freed address.
    for (int i = 0; i < NumControladores; i++) suelta(Controladores[i]);
    for (int i = 0; i < Dormidos.NumCtrls; i++) suelta(Dormidos.Ctrls[i]);
    for (CControlador* c : Pendientes) suelta(c);
    for (CControlador* c : Rechazados) suelta(c);
}

void CLstControladores::Compactar() {
    // Order is kept. Example: [A, null, B, null] with count 4 becomes [A, B] with count 2, and the
    // two tail slots are nulled.
    int used = 0;
    for (int i = 0; i < NumControladores; i++)
        if (Controladores[i]) Controladores[used++] = Controladores[i];
    for (int i = used; i < NumControladores; i++) Controladores[i] = nullptr;
    NumControladores = used;
}

// ---------------------------------------------------------------------------------------------
// Update pass

int CLstControladores::Update() {
    int reinicios = 0;
    for (int i = 0; i < NumControladores; i++) {
        CControlador* ctrl = Controladores[i];
        if (!ctrl) continue;
        int result;
        {
            // The CPaso ends before the result is handled, so controllers removed during this
            // update are destroyed before the whole set is suspended or swept.
            CPaso paso(*this);
            // A controller inserted during the pass but not yet initialised is initialised here,
            // before its first update.
            if (!ctrl->IndInicializado) ctrl->Init();
            // A controller removed during its own Init is not updated any more.
            result = Controladores[i] == ctrl ? ctrl->Update() : CTRL_CONTINUAR;
            // It is removed only if the slot still holds it, since its own Update may already have
            // removed it.
            if (result == CTRL_ELIMINARME && Controladores[i] == ctrl) Quitar(i);
        }
        bool exit = false;
        // Results that leave the set as it is simply move on to the next slot.
        if (!ProcesarResultado(result, exit)) continue;
        if (exit) return 1;
        if (++reinicios > MAX_REINICIOS_POR_PASADA) break;
        // -1 makes the loop's increment restart at slot 0 with the changed set. Example: the 65th
        // restart in one call breaks out instead, leaving the rest of the pass to the next frame.
        i = -1;
    }
    // 1 once the list is empty; CActividadesMgr::Update hands this on unchanged.
    return NumControladores <= 0 ? 1 : 0;
}

// Carries out a result that changes the whole set; true when the pass must restart.
bool CLstControladores::ProcesarResultado(int result, bool& exit) {
    switch (result) {
    // Suspend: the live set moves to Dormidos, and a fresh set starts with a new manager and runs
    // the pending script.
    case CTRL_DORMIR:
        Dormir();
        NuevoMgrScripts();
        EjecutarScriptPendiente();
        return true;
    case CTRL_FINALIZARTODO:
    case CTRL_DESPERTAR:
    case CTRL_EXIT:
        // EXIT and FINALIZARTODO loop until nothing is left: the first round sweeps the live set
        // and wakes the suspended one, the next sweeps that too. DESPERTAR stops after one round.
        // Example: with live A, B and suspended C, D, DESPERTAR leaves C and D, while
        // FINALIZARTODO leaves none.
        do {
            BarridoDeBorrado();
            Despertar(true);
        } while (result != CTRL_DESPERTAR && NumControladores != 0);
        if (result == CTRL_EXIT) {
            exit = true;
            return true;
        }
        // A woken set keeps its own manager; a new one is made only when none came back, as after
        // FINALIZARTODO.
        if (!pMgrScripts) NuevoMgrScripts();
        EjecutarScriptPendiente();
        return true;
    default:
        return false;  // continue, removed, or no valid result
    }
}

void CLstControladores::Dormir() {
    // Only one level is kept: an earlier suspended set is deleted here without Release.
    Dormidos.Clear();
    Dormidos.pMgrScripts = pMgrScripts;
    // The array has at least one slot, value-initialised to null, so even an empty list leaves an
    // array for a later Clear.
    Dormidos.Ctrls = new CControlador*[std::max(NumControladores, 1)]();
    Dormidos.NumCtrls = 0;
    // Game time and sounds are frozen with the set and restored by Despertar.
    Dormidos.TotalTime = TiempoTotal();
    PausarSonidos(true);
    for (int i = 0; i < NumControladores; i++) {
        if (Controladores[i]) Dormidos.Ctrls[Dormidos.NumCtrls++] = Controladores[i];
        Controladores[i] = nullptr;
    }
    NumControladores = 0;
    pMgrScripts = nullptr;
    CursorCacheValido = false;
}

void CLstControladores::BarridoDeBorrado() {
    // During a pass each Quitar only queues its controller. The count is zeroed afterwards because
    // Quitar leaves null slots behind.
    for (int i = 0; i < NumControladores; i++)
        if (Controladores[i]) Quitar(i);
    pMgrScripts = nullptr;
    NumControladores = 0;
    CursorCacheValido = false;
}

void CLstControladores::Despertar(bool reanudarSonidos) {
    // Callers sweep first, so the woken entries fill the list from slot 0. With nothing suspended,
    // the live set is left as it is.
    if (Dormidos.Vacio()) return;
    for (int i = 0; i < Dormidos.NumCtrls; i++) {
        // Each entry leaves the set as it comes back, so clearing the set frees none of them.
        CControlador* ctrl = Dormidos.Ctrls[i];
        Dormidos.Ctrls[i] = nullptr;
        if (ctrl) Controladores[NumControladores++] = ctrl;
    }
    pMgrScripts = Dormidos.pMgrScripts;
    if (reanudarSonidos) PausarSonidos(false);
    Dormidos.pMgrScripts = nullptr;
    Dormidos.Clear();
    // Clear leaves TotalTime untouched, so the timer goes back to the moment of the suspend and
    // time spent suspended is not counted.
    RestaurarTiempoTotal(Dormidos.TotalTime);
    CursorCacheValido = false;
}

void CLstControladores::NuevoMgrScripts() {
    // The old pointer is dropped before the hook runs; the manager it named has already been swept
    // or suspended by the caller.
    pMgrScripts = nullptr;
    if (MgrScriptsHooks.Crear) MgrScriptsHooks.Crear(*this);
}

void CLstControladores::EjecutarScriptPendiente() {
    if (!ScriptPendiente) return;
    // The script is deleted whether or not a manager and a hook were there to run it.
    if (pMgrScripts && MgrScriptsHooks.Ejecutar) MgrScriptsHooks.Ejecutar(*this, *ScriptPendiente);
    BorrarScriptPendiente();
}

void CLstControladores::BorrarScriptPendiente() {
    delete ScriptPendiente;
    ScriptPendiente = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Render pass

void CLstControladores::PreRender() {
    // Compacting happens before any controller of this pass is called, so no slot shifts under a
    // running call from this pass.
    Compactar();
    CPaso paso(*this);
    for (int i = 0; i < NumControladores; i++)
        if (Controladores[i]) Controladores[i]->PreRender();
}

void CLstControladores::Render() {
    Compactar();
    CPaso paso(*this);
    int count = RecogerRenders();
    // Entries are sorted by layer, then Z, then collection order, which makes the result
    // deterministic for equal keys.
    std::sort(Entradas, Entradas + count, [](const SRenderEntry& a, const SRenderEntry& b) {
        if (a.Layer != b.Layer) return a.Layer < b.Layer;
        if (a.Z != b.Z) return a.Z < b.Z;
        return a.Orden < b.Orden;
    });
    for (int i = 0; i < count; i++)
        if (!EstaPendiente(Entradas[i].Ctrl)) Entradas[i].Ctrl->Render(Entradas[i].Render);
}

// Fills Entradas in list order, the passes of one controller from the last to the first.
int CLstControladores::RecogerRenders() {
    int count = 0;
    for (int i = 0; i < NumControladores; i++) {
        CControlador* ctrl = Controladores[i];
        if (!ctrl || !ctrl->IndInicializado) continue;
        int num = ctrl->NumRenders();
        // Passes are collected from last to first, so with equal layer and Z a controller's higher
        // passes draw first. Example: three passes collected from count 5 give passes 2, 1 and 0
        // the Orden values 5, 6 and 7.
        for (int render = num - 1; render >= 0; render--) {
            ENGINE_ASSERT(render<MAXZORDERS);
            // Beyond MAXRENDERS entries, the rest of the frame's passes are left out without
            // notice.
            if (count >= MAXRENDERS) return count;
            // Pass 0 takes ZOrder; every other pass takes its own ZOrders entry.
            int z = render == 0 ? ctrl->ZOrder : ctrl->ZOrders[render];
            Entradas[count] = SRenderEntry{ctrl, render, ctrl->Layer, z, count};
            count++;
        }
    }
    return count;
}

// ---------------------------------------------------------------------------------------------
// Saved games and shutdown

void CLstControladores::Save(COutputIniFile& file) {
    CPaso paso(*this);
    for (int i = 0; i < NumControladores; i++)
        if (Controladores[i] && Controladores[i]->IndInicializado) Controladores[i]->Save(file);
}

void CLstControladores::Load(CIniFile& file) {
    CPaso paso(*this);
    for (int i = 0; i < NumControladores; i++)
        if (Controladores[i]) Controladores[i]->Load(file);
}

void CLstControladores::Release() {
    // Repeats until nothing is left: each round frees the live set and brings back the suspended
    // one, without resuming sounds.
    do {
        BarridoDeBorrado();
        Despertar(false);
    } while (NumControladores != 0);
    std::vector<CControlador*> rechazados;
    // The refused list is swapped out first, so the HuerfanosDe run by each Destruir sees it empty
    // rather than the vector being walked here.
    rechazados.swap(Rechazados);
    for (CControlador* ctrl : rechazados) Destruir(ctrl);
}

// ---------------------------------------------------------------------------------------------
// Actor table

void CLstControladores::AddActor(const char* actor, const char* control) {
    // Rows are appended without a duplicate check; look-ups return the first match.
    Actores.Add(new CElemLstActores(actor, control));
}

CString CLstControladores::BuscarControlDeActor(const char* actor) const {
    for (int i = 0; i < Actores.Count; i++)
        if (Actores.Is(i) && Actores[i].NombreActor == (actor ? actor : "")) return Actores[i].NombreControl;
    // An unknown actor maps to its own name.
    return CString(actor);
}

void CLstControladores::EliminarActorDeControl(const char* control) {
    // Only the first row naming that controller is removed.
    for (int i = 0; i < Actores.Count; i++)
        if (Actores.Is(i) && Actores[i].NombreControl == (control ? control : "")) {
            Actores.Delete(i);
            return;
        }
}

// ---------------------------------------------------------------------------------------------
// Timer and sounds of the live set

float CLstControladores::TiempoTotal() const {
    // Zero without a system or a timer; RestaurarTiempoTotal likewise does nothing in that case.
    return pSystem && pSystem->pTimer ? pSystem->pTimer->GetTotalTime() : 0;
}

void CLstControladores::RestaurarTiempoTotal(float total) {
    if (pSystem && pSystem->pTimer) pSystem->pTimer->SetTotalTime(total);
}

// Only MgrAudio is paused; Musica is not touched here.
void CLstControladores::PausarSonidos(bool pausa) { MgrAudio.Pause(pausa); }
