#include "Variables.h"

#include "IniFile.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {
const char* const kSeccionVariables = "VARIABLES";

int ClampToInt(long long value) {
    return value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : (int)value;
}

// strtol with base 10, kept within 32 bits: white space, a sign, digits; 0 without digits.
int LeadingDecimal(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && isspace((unsigned char)text[i])) i++;
    bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) i++;
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; i++) {
        value = value * 10 + (text[i] - '0');
        if (value > (long long)INT_MAX + 1) value = (long long)INT_MAX + 1;
    }
    return ClampToInt(negative ? -value : value);
}

// A key that would read back as another key, as a comment or an include, or break its line,
// cannot hold a variable; such variables are not written rather than written wrong.
bool ReadsBackAsItself(const std::string& name) {
    // A key line skips any C white space (form feed and vertical tab too) before its key.
    if (name.empty() || isspace((unsigned char)name.front()) || IsSpace(name.back())) return false;
    if (name.find_first_of("=[\r\n") != std::string::npos) return false;
    if (name.size() + 2 > (size_t)CIniFile::MAX_LINE) return false;
    return name.compare(0, 2, "//") != 0 && name.compare(0, 8, "#include") != 0;
}

// A line of a multi-line block keeps a leading form feed or vertical tab, which the value of a
// key line (the form a saved game writes) loses. The value is taken as a key line gives it, so
// that saving the table and loading it back gives the same table; false when nothing is left, as
// a key line then defines nothing.
bool AsKeyLineValue(std::string& value) {
    size_t start = 0;
    while (start < value.size() && isspace((unsigned char)value[start])) start++;
    value.erase(0, start);
    return !value.empty();
}

char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }
}  // namespace

// Eight bytes a step, each with bit 0x20 set: that folds the ASCII capitals onto the small
// letters, and names equal but for case hash alike.
size_t CLstVariables::SHashNoCase::operator()(std::string_view name) const {
    const uint64_t kFold = 0x2020202020202020ull;
    const uint64_t kMul = 0xff51afd7ed558ccdull;
    uint64_t hash = name.size() * 0x9e3779b97f4a7c15ull;
    size_t i = 0;
    for (; i + 8 <= name.size(); i += 8) {
        uint64_t word;
        memcpy(&word, name.data() + i, 8);
        hash = (hash ^ (word | kFold)) * kMul;
        hash ^= hash >> 32;
    }
    uint64_t tail = 0;
    memcpy(&tail, name.data() + i, name.size() - i);
    hash = (hash ^ (tail | kFold)) * kMul;
    hash ^= hash >> 29;
    return (size_t)hash;
}

bool CLstVariables::SEqualNoCase::operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    if (a == b) return true;  // mostly written the same way
    for (size_t i = 0; i < a.size(); i++)
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    return true;
}

CLstVariables::CLstVariables(const CLstVariables& other) { *this = other; }

CLstVariables& CLstVariables::operator=(const CLstVariables& other) {
    if (this == &other) return *this;
    Indice.clear();
    Variables.clear();
    for (const auto& variable : other.Variables) {
        Variables.push_back(std::make_unique<SVariable>(*variable));
        Indice.emplace(Variables.back()->Nombre, Variables.back().get());
    }
    return *this;
}

SVariable* CLstVariables::Find(const char* name) const {
    if (!name) return nullptr;
    auto found = Indice.find(std::string_view(name));
    return found == Indice.end() ? nullptr : found->second;
}

void CLstVariables::Unindex(const SVariable& variable) { Indice.erase(std::string_view(variable.Nombre)); }

const SVariable* CLstVariables::Buscar(const char* name) const { return Find(name); }

const SVariable* CLstVariables::Buscar(std::string_view name) const {
    auto found = Indice.find(name);
    return found == Indice.end() ? nullptr : found->second;
}

const char* CLstVariables::Add(const char* name, int value, const char* text, ETipoVariable kind) {
    if (!name) return nullptr;
    // Copied before anything is stored: the text may be one the table itself holds.
    std::optional<std::string> copy;
    if (text) copy.emplace(text);
    SVariable* variable = Find(name);
    if (!variable) {
        Variables.push_back(std::make_unique<SVariable>(SVariable{kind, name, 0, std::nullopt}));
        variable = Variables.back().get();
        Indice.emplace(variable->Nombre, variable);
    }
    variable->Valor = value;
    variable->Texto = std::move(copy);
    return variable->Texto ? variable->Texto->c_str() : nullptr;
}

int CLstVariables::Set(const char* name, int value) {
    Add(name, value, nullptr, TIPOVAR_LOCAL);
    return value;
}

const char* CLstVariables::Set(const char* name, const char* text) {
    Add(name, -1, text, TIPOVAR_LOCAL);
    return text;
}

int CLstVariables::Inc(const char* name, int amount) {
    const SVariable* variable = Buscar(name);
    int result = ClampToInt((long long)(variable ? variable->Valor : 1) + amount);
    Add(name, result, nullptr, TIPOVAR_LOCAL);
    return result;
}

int CLstVariables::Get(const char* name) const {
    const SVariable* variable = Buscar(name);
    return variable ? variable->Valor : 1;
}

CString CLstVariables::GetString(const char* name) const {
    const SVariable* variable = Buscar(name);
    if (!variable) return CString();
    if (variable->Texto) return CString(*variable->Texto);
    return CString(std::to_string(variable->Valor));
}

bool CLstVariables::Is(const char* name) const { return Find(name) != nullptr; }

void CLstVariables::Delete(const char* name) {
    SVariable* variable = Find(name);
    if (!variable) return;
    Unindex(*variable);
    Variables.erase(std::find_if(Variables.begin(), Variables.end(),
                                 [variable](const auto& v) { return v.get() == variable; }));
}

void CLstVariables::Clear() {
    auto local = [](const auto& v) { return v->Tipo == TIPOVAR_LOCAL; };
    for (const auto& variable : Variables)
        if (local(variable)) Unindex(*variable);
    Variables.erase(std::remove_if(Variables.begin(), Variables.end(), local), Variables.end());
}

void CLstVariables::Save(COutputIniFile& file) const {
    for (const auto& variable : Variables) Write(file, kSeccionVariables, *variable);
}

void CLstVariables::Load(const CIniFile& file) { Read(file, kSeccionVariables, false); }

void CLstVariables::MakeGlobalAndKeepWithSettings(COutputIniFile& file, const char* section,
                                                  const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        SVariable* variable = Find(name.c_str());
        if (!variable) continue;
        variable->Tipo = TIPOVAR_GLOBAL;
        // An emptied text is left out: written as its integer it would come back as "-1".
        if (!variable->Texto || !variable->Texto->empty()) Write(file, section, *variable);
    }
}

void CLstVariables::LoadSettings(const CIniFile& file, const char* section) { Read(file, section, true); }

void CLstVariables::Write(COutputIniFile& file, const char* section, const SVariable& variable) {
    if (!ReadsBackAsItself(variable.Nombre)) return;
    const char* name = variable.Nombre.c_str();
    if (variable.Texto && !variable.Texto->empty())
        file.WriteString(section, name, variable.Texto->c_str());
    else
        file.WriteInteger(section, name, variable.Valor);
}

void CLstVariables::Read(const CIniFile& file, const char* section, bool global) {
    for (int i = 0;; i++) {
        const char* key = file.IdentName(section, i);
        if (!key || !key[0]) break;
        std::string value = file.GetString(section, key, "");
        if (!AsKeyLineValue(value)) continue;
        Add(key, LeadingDecimal(value), value.c_str(), global ? TIPOVAR_GLOBAL : TIPOVAR_LOCAL);
        if (global) Find(key)->Tipo = TIPOVAR_GLOBAL;
    }
}
