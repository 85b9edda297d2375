// What the scene, the chapter, dialogues, the helper and the activities ask of the text box that
// they find by the name "CAJA TEXTO". A controller of that name is used as a text box only when a
// dynamic_cast to this interface succeeds; any other class under that name counts as no box.
#pragma once

#include "GeneralFuntions.h"

class CControlador;
class CLstControladores;

class CCajaTexto {
public:
    virtual ~CCajaTexto() = default;

    // One line; a null or empty text empties the box. Alignments are BLITTEXT_ALING values, 0 for
    // the definition's own.
    virtual int SetText(const char* text, int r, int g, int b, float parpadeo, int alingH, int alingV) = 0;
    virtual int SetText(CLst<CString>& lineas, int r, int g, int b, float parpadeo, int alingH, int alingV) = 0;
    virtual int SetColorText(int r, int g, int b) = 0;
    virtual int SetParpadeoText(int r, int g, int b, float segundos) = 0;
    virtual int SetParpadeoText(float segundos) = 0;
    virtual int SetAling(int alingH, int alingV) = 0;
    virtual int SetSeleccionable(int r, int g, int b) = 0;
    virtual bool SetIndRepiteSeleccion(bool repite) = 0;
    // A null name keeps the current one; size -1 goes back to the definition's font.
    virtual int SetFont(const char* nombre, int size) = 0;
    virtual void Clear() = 0;
    // Keep and restore the box's whole state around a dialogue.
    virtual bool Save() = 0;
    virtual bool ReLoad() = 0;
    virtual bool IsEmpty() const = 0;
    // The box offers choices and a controller waits for the click on one: the game waits for
    // the player then, it is not busy.
    virtual bool EsperaEleccion() const { return false; }
    // The controller that uses the box for its own texts; the box never reads it.
    virtual CString& Propietario() = 0;
    // The box stops waiting on that controller when it is the one waiting (a dialogue that ends
    // or goes away without being told).
    virtual void OlvidarEspera(const CControlador* ctrl) { (void)ctrl; }

    // The text box of the list: the controller named "CAJA TEXTO" when it is one, else null.
    static CCajaTexto* Buscar(const CLstControladores* lst);
    static CCajaTexto* De(CControlador* ctrl);
};
