/*
 * Holds one compiled script's attributes and run state, and keeps the lasting ones in the attached
 * variable table. Attribute expressions are kept as text and evaluated on every query. Set,
 * IndModExeCount and CountRun write values under Id plus a suffix, and Init(table) reads them back
 * through Restore, so a script compiled again or copied picks up what earlier runs changed. JumpTo
 * and Terminado resolve labels by scanning LstTokens, and the wait list is an array kept packed
 * from index 0.
 */
#include "Script.h"

#include "Expresion.h"
#include "PatternScan.h"
#include "Variables.h"

#include <climits>
#include <cstring>
#include <strings.h>

namespace {

// Evaluation removes the blanks of the stored expression, as every evaluated key does.
int Evaluate(CString& expression) {
    // The blanks are removed in place, so the stored expression keeps its compacted form after the
    // first query.
    expression.BorraEspacios();
    return CExpresion::Evaluate(expression.c_str());
}

}  // namespace

CScript::CScript() : Name("ScriptVacio") { Defaults(); }

CScript::CScript(CIniFile& file, const char* section, CLstVariables* table, CHotArea* area)
    : Name(section ? section : "") {
    // Defaults comes first so that every field has a value before compiling and Restore touch it.
    Defaults();
    if (area) HotArea = *area;
    // The table is attached only after compiling, so the values it holds overwrite whatever the
    // compile left in the fields.
    Init(file, section, nullptr, true);
    Init(table);
}

CScript::CScript(const CScript& other)
    : HotArea(other.HotArea), Name(other.Name), LstTokens(other.LstTokens), pVariables(other.pVariables),
      Id(other.Id), ModExeCountFlag(other.ModExeCountFlag), IsTransparentExpr(other.IsTransparentExpr),
      FileName(other.FileName), DefaultObject(other.DefaultObject), Enabled(other.Enabled),
      AcceptObjectsExpr(other.AcceptObjectsExpr), Cursor(other.Cursor), ExeCount(other.ExeCount),
      OnCancel(other.OnCancel ? new CScript(*other.OnCancel) : nullptr), PC(other.PC),
      NumEspera(other.NumEspera), IndEsperaTodos(false), NumCopia(0) {
    for (int i = 0; i < MAXCTRLESPERA; i++) LstEspera[i] = other.LstEspera[i];
    // Attaching the table again restores the lasting attributes, and when ModExeCountFlag is set
    // it also counts a run, so pushing a copy can raise ExeCount.
    if (pVariables) Init(pVariables);
}

CScript::~CScript() { delete OnCancel; }

void CScript::Defaults() {
    pVariables = nullptr;
    ModExeCountFlag = false;
    IsTransparentExpr = "false";
    Enabled = "true";
    AcceptObjectsExpr = "false";
    Cursor = "default";
    ExeCount = 0;
    OnCancel = nullptr;
    PC = 0;
    for (CControlador*& entry : LstEspera) entry = nullptr;
    NumEspera = 0;
    IndEsperaTodos = false;
    NumCopia = 0;
}

// ---------------------------------------------------------------------------------------------
// Attributes

bool CScript::IsInside(int x, int y) { return Evaluate(Enabled) != 0 && HotArea.Contains(x, y); }

// Enabled is evaluated first, and && skips AcceptObjectsExpr (and its compaction) when the script
// is disabled.
bool CScript::AcceptObjects() { return Evaluate(Enabled) != 0 && Evaluate(AcceptObjectsExpr) != 0; }

bool CScript::IsTransparent() { return Evaluate(IsTransparentExpr) != 0; }

void CScript::Set(const char* assignment) {
    // The key stops at '=' or a blank and the value stops at the next '='; for "cursor = hand" the
    // key is "cursor" and the value is "hand".
    std::vector<SScanField> parts = ScanPattern(assignment ? assignment : "", "%[^= ] = %[^=]");
    if (parts.size() < 2) return;  // an assignment without a value changes nothing
    const char* key = parts[0].Text.c_str();
    CString value(parts[1].Text);
    for (const SAtributo& attribute : Atributos) {
        // Keys are matched ignoring case; an unknown key changes nothing.
        if (strcasecmp(key, attribute.Clave) != 0) continue;
        this->*attribute.Campo = value;
        // The field and its lasting copy in the table are both updated, so Restore returns the
        // same value later.
        StoreText(attribute.Sufijo, value);
        return;
    }
}

const CScript::SAtributo CScript::Atributos[] = {
    {"enabled", &CScript::Enabled, ".Enabled"},
    {"cursor", &CScript::Cursor, ".Cursor"},
    {"AcceptObjects", &CScript::AcceptObjectsExpr, ".AcceptObjects"},
    {"defaultobject", &CScript::DefaultObject, ".DefaultObject"},
};

bool CScript::EsAtributo(const char* key, size_t length) {
    for (const SAtributo& attribute : Atributos)
        if (strlen(attribute.Clave) == length && strncasecmp(key, attribute.Clave, length) == 0) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Lasting attributes in the variable table

void CScript::StoreText(const char* suffix, const CString& value) {
    // Without a table only the field changes, and nothing survives a re-entry.
    if (pVariables) pVariables->Set((Id.str() + suffix).c_str(), value.c_str());
}

void CScript::StoreNumber(const char* suffix, int value) {
    if (pVariables) pVariables->Set((Id.str() + suffix).c_str(), value);
}

void CScript::Init(CLstVariables* table) {
    pVariables = table;
    // Restore runs before the counting below, so a stored ".IndModExeCount" of 1 makes this attach
    // count a run.
    Restore();
    if (OnCancel) OnCancel->Init(table);
    if (ModExeCountFlag) CountRun();
}

void CScript::CountRun() {
    // The count saturates at INT_MAX instead of wrapping.
    if (ExeCount < INT_MAX) ExeCount++;
    StoreNumber(".ExeCount", ExeCount);
    // Clearing the flag, and storing that cleared flag, limits each IndModExeCount(true) to one
    // counted run.
    IndModExeCount(false);
}

void CScript::Restore() {
    if (!pVariables) return;
    auto has = [this](const char* suffix, std::string& name) {
        name = Id.str() + suffix;
        return pVariables->Is(name.c_str());
    };
    std::string name;
    if (has(".Enabled", name)) Enabled = pVariables->GetString(name.c_str());
    if (has(".Cursor", name)) Cursor = pVariables->GetString(name.c_str());
    if (has(".ExeCount", name)) ExeCount = pVariables->Get(name.c_str());
    if (has(".IndModExeCount", name)) ModExeCountFlag = pVariables->Get(name.c_str()) != 0;
    if (has(".DefaultObject", name)) DefaultObject = pVariables->GetString(name.c_str());
    // Set stores this one like the others; reading it back keeps the change across re-entries.
    if (has(".AcceptObjects", name)) AcceptObjectsExpr = pVariables->GetString(name.c_str());
}

void CScript::IndModExeCount(bool value) {
    ModExeCountFlag = value;
    StoreNumber(".IndModExeCount", value ? 1 : 0);
}

void CScript::IncExeCount() {
    if (ModExeCountFlag) CountRun();
}

// ---------------------------------------------------------------------------------------------
// Jumps

void CScript::JumpTo(const char* label) { PC = JumpTarget(label, PC); }

int CScript::JumpTarget(const char* label, int from) const {
    if (!label) label = "";
    // For a "$" label the search starts at `from`, clamped to 0; any other label is searched from
    // the first token. Two "$1" labels at 3 and 9, with a jump from 5, land on 9.
    int start = label[0] == '$' ? (from < 0 ? 0 : from) : 0;
    for (int i = start; i < LstTokens.Count; i++) {
        SLabel* target = LstTokens[i].GetLabel();
        if (target && strcasecmp(target->Nombre.c_str(), label) == 0) return i;
    }
    // Landing on the token count puts PC past the last token, which Terminado reports as ended.
    return LstTokens.Count;
}

// Follows the jumps without running anything; jumps that go round for ever are never done.
bool CScript::Terminado() const {
    int pc = PC;
    // At most Count + 1 steps are taken, so a cycle of jumps stops the walk and reports the script
    // as not finished.
    for (int pasos = 0; pasos <= LstTokens.Count; pasos++) {
        if (pc < 0 || pc >= LstTokens.Count) return true;
        const CToken& token = LstTokens[pc];
        // An IF or a call means something is still to run.
        if (token.Tipo == TOKEN_IF || token.Tipo == TOKEN_FUNC) return false;
        const SGoTo* salto = token.GetGoTo();
        // A jump target is searched from the token after the jump, so a "$" label before it is not
        // found.
        pc = salto ? JumpTarget(salto->Label.c_str(), pc + 1) : pc + 1;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Wait list

void CScript::AddEspera(CControlador* ctrl) {
    ENGINE_ASSERT(NumEspera < MAXCTRLESPERA);
    LstEspera[NumEspera++] = ctrl;
}

void CScript::RemoveEspera(int index) {
    if (index < 0 || index >= NumEspera) return;
    // Shifting the later entries down keeps the list packed and in its order, and the freed last
    // slot is cleared.
    for (int i = index; i + 1 < NumEspera; i++) LstEspera[i] = LstEspera[i + 1];
    LstEspera[--NumEspera] = nullptr;
}
