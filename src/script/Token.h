// One instruction of a compiled script and the payloads it can carry.
#pragma once

#include <strings.h>

#include <cstring>
#include <string>

#include "GeneralFuntions.h"

// Type codes as the interpreter reads them; 4 is not used.
enum ETipoToken : int {
    TOKEN_VACIO = 0,
    TOKEN_IF = 1,
    TOKEN_GOTO = 2,
    TOKEN_SETVAR = 3,
    TOKEN_FUNC = 5,
    TOKEN_LABEL = 6,
};

// When the condition evaluates to 0, jump to the label.
struct SIf {
    CString Condicion;
    CString Label;
};

struct SGoTo {
    CString Label;
};

// Declared for completeness; the compiler never emits it.
struct SSetVar {
    CString Variable;
    CString Valor;
};

// A call: a built-in verb of the script manager or a text command to the controller Objeto.
struct SFunc {
    CString Objeto;
    CString Verbo;
    CString Argumentos;
    int Linea = 0;       // the number of the script line it was compiled from, for the log
    std::string Fuente;  // that line as the author wrote it, kept only by a call AsignaValorSuelto
};

// A Set or Add of a bare value ("Bell1=1"): on a controller's name it sets nothing, and the note
// that says so quotes the line as the author wrote it.
inline bool AsignaValorSuelto(const char* verbo, const char* argumentos) {
    return (strcasecmp(verbo, "Set") == 0 || strcasecmp(verbo, "Add") == 0) && !strchr(argumentos, '=');
}

// A jump target; does nothing when reached.
struct SLabel {
    CString Nombre;
};

class CToken {
public:
    int Tipo;
    void* pDatos;  // owned; its type follows Tipo

    CToken() : Tipo(TOKEN_VACIO), pDatos(nullptr) {}
    CToken(const CToken& other);
    CToken& operator=(const CToken& other);
    ~CToken() { Borrar(); }

    // The token owns the payload from then on.
    void Set(SIf* datos) { Poner(TOKEN_IF, datos); }
    void Set(SGoTo* datos) { Poner(TOKEN_GOTO, datos); }
    void Set(SSetVar* datos) { Poner(TOKEN_SETVAR, datos); }
    void Set(SFunc* datos) { Poner(TOKEN_FUNC, datos); }
    void Set(SLabel* datos) { Poner(TOKEN_LABEL, datos); }

    // The payload when the token is of that type, else null.
    SIf* GetIf() const { return Tipo == TOKEN_IF ? (SIf*)pDatos : nullptr; }
    SGoTo* GetGoTo() const { return Tipo == TOKEN_GOTO ? (SGoTo*)pDatos : nullptr; }
    SSetVar* GetSetVar() const { return Tipo == TOKEN_SETVAR ? (SSetVar*)pDatos : nullptr; }
    SFunc* GetFunc() const { return Tipo == TOKEN_FUNC ? (SFunc*)pDatos : nullptr; }
    SLabel* GetLabel() const { return Tipo == TOKEN_LABEL ? (SLabel*)pDatos : nullptr; }

    // The jump target of an SIf or SGoTo, else null.
    const CString* GetJumpLabel() const;

private:
    void Poner(int tipo, void* datos);
    void Borrar();
};
