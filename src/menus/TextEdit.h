// The one-line text entry of menus: its own text drawn over the image with a blinking caret, a
// window of the text that scrolls with the caret, and every edit written to a script variable.
// It has the keyboard while it is the list's last clicked control, or since a script's "Focus".
#pragma once

#include <SDL/SDL.h>

#include <string>

#include "CtrlImagen.h"
#include "GeneralFuntions.h"
#include "SDLRaster.h"

class CIniFile;

class CCtrlTextEdit : public CCtrlImagen {
public:
    // Longest text the entry holds; keeps a value written into a definition file within bounds.
    static constexpr int MAX_TEXTO = 255;
    // "[" would end a saved game's section when read back.
    static constexpr char CARACTER_PROHIBIDO = '[';

    int EditFontSize;
    CString EditFont;     // in the configured fonts folder
    unsigned EditFontId;  // raster font handle, 0 for none
    CString Texto;
    int PosCaret;         // characters before the caret
    int PrimerVisible;    // first character shown
    int NumVisibles;      // characters shown, never negative
    bool IndFoco;
    CString Cursor;
    CString Lavel;        // bound script variable; empty for none

    CCtrlTextEdit(CIniFile* file, const char* section);
    ~CCtrlTextEdit() override;

    EControladorResult Init() override;
    EControladorResult Update() override;
    int Render(int render) override;
    // "Focus": the entry takes the keyboard as a click on it would, with the caret after the text.
    intptr_t Mensajes(int code, intptr_t param, CControlador* sender) override;

    // One key press: editing keys by symbol, otherwise the character of its Unicode value.
    void Teclear(int sym, int unicode);
    // The line drawn, into `linea` (its storage reused): the caret mark (0 for none) inserted, from
    // PrimerVisible on, at most NumVisibles long.
    void ComponerLinea(char marca, std::string& linea) const;
    // "_" and " " in turn every 0.4 s of game time while focused; 0 without the focus.
    char MarcaCaret() const;

    // Live text entries; SDL's Unicode translation is on while there is one.
    static int NumEntradas;

private:
    // What Render draws, one per caret mark (none, blank, "_"), kept between frames so that
    // neither an unchanged line nor the blinking caret costs a copy.
    RASTER_SBlitTextData Dibujos[3];
    std::string Mostrada;

    void CargarFuente();
    void CalcularVisibles();
    void AtenderRaton();
    void Desplazar();
    void Insertar(int unicode);
    void PublicarTexto();
};
