/*
 * Implements a one-line text entry drawn over its image. The constructor reads the font, cursor
 * and bound variable; Init loads the font, measures the image into character cells and takes the
 * starting text from the variable. Each Update recomputes the cells, takes the focus from the
 * list's last clicked control name, places the caret on a click, passes a pressed key to Teclear,
 * which edits and writes the variable, then scrolls the window. Render draws the image and then
 * the visible part of the line with the caret mark. A static count of live entries switches SDL's
 * Unicode translation.
 */
#include "TextEdit.h"

#include <algorithm>
#include <vector>

#include "CLstControladores.h"
#include "IniFile.h"
#include "PatternScan.h"
#include "SDLRaster.h"
#include "SDLTimer.h"
#include "System.h"
#include "WidgetComun.h"

int CCtrlTextEdit::NumEntradas = 0;

CCtrlTextEdit::CCtrlTextEdit(CIniFile* file, const char* section)
    : CCtrlImagen(file, section, 0, 0, 300),
      EditFontSize(15),
      EditFont("cour.ttf"),
      EditFontId(0),
      PosCaret(0),
      PrimerVisible(0),
      NumVisibles(0),
      IndFoco(false),
      Cursor("click") {
    if (file) {
        // The Font value is "(name,size)"; a missing part keeps cour.ttf or 15.
        std::vector<SScanField> f = ScanPattern(file->GetString(section, "Font"), "( %[^,],%i )");
        EditFont = ScanText(f, 0, EditFont);
        EditFontSize = ScanNumber(f, 1, EditFontSize);
        file->ReadString(section, "Cursor", Cursor);
        file->ReadString(section, "Lavel", Lavel);
    }
    // Texto has not been read yet; Init fills it from the variable.
    PosCaret = Texto.Length();
    // Only the first live entry turns translation on; key repeat is set by every construction, 500
    // ms before repeating, then every 30 ms.
    if (NumEntradas++ == 0) SDL_EnableUNICODE(1);
    SDL_EnableKeyRepeat(500, 30);
}

CCtrlTextEdit::~CCtrlTextEdit() {
    if (EditFontId && pSystem && pSystem->pRaster) pSystem->pRaster->Delete_Font(EditFontId);
    EditFontId = 0;
    // Translation stays on while another entry lives.
    if (--NumEntradas == 0) SDL_EnableUNICODE(0);
}

void CCtrlTextEdit::CargarFuente() {
    if (!pSystem || !pSystem->pRaster) return;
    // The previous handle is freed first, so a repeated Init does not leave fonts behind.
    if (EditFontId) pSystem->pRaster->Delete_Font(EditFontId);
    EditFontId = 0;
    RASTER_SFontData data;
    data.Size = EditFontSize;
    data.FontName = EditFont;
    pSystem->pRaster->CreateFontFromFile(RutaFuente(pSystem, EditFont).c_str(), EditFontId, data,
                                         OrigenEnLog(),
                                         "the text entry looks for it in the fonts folder of game.cfg (cour.ttf "
                                         "unless its Font key names another) and shows no typed text without it");
}

EControladorResult CCtrlTextEdit::Init() {
    CargarFuente();
    EControladorResult result = CCtrlImagen::Init();
    // A still image is measured only when first drawn; the cells need its width now.
    if (BancoAct >= 0) ActualizarBancos(BancoAct, false);
    CalcularVisibles();
    if (!Lavel.IsEmpty() && pLstControladores && pLstControladores->LstVariables.Is(Lavel)) {
        // Cut to MAX_TEXTO so a longer value cannot exceed the limit Teclear keeps.
        Texto = pLstControladores->LstVariables.GetString(Lavel).str().substr(0, MAX_TEXTO);
    }
    return result;
}

// Cells of the field at the font size; none for a field no wider than its margins.
void CCtrlTextEdit::CalcularVisibles() {
    // Width 200 at size 15: (4000-160)*15/2700 = 21 cells; widths of 8 or less give none. The
    // upper bound leaves one cell for a caret after a full text.
    long long visibles = (20LL * Ancho - 160) * EditFontSize / 2700;
    NumVisibles = (int)std::clamp(visibles, 0LL, (long long)MAX_TEXTO + 1);
}

void CCtrlTextEdit::AtenderRaton() {
    int mx, my;
    PosicionRaton(mx, my);
    long long x = X, y = Y;
    // Clicks within 4 pixels of the left and right edges are ignored; long long keeps the sums
    // from wrapping.
    if (!(x + 4 < mx && mx < x + Ancho - 4 && y < my && my < y + Alto)) return;
    SetCursor(Cursor);
    if (!pSystem->pInput->IndLeftDown) return;
    IndFoco = true;
    if (pLstControladores) pLstControladores->NombreCtrlPulsado = Nombre;
    // A field no wider than its margins has no cells to point at.
    long long celda = Ancho > 8 ? (mx - x - 4) * NumVisibles / (Ancho - 8) : 0;
    PosCaret = (int)std::min<long long>(celda + PrimerVisible, Texto.Length());
}

EControladorResult CCtrlTextEdit::Update() {
    CalcularVisibles();  // follows the image, should it change
    if (pSystem && pSystem->pInput) {
        // Recomputed every frame from the name alone, so a click on any other control takes the
        // focus away, and entries sharing a name share it.
        IndFoco = pLstControladores && Nombre == pLstControladores->NombreCtrlPulsado;
        AtenderRaton();
        const SInputInfo& in = *pSystem->pInput;
        if (IndFoco && in.IndKeyDown) Teclear(in.KeySym.sym, in.KeySym.unicode);
    }
    Desplazar();
    return CCtrlImagen::Update();
}

intptr_t CCtrlTextEdit::Mensajes(int code, intptr_t param, CControlador*) {
    if (code != MSG_COMANDO || !SplitCommand(ParamATexto(param)).Is("Focus")) return 1;
    IndFoco = true;
    if (pLstControladores) pLstControladores->NombreCtrlPulsado = Nombre;
    PosCaret = Texto.Length();
    return 1;
}

void CCtrlTextEdit::Teclear(int sym, int unicode) {
    std::string texto = Texto.str();
    int len = (int)texto.size();
    // Clamped because the text may have been replaced since the caret was last set.
    PosCaret = std::clamp(PosCaret, 0, len);
    switch (sym) {
    case SDLK_BACKSPACE:
        if (PosCaret > 0) texto.erase((size_t)--PosCaret, 1);
        break;
    case SDLK_DELETE:
        if (PosCaret < len) texto.erase((size_t)PosCaret, 1);
        break;
    case SDLK_LEFT:
        if (PosCaret > 0) PosCaret--;
        break;
    case SDLK_RIGHT:
        if (PosCaret < len) PosCaret++;
        break;
    case SDLK_END:
        PosCaret = len;
        break;
    case SDLK_HOME:
        PosCaret = 0;
        break;
    default:
        // Only codes 32 to 255 other than CARACTER_PROHIBIDO, stored as one byte, while the text
        // is shorter than MAX_TEXTO.
        if (unicode >= 32 && unicode <= 255 && unicode != CARACTER_PROHIBIDO && len < MAX_TEXTO)
            texto.insert((size_t)PosCaret++, 1, (char)(unsigned char)unicode);
        break;
    }
    Texto = texto;
    // Written after every key, including those that only move the caret.
    PublicarTexto();
}

void CCtrlTextEdit::PublicarTexto() {
    if (!Lavel.IsEmpty() && pLstControladores) pLstControladores->LstVariables.Set(Lavel, Texto.c_str());
}

// Keeps the caret inside the window of visible characters.
void CCtrlTextEdit::Desplazar() {
    if (PrimerVisible >= PosCaret) PrimerVisible = PosCaret;
    // With 10 cells, first 0 and caret 12, the window starts at 3 and shows 3 to 12, the caret in
    // the last cell; with no cells the clamp below bounds the start.
    if (PrimerVisible + NumVisibles <= PosCaret) PrimerVisible = PosCaret - NumVisibles + 1;
    PrimerVisible = std::clamp(PrimerVisible, 0, Texto.Length());
}

void CCtrlTextEdit::ComponerLinea(char marca, std::string& linea) const {
    const char* texto = Texto.c_str();
    const int largo = Texto.Length();
    const int caret = std::clamp(PosCaret, 0, largo);
    // The mark counts as a character, so the caret after the last character still gets a cell.
    const int total = largo + (marca ? 1 : 0);
    const int desde = std::clamp(PrimerVisible, 0, total);
    const int hasta = desde + std::min(std::max(NumVisibles, 0), total - desde);
    linea.clear();
    for (int i = desde; i < hasta; i++) {
        // Text "abc", caret 1, mark '_': cells 0 to 3 give "a", "_", then texto[1] "b" and
        // texto[2] "c", so "a_bc".
        if (!marca || i < caret) linea += texto[i];
        else linea += i == caret ? marca : texto[i - 1];
    }
}

char CCtrlTextEdit::MarcaCaret() const {
    if (!IndFoco) return 0;
    long long ms = pSystem && pSystem->pTimer ? (long long)(pSystem->pTimer->GetTotalTime() * 1000) : 0;
    // An 800 ms cycle: a blank for the first half, "_" for the second.
    return ms % 800 > 400 ? '_' : ' ';
}

int CCtrlTextEdit::Render(int render) {
    CCtrlImagen::Render(render);
    if (render != 0 || !pSystem || !pSystem->pRaster || Ancho <= 8 || Alto <= 8) return 0;
    const char marca = MarcaCaret();
    // One record per mark, so each keeps its last line and the assignment below is skipped while
    // that line is unchanged.
    RASTER_SBlitTextData& dibujo = Dibujos[marca == 0 ? 0 : marca == ' ' ? 1 : 2];
    dibujo.X = X + 4;
    dibujo.Y = Y + 4;
    dibujo.Width = Ancho - 8;
    // Bottom alignment fills the box by line steps; the descent, where the caret mark lies, goes in it too.
    dibujo.Height = Alto - 8 - pSystem->pRaster->LineDepth(EditFontId);
    dibujo.AlingH = BLITTEXT_ALING::LEFT;
    dibujo.AlingV = BLITTEXT_ALING::BOTTOM;
    ComponerLinea(marca, Mostrada);
    if (Mostrada != dibujo.Texto.c_str()) dibujo.Texto = Mostrada.c_str();
    pSystem->pRaster->BlitText(EditFontId, dibujo, true);
    return 0;
}
