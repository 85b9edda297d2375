// The one table of script variables. Every variable holds an integer and, optionally, a text;
// which of the two a reader sees depends on the operation. Names ignore ASCII case.
#pragma once

#include "GeneralFuntions.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CIniFile;
class COutputIniFile;

enum ETipoVariable { TIPOVAR_GLOBAL = 0, TIPOVAR_LOCAL = 1 };

struct SVariable {
    ETipoVariable Tipo;
    std::string Nombre;                // as written when the variable was created
    int Valor;
    std::optional<std::string> Texto;  // no text differs from the empty text
};

class CLstVariables {
public:
    CLstVariables() = default;
    CLstVariables(const CLstVariables& other);
    CLstVariables& operator=(const CLstVariables& other);
    CLstVariables(CLstVariables&&) = default;
    CLstVariables& operator=(CLstVariables&&) = default;

    // Creates the variable when missing (with `kind`); then, either way, stores value and text
    // (no text for null). An existing variable keeps its kind and its first spelling.
    // Returns the stored text, null when none; valid until the table changes.
    const char* Add(const char* name, int value, const char* text, ETipoVariable kind);
    int Set(const char* name, int value);                       // drops the text
    const char* Set(const char* name, const char* text);        // integer becomes -1
    int Inc(const char* name, int amount);                      // a missing variable counts from 1
    int Get(const char* name) const;                            // 1 when missing
    CString GetString(const char* name) const;                  // text, else integer; "" when missing
    bool Is(const char* name) const;
    void Delete(const char* name);
    void Clear();                                               // removes the local variables

    // Section "VARIABLES": a text when the variable has a non-empty one, else the integer.
    // Loading adds and overwrites (kinds kept), giving every loaded variable its text and the
    // integer of its leading decimal digits.
    void Save(COutputIniFile& file) const;
    void Load(const CIniFile& file);

    // The variables a settings file keeps: those of `names` that exist are written in `section`
    // as Save writes them (one whose text was emptied is left out) and become global, so they
    // outlast Clear as the other settings do. LoadSettings reads such a section back, every
    // variable global.
    void MakeGlobalAndKeepWithSettings(COutputIniFile& file, const char* section,
                                       const std::vector<std::string>& names);
    void LoadSettings(const CIniFile& file, const char* section);

    // Null when missing; valid until the table changes.
    const SVariable* Buscar(const char* name) const;
    const SVariable* Buscar(std::string_view name) const;
    int Count() const { return (int)Variables.size(); }
    // In creation order; null out of range.
    const SVariable* GetVariable(int index) const {
        return index >= 0 && index < Count() ? Variables[(size_t)index].get() : nullptr;
    }

private:
    // ASCII case folding, as strcasecmp in the C locale.
    struct SHashNoCase {
        size_t operator()(std::string_view name) const;
    };
    struct SEqualNoCase {
        bool operator()(std::string_view a, std::string_view b) const;
    };

    SVariable* Find(const char* name) const;
    void Unindex(const SVariable& variable);
    static void Write(COutputIniFile& file, const char* section, const SVariable& variable);
    // Loading adds and overwrites; `global` makes every variable read global, else kinds are kept.
    void Read(const CIniFile& file, const char* section, bool global);

    // Records live on the heap so that the index can key on their names, which never change.
    std::vector<std::unique_ptr<SVariable>> Variables;  // in creation order
    std::unordered_map<std::string_view, SVariable*, SHashNoCase, SEqualNoCase> Indice;
};
