#include "Variables.h"

#include "IniFile.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <strings.h>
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
    if (name.empty() || IsSpace(name.front()) || IsSpace(name.back())) return false;
    if (name.find_first_of("=[\r\n") != std::string::npos) return false;
    if (name.size() + 2 > (size_t)CIniFile::MAX_LINE) return false;
    return name.compare(0, 2, "//") != 0 && name.compare(0, 8, "#include") != 0;
}
}  // namespace

int CLstVariables::Indice(const char* name) const {
    if (!name) return -1;
    for (size_t i = 0; i < Variables.size(); i++)
        if (strcasecmp(Variables[i].Nombre.c_str(), name) == 0) return (int)i;
    return -1;
}

const SVariable* CLstVariables::Buscar(const char* name) const {
    int i = Indice(name);
    return i < 0 ? nullptr : &Variables[(size_t)i];
}

const char* CLstVariables::Add(const char* name, int value, const char* text, ETipoVariable kind) {
    if (!name) return nullptr;
    // Copied before the table can grow: the text may be one the table itself holds.
    std::optional<std::string> copy;
    if (text) copy.emplace(text);
    int i = Indice(name);
    if (i < 0) {
        Variables.push_back(SVariable{kind, name, 0, std::nullopt});
        i = (int)Variables.size() - 1;
    }
    SVariable& variable = Variables[(size_t)i];
    variable.Valor = value;
    variable.Texto = std::move(copy);
    return variable.Texto ? variable.Texto->c_str() : nullptr;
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

bool CLstVariables::Is(const char* name) const { return Indice(name) >= 0; }

void CLstVariables::Delete(const char* name) {
    int i = Indice(name);
    if (i >= 0) Variables.erase(Variables.begin() + i);
}

void CLstVariables::Clear() {
    Variables.erase(std::remove_if(Variables.begin(), Variables.end(),
                                   [](const SVariable& v) { return v.Tipo == TIPOVAR_LOCAL; }),
                    Variables.end());
}

void CLstVariables::Save(COutputIniFile& file) const {
    for (const SVariable& variable : Variables) {
        if (!ReadsBackAsItself(variable.Nombre)) continue;
        const char* name = variable.Nombre.c_str();
        if (variable.Texto && !variable.Texto->empty())
            file.WriteString(kSeccionVariables, name, variable.Texto->c_str());
        else
            file.WriteInteger(kSeccionVariables, name, variable.Valor);
    }
}

void CLstVariables::Load(const CIniFile& file) {
    for (int i = 0;; i++) {
        const char* key = file.IdentName(kSeccionVariables, i);
        if (!key || !key[0]) break;
        std::string value = file.GetString(kSeccionVariables, key, "");
        Add(key, LeadingDecimal(value), value.c_str(), TIPOVAR_LOCAL);
    }
}
