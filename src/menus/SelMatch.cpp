/*
 * Binds each numbered box of an INI section to a saved-game file and keeps, per slot, a record
 * pointing at a CCtrlMatch display built from that file. Init builds the displays and inserts them
 * as children; Release and the destructor only forget them, since the controller list deletes its
 * children. Update turns a click into a selection written to Variable or VariableUnsel, and Render
 * places the image on the selected slot. The SaveMatch and DeleteMatch commands rewrite or delete
 * a slot's file and rebuild or drop its display.
 */
#include "SelMatch.h"

#include <climits>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CLstControladores.h"
#include "IniFile.h"
#include "Log.h"
#include "PuntoDeControl.h"
#include "System.h"
#include "WidgetComun.h"
#include "WidgetKeys.h"

CCtrlSelMatch::CCtrlSelMatch(CIniFile* file, const char* section)
    : CCtrlImagen(file, section, 0, 0, 300),
      Index(-1),
      IndexDefault(-1),
      DateFormat("%m/%d/%Y"),
      Cursor("click"),
      ColorR(0),
      ColorG(0),
      ColorB(0) {
    if (file) LeerClaves(*file, section);
}

CCtrlSelMatch::~CCtrlSelMatch() {
    // The displays belong to the controller list; the slot records only point at them.
    for (int i = 0; i < LstSlots.Count; i++) LstSlots[i].pMatch = nullptr;
}

void CCtrlSelMatch::LeerClaves(CIniFile& file, const char* section) {
    file.ReadString(section, "DateFormat", DateFormat);
    for (int i = 0;; i++) {
        const char* key = file.IdentName(section, i);
        if (!key) break;
        const char* value = file.FindValue(section, key);
        SElemSelMatch slot;
        std::string fichero;
        SElemLevelText level;
        if (LeerClaveNumerada(key, "Box", slot.Number)) {
            if (!LeerCajaConFichero(value, slot.X, slot.Y, slot.W, slot.H, fichero)) continue;
            if (!fichero.empty() && fichero.back() == ')')
                LogDesde(LOG_INFO, OrigenEnLog(), "%s=%s: the saved game's name is read as %s, with the \")\" written "
                         "straight after it (a blank before the \")\" ends the name)", key, value, fichero.c_str());
            slot.File = fichero;
            // Decided once at load; every later read, write and delete checks this flag, not the
            // name.
            slot.IndNombreValido = CMgrRecursos::NombreDeGuardadoAdmitido(fichero.c_str());
            LstSlots.Add(new SElemSelMatch(slot));
        } else if (LeerClaveNumerada(key, "LevelText", level.Number)) {
            level.Texto = value;
            LstLevelTexts.Add(new SElemLevelText(level));
        }
    }
    // The same number is the starting selection and the value that stands for no selection.
    Index = IndexDefault = file.ReadInteger(section, "Index", -1);
    file.ReadString(section, "Variable", Variable);
    file.ReadString(section, "VariableUnsel", VariableUnsel);
    file.ReadString(section, "Cursor", Cursor);
    LeerColor(file.GetString(section, "Color", "(0,0,0)").c_str(), ColorR, ColorG, ColorB);
}

void CCtrlSelMatch::PonerVariable(const CString& nombre, int valor) {
    if (pLstControladores && !nombre.IsEmpty()) pLstControladores->LstVariables.Set(nombre, valor);
}

// ---------------------------------------------------------------------------------------------
// Displays

bool CCtrlSelMatch::CrearDisplay(SElemSelMatch& slot) {
    // Cleared first, so every false return below leaves the slot empty and without a display.
    slot.pMatch = nullptr;
    slot.IndOcupado = slot.IndReanudable = false;
    if (!slot.IndNombreValido) return false;
    CIniFile reader;
    if (!reader.FileOpen(slot.File, TIPO_GUARDADO)) return false;
    slot.FullPath = reader.GetFullFileName();
    // A missing section is only logged: the display is still built and reports from its own
    // reading whether it is occupied.
    if (!reader.FindSection(CCtrlMatch::SECCION))
        LogDesde(LOG_INFO, OrigenEnLog(), "the saved game %s in the saved folder has no [%s] section, so it is no "
                 "saved game; slot %d shows as empty", slot.File.c_str(), CCtrlMatch::SECCION, slot.Number);
    // At INT_MIN the display keeps the same order instead of wrapping round to INT_MAX.
    int z = ZOrder > INT_MIN ? ZOrder - 1 : ZOrder;  // one step below the selection image
    slot.pMatch = new CCtrlMatch(&reader, CCtrlMatch::SECCION, slot.X, slot.Y, z, slot.W, slot.H, &LstLevelTexts,
                                 DateFormat, ColorR, ColorG, ColorB);
    slot.IndOcupado = slot.pMatch->IndOcupado;
    // Resumable only when occupied and PartidaNoReanudable gives an empty reason.
    slot.IndReanudable = slot.IndOcupado && PartidaNoReanudable(reader).empty();
    return true;
}

void CCtrlSelMatch::QuitarDisplay(SElemSelMatch& slot) {
    CCtrlMatch* display = slot.pMatch;
    slot.pMatch = nullptr;
    slot.IndOcupado = slot.IndReanudable = false;
    // Removed only while it is still one of ours: a script may have deleted it by name.
    if (!display || !pLstControladores) return;
    // Compared by pointer against the current children, so a display that is no longer a child is
    // never passed to EliminarCtrl.
    CLst<CControlador> hijos = pLstControladores->BuscarTodosLosHijosCtrl(this);
    for (int i = 0; i < hijos.Count; i++)
        if (hijos.Lista[i] == display) pLstControladores->EliminarCtrl(display);
}

// A saved game is deleted only inside the game folder: a "saved" that is a link leading out
// leaves the file it reaches alone.
void CCtrlSelMatch::BorrarFichero(SElemSelMatch& slot) {
    // FullPath is only set once the file opened, so a slot whose file never opened deletes
    // nothing.
    if (!slot.IndNombreValido || slot.FullPath.IsEmpty()) return;
    // Preset so the log still gives a reason when there is no resource manager.
    std::string motivo = "no game folder is open";
    if (!CIniFile::pMgrRecursos || !CIniFile::pMgrRecursos->BorrarGuardado(slot.File, motivo))
        Log(LOG_ERROR, "cannot delete saved/%s: %s", slot.File.c_str(), motivo.c_str());
}

EControladorResult CCtrlSelMatch::Init() {
    // Written before any display exists, from the Index read at load.
    PonerVariable(Variable, Index);
    // Built in one pass and inserted in a second; a slot that still has a display keeps it.
    for (int i = 0; i < LstSlots.Count; i++)
        if (!LstSlots[i].pMatch) CrearDisplay(LstSlots[i]);
    for (int i = 0; i < LstSlots.Count; i++)
        if (LstSlots[i].pMatch) InsertarCtrl(LstSlots[i].pMatch);
    return CCtrlImagen::Init();
}

int CCtrlSelMatch::Release() {
    // The next Init rebuilds every display from its file.
    for (int i = 0; i < LstSlots.Count; i++) {
        LstSlots[i].pMatch = nullptr;
        LstSlots[i].IndOcupado = LstSlots[i].IndReanudable = false;
    }
    return CCtrlImagen::Release();
}

// ---------------------------------------------------------------------------------------------
// Selection

CCtrlSelMatch::SElemSelMatch* CCtrlSelMatch::SlotEn(int x, int y) {
    for (int i = 0; i < LstSlots.Count; i++) {
        SElemSelMatch& s = LstSlots[i];
        // Same hit test as the selection box: long long sums, right and bottom edges outside.
        if (s.X <= x && x < (long long)s.X + s.W && s.Y <= y && y < (long long)s.Y + s.H) return &s;
    }
    return nullptr;
}

CCtrlSelMatch::SElemSelMatch* CCtrlSelMatch::SlotNumero(int n) {
    for (int i = 0; i < LstSlots.Count; i++)
        if (LstSlots[i].Number == n) return &LstSlots[i];
    return nullptr;
}

void CCtrlSelMatch::Seleccionar(const SElemSelMatch& slot) {
    Index = slot.Number;
    // With IndexDefault -1, choosing resumable slot 3 gives Variable=3 and VariableUnsel=-1; an
    // empty or non-resumable slot 3 gives Variable=-1 and VariableUnsel=3, so at most one of them
    // holds a slot number.
    if (slot.IndReanudable) {
        PonerVariable(Variable, slot.Number);
        PonerVariable(VariableUnsel, IndexDefault);
    } else {
        PonerVariable(Variable, IndexDefault);
        PonerVariable(VariableUnsel, slot.Number);
    }
}

EControladorResult CCtrlSelMatch::Update() {
    int mx, my;
    PosicionRaton(mx, my);
    SElemSelMatch* slot = SlotEn(mx, my);
    // A non-resumable slot can be clicked only when a VariableUnsel is named to receive it.
    bool seleccionable = slot && slot->Number != Index && (slot->IndReanudable || !VariableUnsel.IsEmpty());
    if (seleccionable) {
        SetCursor(Cursor);
        // The click is left for the controllers after this one.
        if (pSystem && pSystem->pInput->IndLeftDown) Seleccionar(*slot);
    }
    return CCtrlImagen::Update();
}

int CCtrlSelMatch::Render(int render) {
    SElemSelMatch* slot = SlotNumero(Index);
    // An Index that no slot has, such as the default -1, draws no image.
    if (!slot) return 0;
    X = slot->X;
    Y = slot->Y;
    CCtrlImagen::Render(render);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Commands

intptr_t CCtrlSelMatch::Mensajes(int code, intptr_t param, CControlador*) {
    if (code != MSG_COMANDO) return 1;
    SCommand command = SplitCommand(ParamATexto(param));
    // Text that does not start with a number gives 0, matching only a slot numbered 0; the clamp
    // keeps a wider long within int.
    long n = strtol(command.Args.c_str(), nullptr, 10);
    int numero = n < INT_MIN ? INT_MIN : n > INT_MAX ? INT_MAX : (int)n;
    if (command.Is("SaveMatch")) SaveMatch(numero);
    else if (command.Is("DeleteMatch")) DeleteMatch(numero);
    return 1;
}

// The checkpoint goes to disk through a temporary file, so a write that fails, or one asked for
// before any checkpoint was taken, leaves the old file and its display as they were.
void CCtrlSelMatch::SaveMatch(int n) {
    SElemSelMatch* slot = SlotNumero(n);
    if (!slot || !pLstControladores) return;
    // A slot whose name is not accepted writes nothing; CrearDisplay then fails and the slot is
    // left empty.
    if (slot->IndNombreValido) GuardarPuntoDeControl(*pLstControladores, slot->File);
    // The old display goes first so the list never holds two for one slot; the new one rereads the
    // file, so it shows what is on disk now.
    QuitarDisplay(*slot);
    if (CrearDisplay(*slot)) InsertarCtrl(slot->pMatch);
    // When the slot cannot be resumed after the write, the selection falls back to the default.
    if (!slot->IndReanudable) Index = IndexDefault;
    PonerVariable(Variable, Index);
    PonerVariable(VariableUnsel, IndexDefault);
}

void CCtrlSelMatch::DeleteMatch(int n) {
    SElemSelMatch* slot = SlotNumero(n);
    // Only a slot that currently shows a display is deleted; a slot without a file to show is left
    // alone.
    if (!slot || !slot->pMatch) return;
    QuitarDisplay(*slot);
    BorrarFichero(*slot);
    // Index stays on the slot, now reported as a selected empty slot.
    PonerVariable(Variable, IndexDefault);
    PonerVariable(VariableUnsel, n);
}
