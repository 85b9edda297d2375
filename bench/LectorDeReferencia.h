// A reference reader for the definition-file benchmarks, never used by the engine: the plain
// parse of the reader's rules with no notes, no line counting and no marks on keys or sections,
// where a redefined key stays in its list until the whole read ends. The ratio benchmarks time
// CIniFile against it on the same files, so the reader's cost per line is measured against a
// parse that does nothing beyond the rules.
#pragma once

#include <string>
#include <vector>

#include "GeneralFuntions.h"
#include "IndiceSinCaso.h"
#include "MgrRecursos.h"

class CLectorDeReferencia {
public:
    struct SIdent {
        CString Nombre;
        CString Valor;
    };
    struct SSeccion {
        CString Nombre;
        CLst<SIdent> Idents;
        CIndiceSinCaso Indice;
        std::vector<int> Redefinidas;
    };

    // Reads the file (and its includes) through CIniFile's resource manager.
    CLectorDeReferencia(const char* fileName, ETipoDeArchivo tipo);
    const char* FindValue(const char* section, const char* key);

private:
    CLst<SSeccion> Secciones;
    CIndiceSinCaso IndiceSecciones;

    friend class CParserDeReferencia;
    bool AddFileAt(const char* fileName, ETipoDeArchivo tipo, int depth, int& filesLeft);
    SSeccion* SeccionParaCabecera(const std::string& name);
    static void Define(SSeccion& section, const std::string& key, const std::string& value);
    static void QuitarRedefinidas(SSeccion& section);
};
