/*
 * Gives CToken value semantics over its type-tagged payload. The copy constructor deep-copies the
 * payload by Tipo. Assignment copies into a temporary and swaps with it, so the temporary's
 * destructor frees the old payload. Poner and Borrar keep Tipo and pDatos in step whenever a
 * payload is taken or freed.
 */
#include "Token.h"

#include <utility>

CToken::CToken(const CToken& other) : Tipo(TOKEN_VACIO), pDatos(nullptr) {
    // A type outside the table copies as an empty token.
    switch (other.Tipo) {
    case TOKEN_IF: Set(new SIf(*other.GetIf())); break;
    case TOKEN_GOTO: Set(new SGoTo(*other.GetGoTo())); break;
    case TOKEN_SETVAR: Set(new SSetVar(*other.GetSetVar())); break;
    case TOKEN_FUNC: Set(new SFunc(*other.GetFunc())); break;
    case TOKEN_LABEL: Set(new SLabel(*other.GetLabel())); break;
    default: break;
    }
}

CToken& CToken::operator=(const CToken& other) {
    if (this == &other) return *this;
    CToken copy(other);
    std::swap(Tipo, copy.Tipo);
    std::swap(pDatos, copy.pDatos);
    return *this;
}

const CString* CToken::GetJumpLabel() const {
    if (SIf* condicion = GetIf()) return &condicion->Label;
    if (SGoTo* salto = GetGoTo()) return &salto->Label;
    return nullptr;
}

void CToken::Poner(int tipo, void* datos) {
    // Without this guard, Borrar would delete the payload and then store the dangling pointer.
    if (datos && datos == pDatos) return;  // already ours
    Borrar();
    // A null payload leaves the token empty, whatever type was asked for.
    Tipo = datos ? tipo : TOKEN_VACIO;
    pDatos = datos;
}

void CToken::Borrar() {
    switch (Tipo) {
    case TOKEN_IF: delete (SIf*)pDatos; break;
    case TOKEN_GOTO: delete (SGoTo*)pDatos; break;
    case TOKEN_SETVAR: delete (SSetVar*)pDatos; break;
    case TOKEN_FUNC: delete (SFunc*)pDatos; break;
    case TOKEN_LABEL: delete (SLabel*)pDatos; break;
    default: break;
    }
    Tipo = TOKEN_VACIO;
    pDatos = nullptr;
}
