#include "Variables.h"

#include <algorithm>
#include <climits>
#include <strings.h>

namespace {
int ClampToInt(long long value) {
    return value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : (int)value;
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
    int i = Indice(name);
    if (i < 0) {
        Variables.push_back(SVariable{kind, name, 0, std::nullopt});
        i = (int)Variables.size() - 1;
    }
    SVariable& variable = Variables[(size_t)i];
    variable.Valor = value;
    if (text) variable.Texto = std::string(text);
    else variable.Texto.reset();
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
