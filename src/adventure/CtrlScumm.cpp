/*
 * A text box controller drawn over its image. It shows one or more lines; a line written "%code%"
 * is looked up in the voice-line catalogue for its text, colour, actor and voice. A single coded
 * line is spoken and its actor reveals it word by word. When the lines are selectable, the player
 * picks one with the mouse, and the controller that sent "Wait" is told the chosen line's source
 * through MSG_FINALIZADO. Update runs the language keys, the voice, the reveal, the timers, the
 * hover and the report, in that order; Render lays out the lines lazily, keyed on IndMedido, then
 * draws them.
 */
#include "CtrlScumm.h"

#include <algorithm>
#include <climits>

#include "Audio.h"
#include "CLstControladores.h"
#include "CtrlVivo.h"
#include "Expresion.h"
#include "IniFile.h"
#include "Log.h"
#include "MgrRecursos.h"
#include "PatternScan.h"
#include "SDLTimer.h"
#include "System.h"

namespace {

const char* const CURSOR_FRASE = "SentenceClick";
// Pixels added below each line's measured height; also the indent of lines shown as a list.
const int SEPARACION_LINEAS = 5;
// Width of the box, left of the text area, in which a list line's bullet is right-aligned.
const int ANCHO_VINETA = 100;
const char* const VINETA = "\xB7";  // a middle dot
// Blink times are clamped before any arithmetic, so data cannot overflow them.
const long long MAX_MS_PARPADEO = 10000000;

// Case is ignored; any other word, including an empty one, gives CENTER.
int AlineacionH(const std::string& palabra) {
    if (EqualsNoCase(palabra, "LEFT")) return BLITTEXT_ALING::LEFT;
    if (EqualsNoCase(palabra, "RIGHT")) return BLITTEXT_ALING::RIGHT;
    return BLITTEXT_ALING::CENTER;
}

int AlineacionV(const std::string& palabra) {
    if (EqualsNoCase(palabra, "TOP")) return BLITTEXT_ALING::TOP;
    if (EqualsNoCase(palabra, "BOTTOM")) return BLITTEXT_ALING::BOTTOM;
    return BLITTEXT_ALING::CENTER;
}

// Cut toward zero. A negative time stays negative: its blink duration is negative, so nothing
// blinks.
int MsDeParpadeo(float segundos) {
    double ms = (double)segundos * 1000.0;
    // A NaN, which compares unequal to itself, counts as 0 ms.
    if (ms != ms) return 0;
    // Clamped while still a double, so the cast to int is always in range; for example, 1.5 s
    // gives 1500.
    return (int)std::max<double>(std::min<double>(ms, (double)MAX_MS_PARPADEO), -(double)MAX_MS_PARPADEO);
}

bool EsSeparador(char c) { return c == ' ' || c == '\n' || c == '\t'; }

// The code of a line written "%code%" or "%code" (no closing sign); false for plain text.
bool CodigoDeLinea(const char* fuente, CString& codigo) {
    if (!fuente || fuente[0] != '%') return false;
    const char* inicio = fuente + 1;
    const char* fin = strchr(inicio, '%');
    size_t largo = fin ? (size_t)(fin - inicio) : strlen(inicio);
    // "%%" or a lone "%" has no code and is plain text; for example "%A1%" gives "A1" and "%A1"
    // also gives "A1".
    if (largo == 0) return false;
    codigo = std::string(inicio, largo);
    return true;
}

bool ColorPropio(const CElemScumm& linea) {
    // A component outside 0..255 means the line has no colour of its own and takes the box's
    // colours.
    auto dentro = [](int v) { return v >= 0 && v <= 255; };
    return dentro(linea.Rojo) && dentro(linea.Verde) && dentro(linea.Azul);
}

SDL_Color Sdl(int r, int g, int b) { return SDL_Color{(Uint8)r, (Uint8)g, (Uint8)b, 0}; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction and life cycle

CCtrlScumm::CCtrlScumm(CIniFile* file, const char* section) : CCtrlImagen(file, section, 0, 0, 300), Lineas(true) {
    // Set before the definition is read, so a "Font" key without a usable name keeps it.
    NombreFontDef = "comic.ttf";
    if (file && section) LeerDefinicion(file, section);
    NombreFont = NombreFontDef;
    SizeFont = SizeFontDef;
    // Without a "Font(Sel)" name, the hovered line uses the normal font.
    if (NombreFontSel.IsEmpty()) NombreFontSel = NombreFontDef;
    // The text area is read relative to the control and made absolute here; the sum is done in 64
    // bits and clamped to int.
    AreaX = (int)std::clamp<long long>((long long)AreaX + X, INT_MIN, INT_MAX);
    AreaY = (int)std::clamp<long long>((long long)AreaY + Y, INT_MIN, INT_MAX);
}

CCtrlScumm::~CCtrlScumm() {
    PararVoz();
    if (IndInicializado) AvisarActor("StopTalk");
    BorrarFuentes();
}

void CCtrlScumm::LeerDefinicion(CIniFile* file, const char* section) {
    // Fields the pattern cannot read keep their current values, so a missing key keeps the
    // defaults.
    std::vector<SScanField> font = ScanPattern(file->GetString(section, "Font"), "F( %[^)] ) , S( %i ) ");
    NombreFontDef = ScanText(font, 0, NombreFontDef.c_str());
    SizeFontDef = ScanNumber(font, 1, SizeFontDef);
    std::vector<SScanField> sel = ScanPattern(file->GetString(section, "Font(Sel)"), "F( %[^)] ) , S( %i ) ");
    NombreFontSel = ScanText(sel, 0, NombreFontDef.c_str());
    IndParpadeoFijo = EqualsNoCase(file->GetString(section, "ParpadeoFijo", "false"), "true");

    std::string area = file->GetString(section, "TextArea");
    // "PosText", when present, replaces "TextArea".
    if (file->HasKey(section, "PosText")) area = file->GetString(section, "PosText");
    // Reads (x, y, w, h, horizontal word, vertical word); the words are passed to the aligners
    // above.
    std::vector<SScanField> a = ScanPattern(area, " ( %i , %i , %i , %i , %[^,) ] , %[^) ] )");
    AreaX = ScanNumber(a, 0, AreaX);
    AreaY = ScanNumber(a, 1, AreaY);
    AreaW = ScanNumber(a, 2, AreaW);
    AreaH = ScanNumber(a, 3, AreaH);
    AlineacionH = AlineacionHDef = ::AlineacionH(ScanText(a, 4, "CENTER"));
    AlineacionV = AlineacionVDef = ::AlineacionV(ScanText(a, 5, "CENTER"));
}

EControladorResult CCtrlScumm::Init() {
    // Fonts are made at each Init and dropped at Release and in the destructor.
    CrearFuentes();
    IndSeleccionable = false;
    IndRepiteSeleccion = true;
    LineaSel = -1;
    pCtrlRemitenteFuncion = nullptr;
    PararVoz();
    // Forces Medir on the next Render.
    IndMedido = false;
    return CCtrlImagen::Init();
}

int CCtrlScumm::Release() {
    BorrarFuentes();
    PararVoz();
    AvisarActor("StopTalk");
    return CCtrlImagen::Release();
}

void CCtrlScumm::CrearFuentes() {
    // Earlier handles are released first, so calling Init again still holds a single pair.
    BorrarFuentes();
    CSDLRaster* raster = pSystem ? pSystem->pRaster : nullptr;
    if (!raster) return;
    RASTER_SFontData data;
    // A size of 0 or less falls back to the definition's size.
    data.Size = SizeFont > 0 ? SizeFont : SizeFontDef;
    const CString& nombre = NombreFont.IsEmpty() ? NombreFontDef : NombreFont;
    // A failed load leaves handle 0, which BorrarFuentes skips.
    if (!raster->CreateFontFromFile(nombre, FontNormal, data, OrigenEnLog()))
        FontNormal = 0;
    if (!raster->CreateFontFromFile(NombreFontSel, FontSel, data, OrigenEnLog(),
                                    "it is the font of the line under the mouse, which shows no text without it"))
        FontSel = 0;
}

void CCtrlScumm::BorrarFuentes() {
    CSDLRaster* raster = pSystem ? pSystem->pRaster : nullptr;
    if (raster && FontNormal) raster->Delete_Font(FontNormal);
    if (raster && FontSel) raster->Delete_Font(FontSel);
    FontNormal = FontSel = 0;
}

// ---------------------------------------------------------------------------------------------
// Actors and the waiter

CControlador* CCtrlScumm::BuscarActor(const char* actor) const {
    // The actor name is first mapped to a control name, then to its controller; null without a
    // list or a name.
    if (!pLstControladores || !actor || !*actor) return nullptr;
    return pLstControladores->BuscarCtrl(pLstControladores->BuscarControlDeActor(actor));
}

// Idle elements are named "IDLE_" and the actor name.
CControlador* CCtrlScumm::ActorConIdle(const char* actor) const {
    if (!actor || !*actor) return nullptr;
    CControlador* ctrl = BuscarActor(actor);
    // Falls back to the actor's idle element when the actor itself is not found.
    return ctrl ? ctrl : BuscarActor((std::string("IDLE_") + actor).c_str());
}

CControlador* CCtrlScumm::ActorRevelado() const {
    // The look-up is repeated only when Actor's buffer or either global controller count has
    // changed, since a creation or deletion can change what the name finds; liveness is still
    // checked on every call.
    if (ActorCache != Actor.c_str() || CacheCreados != CControlador::NumCreados ||
        CacheEnMemoria != CControlador::NumEnMemoria) {
        ActorCache = Actor.c_str();
        CacheCreados = CControlador::NumCreados;
        CacheEnMemoria = CControlador::NumEnMemoria;
        pActorCache = BuscarActor(Actor);
    }
    return CtrlVivo(pLstControladores, pActorCache) ? pActorCache : nullptr;
}

intptr_t CCtrlScumm::Avisar(CControlador* ctrl, const char* comando) {
    // Never sends to null or to the box itself; 0 then.
    return ctrl && ctrl != this ? EnviarComando(ctrl, comando) : 0;
}

void CCtrlScumm::AvisarActor(const char* comando) {
    if (!Actor.IsEmpty()) Avisar(ActorConIdle(Actor), comando);
}

// An actor that shows the box's line in its own text zone is given an empty text, as when the line
// is reported, and the reveal stops: the helper would otherwise keep the line, or be given it again
// during the next activity, and take no click.
void CCtrlScumm::VaciarZonaActor() {
    // IndDrawText is false when the actor's own zone shows the line.
    if (!IndDrawText && !Actor.IsEmpty() && !TextoBurbuja.IsEmpty()) {
        CControlador* actor = ActorRevelado();
        if (actor && actor != this) Avisar(actor, COMANDO_TEXTO);
    }
    TextoBurbuja = "";
}

void CCtrlScumm::PararVoz() {
    // Does nothing when no voice is held, so it can be called repeatedly.
    if (!pAudio) return;
    pAudio->Stop();
    delete pAudio;
    pAudio = nullptr;
}

bool CCtrlScumm::Ocupa(CControlador* ctrl) const { return CtrlVivo(pLstControladores, ctrl); }

void CCtrlScumm::OlvidarEspera(const CControlador* ctrl) {
    // Only the waiter itself is forgotten; any other controller leaves it in place.
    if (ctrl && pCtrlRemitenteFuncion == ctrl) pCtrlRemitenteFuncion = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Lines

int CCtrlScumm::SetText(const char* text, int r, int g, int b, float parpadeo, int alingH, int alingV) {
    CLst<CString> lineas(true);
    // A null or empty text gives no lines: an empty box that is still held by TiempoEspera.
    if (text && *text) lineas.Add(new CString(text));
    return SetText(lineas, r, g, b, parpadeo, alingH, alingV);
}

int CCtrlScumm::SetText(CLst<CString>& lineas, int r, int g, int b, float parpadeo, int alingH, int alingV) {
    // Keeps IsEmpty false for a while, even when there are no lines.
    TiempoEspera = TIEMPO_OCUPADA;
    // Restarts the double-click guard, so a click that comes right after the change is not taken
    // as a choice.
    TiempoDesdeCambio = 0;
    // The previous actor's zone is emptied before Actor changes below.
    VaciarZonaActor();
    Lineas.Clear();
    IndDrawText = true;
    IndMedido = false;
    PararVoz();
    AvisarActor("StopTalk");

    // Lines past MAX_LINEAS are dropped.
    const int numLineas = std::min(lineas.Count, MAX_LINEAS);
    for (int i = 0; i < numLineas; i++) {
        AltoLineas[i] = 0;
        // Reset for each line, so Actor ends as the last line's actor, or empty when the last line
        // is plain text.
        Actor = "";
        // A null entry becomes an empty line.
        AnadirLinea(lineas.Is(i) ? lineas[i] : CString(), numLineas);
    }
    // Revelar and Elegir compare this count to notice that the text was replaced.
    ++GeneracionTexto;

    ColorNormal = SColor{r, g, b};
    TiempoParpadeo = 0;
    // A blink draws the line in the selection font and colour; ColorSel is set to the same colour
    // here.
    if (parpadeo != 0) {
        ColorSel = SColor{r, g, b};
        TiempoParpadeo = DuracionParpadeo(parpadeo);
    }
    // An alignment of 0 means the definition's default.
    AlineacionH = alingH ? alingH : AlineacionHDef;
    AlineacionV = alingV ? alingV : AlineacionVDef;
    IndSeleccionable = false;
    IndRepiteSeleccion = true;
    LineaSel = -1;
    return 1;
}

void CCtrlScumm::AnadirLinea(const CString& fuente, int numLineas) {
    CElemScumm* linea = new CElemScumm();
    // The raw source is kept so TeclasIdioma can rebuild the line in other slots and Elegir can
    // report it.
    linea->Fuente = fuente;
    linea->Texto = fuente;
    CString codigo;
    if (pLstControladores && CodigoDeLinea(fuente, codigo)) {
        // While an activity runs the box speaks and shows everything in slot 0.
        const int idiomaTexto = IndPausa ? 0 : IdiomaTexto;
        const int idiomaVoz = IndPausa ? 0 : IdiomaVoz;
        // One look-up per slot: the record gives text and colour, or actor and voice.
        CMgrLocuciones& catalogo = pLstControladores->MgrLocuciones;
        const ElemLocucion* texto = catalogo.BuscarCodigo(codigo, idiomaTexto);
        // One look-up serves both when the slots match.
        const ElemLocucion* voz = idiomaVoz == idiomaTexto ? texto : catalogo.BuscarCodigo(codigo, idiomaVoz);
        if (texto) {
            linea->Rojo = texto->Rojo;
            linea->Verde = texto->Verde;
            linea->Azul = texto->Azul;
            linea->Texto = texto->Texto;
        } else {
            // An unknown code shows "Error" in grey.
            linea->Rojo = linea->Verde = linea->Azul = 128;
            linea->Texto = "Error";
        }
        Actor = voz ? voz->Actor : CString();
        CControlador* actor = ActorConIdle(Actor);
        // Only a line shown alone is spoken and revealed by its actor.
        if (numLineas == 1) {
            Hablar(voz, actor, idiomaVoz);
            // The box draws the text itself unless the actor answers nonzero to
            // "Get/TieneZonaTexto".
            IndDrawText = !actor || Avisar(actor, "Get/TieneZonaTexto") == 0;
            TiempoRevelado = 0;
            // The bubble is cut to MAX_BURBUJA characters.
            TextoBurbuja = linea->Texto.str().substr(0, MAX_BURBUJA);
        }
    }
    Lineas.Add(linea);
}

void CCtrlScumm::Hablar(const ElemLocucion* voz, CControlador* actor, int idiomaVoz) {
    // Without a record or a voice file, nothing plays and the actor is not told to talk.
    if (!voz || voz->Audio.IsEmpty()) return;
    Avisar(actor, "Talk");
    // A line whose voice field is empty is meant to be silent: only a named voice file is reported.
    pAudio = new CAudio(pSystem, voz->Audio, idiomaVoz,
                        voz->IndVozNombrada ? SOrigenLog::Catalogo(voz->Catalogo.c_str(), voz->Codigo.c_str())
                                            : SOrigenLog::Silencio());
    pAudio->Init(&pLstControladores->MgrAudio);
    pAudio->Play(false);
}

float CCtrlScumm::DuracionParpadeo(float segundos) {
    // Rounds up to whole 800 ms periods and adds 400 ms; for example, 1 s gives 1000 ms, then
    // 1600, then 2000, so the result is 1.99 s.
    long long ms = MsDeParpadeo(segundos);
    return (float)(((ms + 799) / 800 * 800 + 400) * 0.001 - 0.01);
}

int CCtrlScumm::SetColorText(int r, int g, int b) {
    ColorNormal = SColor{r, g, b};
    // Setting a colour also stops any blink.
    TiempoParpadeo = 0;
    return 1;
}

int CCtrlScumm::SetParpadeoText(int r, int g, int b, float segundos) {
    TiempoParpadeo = 0;
    if (segundos != 0) {
        ColorSel = SColor{r, g, b};
        TiempoParpadeo = DuracionParpadeo(segundos);
    }
    return 1;
}

int CCtrlScumm::SetParpadeoText(float segundos) {
    // Blinks in the current normal colour.
    return SetParpadeoText(ColorNormal.R, ColorNormal.G, ColorNormal.B, segundos);
}

int CCtrlScumm::SetAling(int alingH, int alingV) {
    AlineacionH = alingH ? alingH : AlineacionHDef;
    AlineacionV = alingV ? alingV : AlineacionVDef;
    // The block is placed again at the next Render.
    IndMedido = false;
    return 1;
}

int CCtrlScumm::SetSeleccionable(int r, int g, int b) {
    // ColorSel is the colour of the line under the mouse; the hover is cleared until the next
    // Sobrevuelo.
    ColorSel = SColor{r, g, b};
    IndSeleccionable = true;
    IndRepiteSeleccion = true;
    LineaSel = -1;
    return 1;
}

bool CCtrlScumm::SetIndRepiteSeleccion(bool repite) {
    IndRepiteSeleccion = repite;
    return IndRepiteSeleccion;
}

// Only the size is compared: the same size under another name keeps the font.
int CCtrlScumm::SetFont(const char* nombre, int size) {
    if (size == SizeFont) return 1;
    CSDLRaster* raster = pSystem ? pSystem->pRaster : nullptr;
    // Only the normal font is replaced; the selection font is kept.
    if (raster && FontNormal) raster->Delete_Font(FontNormal);
    FontNormal = 0;
    RASTER_SFontData data;
    data.Size = size > 0 ? size : SizeFontDef;
    const char* fichero = nombre && *nombre ? nombre : NombreFontDef.c_str();
    if (raster && !raster->CreateFontFromFile(fichero, FontNormal, data, OrigenEnLog()))
        FontNormal = 0;
    // A null name is stored as empty, which CrearFuentes treats as the default font.
    NombreFont = nombre ? nombre : "";
    SizeFont = size;
    IndMedido = false;
    return 1;
}

void CCtrlScumm::Clear() {
    // The waiter is forgotten before it is told, with an empty text, so a waiter that sends "Wait"
    // again during the message stays registered.
    CControlador* espera = pCtrlRemitenteFuncion;
    pCtrlRemitenteFuncion = nullptr;
    if (Ocupa(espera)) espera->Mensajes(MSG_FINALIZADO, TextoAParam(""), this);
    // Zeroed so that IsEmpty is true at once.
    TiempoEspera = 0;
    Lineas.Clear();
    IndMedido = false;
    PararVoz();
    VaciarZonaActor();
    AvisarActor("StopTalk");
    IndSeleccionable = false;
    IndRepiteSeleccion = true;
    LineaSel = -1;
}

bool CCtrlScumm::Save() {
    // An in-memory copy of the box; the fonts are kept by name and size, and the waiter only as a
    // pointer.
    Copia.SizeFont = SizeFont;
    Copia.NombreFont = NombreFont;
    Copia.Lineas = Lineas;
    std::copy(std::begin(AltoLineas), std::end(AltoLineas), std::begin(Copia.AltoLineas));
    Copia.OffsetY = OffsetY;
    Copia.IndSeleccionable = IndSeleccionable;
    Copia.IndRepiteSeleccion = IndRepiteSeleccion;
    Copia.LineaSel = LineaSel;
    Copia.ColorNormal = ColorNormal;
    Copia.ColorSel = ColorSel;
    Copia.TiempoParpadeo = TiempoParpadeo;
    Copia.TiempoEspera = TiempoEspera;
    Copia.pEspera = pCtrlRemitenteFuncion;
    Copia.AlineacionH = AlineacionH;
    Copia.AlineacionV = AlineacionV;
    PropietarioGuardado = NombrePropietario;
    return true;
}

bool CCtrlScumm::ReLoad() {
    // The saved waiter comes back only while it is still live.
    pCtrlRemitenteFuncion = Ocupa(Copia.pEspera) ? Copia.pEspera : nullptr;
    // SetFont reloads only when the saved size differs from the current one.
    SetFont(Copia.NombreFont, Copia.SizeFont);
    Lineas = Copia.Lineas;
    std::copy(std::begin(Copia.AltoLineas), std::end(Copia.AltoLineas), std::begin(AltoLineas));
    OffsetY = Copia.OffsetY;
    IndSeleccionable = Copia.IndSeleccionable;
    IndRepiteSeleccion = Copia.IndRepiteSeleccion;
    LineaSel = Copia.LineaSel;
    ColorNormal = Copia.ColorNormal;
    ColorSel = Copia.ColorSel;
    TiempoParpadeo = Copia.TiempoParpadeo;
    TiempoEspera = Copia.TiempoEspera;
    AlineacionH = Copia.AlineacionH;
    AlineacionV = Copia.AlineacionV;
    NombrePropietario = PropietarioGuardado;
    IndMedido = false;
    return true;
}

// The box counts as occupied while TiempoEspera is positive, even with no lines.
bool CCtrlScumm::IsEmpty() const { return Lineas.Count == 0 && !(TiempoEspera > 0); }

// One selectable line is no choice: it takes a click anywhere and asks for its cursor everywhere.
bool CCtrlScumm::EsperaEleccion() const { return IndSeleccionable && Lineas.Count >= 2 && pCtrlRemitenteFuncion != nullptr; }

// ---------------------------------------------------------------------------------------------
// Commands

intptr_t CCtrlScumm::Mensajes(int code, intptr_t param, CControlador* sender) {
    // Codes other than a command are ignored and return 1.
    if (code != MSG_COMANDO) return 1;
    SCommand comando = SplitCommand(ParamATexto(param));
    if (comando.Is("Wait")) {
        // The sender is told through MSG_FINALIZADO when a line is chosen, or with an empty text
        // on Clear.
        pCtrlRemitenteFuncion = sender;
        return 0;
    }
    if (comando.Is("PauseEngine")) {
        // A nonzero argument pauses the box, which then uses slot 0 for text and voice.
        IndPausa = CExpresion::Evaluate(comando.Args.c_str()) != 0;
        // A size of -1 differs from any positive size, so the default font is reloaded.
        SetFont(nullptr, -1);
        Clear();
        // The copy is emptied too, so a later ReLoad does not bring back the lines from before the
        // pause.
        Copia.Lineas.Clear();
        Copia.TiempoEspera = 0;
        Copia.IndSeleccionable = false;
        Copia.IndRepiteSeleccion = true;
        Copia.LineaSel = -1;
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------
// One frame

EControladorResult CCtrlScumm::Update() {
    // Keys come first, so a language switch rebuilds the lines before the reveal and the report in
    // this frame.
    TeclasIdioma();
    FinDeVoz();
    CControlador* actor = Revelar();
    const float dt = pSystem && pSystem->pTimer ? pSystem->pTimer->GetElapsedTime() : 0.0f;
    // TiempoEspera and the blink run on game time.
    if (TiempoEspera > 0) TiempoEspera -= dt;
    // Stops growing once it reaches the guard.
    if (TiempoDesdeCambio < TIEMPO_DOBLE_CLICK) TiempoDesdeCambio += RelojDelFotograma();
    if (TiempoParpadeo > 0) TiempoParpadeo -= dt;
    if (IndSeleccionable) Sobrevuelo();
    if (pCtrlRemitenteFuncion) Informar(actor);
    return CCtrlImagen::Update();
}

// The double click's guard counts the clock, not game time: the frames of a starved engine are
// cut to the timer's cap, and game time would then hold a line against clicks for many seconds.
float CCtrlScumm::RelojDelFotograma() const {
    return pSystem && pSystem->pTimer ? pSystem->pTimer->GetClockElapsedTime() : 0.0f;
}

void CCtrlScumm::TeclasIdioma() {
    SInputInfo* input = pSystem ? pSystem->pInput : nullptr;
    // Only a selectable box takes these keys, and not while paused.
    if (IndPausa || !IndSeleccionable || !input || !input->IndKeyDown) return;
    // (voice, text) slots of F1 to F4; F5 keeps both.
    static const int SLOTS[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const int tecla = input->KeySym.sym;
    if (tecla < SDLK_F1 || tecla > SDLK_F5) return;
    if (tecla != SDLK_F5) {
        // For example, F2 gives index 1: voice slot 1 and text slot 0.
        IdiomaVoz = SLOTS[tecla - SDLK_F1][0];
        IdiomaTexto = SLOTS[tecla - SDLK_F1][1];
    }
    CLst<CString> fuentes(true);
    for (int i = 0; i < Lineas.Count; i++) fuentes.Add(new CString(Lineas[i].Fuente));
    // SetText clears selectability, the blink and the alignment, so selectability is set back
    // below.
    SetText(fuentes, 255, 228, 0, 0, 0, 0);
    IndSeleccionable = true;
}

void CCtrlScumm::FinDeVoz() {
    // Runs once the voice has finished: the voice is deleted and the actor stops talking.
    if (!pAudio || pAudio->IsPlaying()) return;
    PararVoz();
    AvisarActor("StopTalk");
}

// For example, "  hola que tal" with 2 words skips the two leading spaces, "hola", a space, "que"
// and a space, and returns 11, the index of "tal". With 0 words it returns the index after the
// leading separators.
size_t CCtrlScumm::CorteDePalabras(const char* texto, int palabras) {
    size_t i = 0;
    while (texto[i] && EsSeparador(texto[i])) i++;
    for (int n = 0; n < palabras && texto[i]; n++) {
        while (texto[i] && !EsSeparador(texto[i])) i++;
        while (texto[i] && EsSeparador(texto[i])) i++;
    }
    return i;
}

// The actor shows the bubble text word by word; the command is rebuilt only when a word is added.
CControlador* CCtrlScumm::Revelar() {
    if (Actor.IsEmpty() || TextoBurbuja.IsEmpty()) return nullptr;
    CControlador* actor = ActorRevelado();
    if (!actor || actor == this) return nullptr;
    const float dt = pSystem && pSystem->pTimer ? pSystem->pTimer->GetElapsedTime() : 0.0f;
    TiempoRevelado += dt;
    // The word count is capped at MAX_BURBUJA; a negative time gives 0 words.
    const double palabras = std::min<double>((double)TiempoRevelado * PALABRAS_POR_SEGUNDO, MAX_BURBUJA);
    const size_t corte = CorteDePalabras(TextoBurbuja, palabras > 0 ? (int)palabras : 0);
    std::string& comando = Revelado.Comando;
    if (corte != Revelado.Corte || Revelado.Generacion != GeneracionTexto) {
        // Room for both copies of the bubble, so rebuilding the command does not reallocate.
        comando.reserve(16 + 2 * MAX_BURBUJA);
        comando.assign(COMANDO_TEXTO);
        comando.append(TextoBurbuja.c_str(), corte);
        // The command carries the revealed part, the reveal mark, then the whole text.
        comando.push_back(CTextLayout::RevealMark);
        comando.append(TextoBurbuja.c_str());
        Revelado.Corte = corte;
        Revelado.Generacion = GeneracionTexto;
    }
    // Sent every frame, even when the command has not changed.
    EnviarComando(actor, comando.c_str());
    // The command may have destroyed the actor, so it is checked again.
    return CtrlVivo(pLstControladores, actor) ? actor : nullptr;
}

void CCtrlScumm::Sobrevuelo() {
    int mx = 0, my = 0;
    SDL_GetMouseState(&mx, &my);
    // Reset every frame; only a list of two or more lines can be hovered.
    LineaSel = -1;
    if (Lineas.Count >= 2 && mx > AreaX && (long long)mx < (long long)AreaX + AreaW && my > AreaY) {
        long long fondo = (long long)AreaY + OffsetY;
        for (int j = 0; j < Lineas.Count && LineaSel < 0; j++) {
            fondo += AltoLineas[j];
            if (fondo >= my) LineaSel = j;
        }
    }
    // A single line asks for the sentence cursor anywhere.
    if (Lineas.Count == 1 || LineaSel >= 0) SetCursor(CURSOR_FRASE);
}

void CCtrlScumm::Informar(CControlador* actor) {
    // A waiter that has been destroyed is dropped.
    if (!Ocupa(pCtrlRemitenteFuncion)) {
        pCtrlRemitenteFuncion = nullptr;
        return;
    }
    if (!IndSeleccionable) {
        // A single line that is not selectable is reported on the next frame, without a click;
        // several such lines wait until Clear.
        if (Lineas.Count == 1) Elegir(0, actor);
        return;
    }
    SInputInfo* input = pSystem ? pSystem->pInput : nullptr;
    const bool sola = Lineas.Count == 1;
    // Needs a press, and either a single line or a hovered line.
    if (!input || !input->IndLeftDown || !(sola || (Lineas.Count > 1 && Lineas.Is(LineaSel)))) return;
    // The click is the box's even while it comes too early to count: the controllers updated
    // after the box (an activity under an instruction) do not take it as well.
    input->IndLeftDown = false;
    // A click within the guard after a change is eaten but chooses nothing.
    if (TiempoDesdeCambio < TIEMPO_DOBLE_CLICK) return;
    TiempoDesdeCambio = 0;
    if (sola || !IndRepiteSeleccion) {
        Elegir(sola ? 0 : LineaSel, actor);
        return;
    }
    // Shown again alone (and spoken); a later click chooses it.
    const CString fuente = Lineas[LineaSel].Fuente;
    SetText(fuente, 255, 228, 0, 0, 0, 0);
    IndSeleccionable = true;
}

// The waiter is forgotten before it is told, and told with a copy of the line that outlives the
// call; a receiver that waits again meanwhile is kept.
void CCtrlScumm::Elegir(int linea, CControlador* actor) {
    const std::string fuente = Lineas[linea].Fuente.str();
    CControlador* espera = pCtrlRemitenteFuncion;
    pCtrlRemitenteFuncion = nullptr;
    const int generacion = GeneracionTexto;
    espera->Mensajes(MSG_FINALIZADO, TextoAParam(fuente.c_str()), this);
    // The actor is given an empty text, which ends its bubble.
    if (CtrlVivo(pLstControladores, actor)) Avisar(actor, COMANDO_TEXTO);
    // A new line set during the report keeps its own actor and bubble.
    if (generacion == GeneracionTexto || Lineas.Count == 0) {
        TextoBurbuja = "";
        Actor = "";
        ++GeneracionTexto;
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing

int CCtrlScumm::Render(int render) {
    // The background is drawn while there are lines or TiempoEspera runs; text is drawn only in
    // pass 0.
    if (Lineas.Count > 0 || TiempoEspera > 0) CCtrlImagen::Render(render);
    CSDLRaster* raster = pSystem ? pSystem->pRaster : nullptr;
    if (render != 0 || !IndDrawText || Lineas.Count == 0 || !raster) return 0;
    // The text is hidden while the remaining ms modulo 800 is at most 400; for example, 1.5 s
    // gives 700 and is shown, 1.2 s gives 400 and is hidden. IndParpadeoFijo keeps it always
    // shown.
    if (TiempoParpadeo > 0 && !IndParpadeoFijo && MsDeParpadeo(TiempoParpadeo) % 800 <= 400) return 0;
    if (!IndMedido) Medir(raster);
    DibujarLineas(raster);
    return 0;
}

// Lays every line out with the normal font to place the block; kept while nothing changes.
void CCtrlScumm::Medir(CSDLRaster* raster) {
    // One layout record per line, reused between frames.
    TextosRaster.resize((size_t)Lineas.Count);
    long long bloque = 0;
    for (int i = 0; i < Lineas.Count; i++) {
        RASTER_SBlitTextData& t = TextosRaster[(size_t)i];
        t.X = AreaX;
        t.Y = AreaY;
        t.Width = AreaW;
        t.Height = AreaH;
        t.AlingH = AlineacionH;
        // Each line is laid out from the top; the block is placed through OffsetY.
        t.AlingV = BLITTEXT_ALING::TOP;
        // The text is copied only when it has changed.
        if (strcmp(t.Texto.c_str(), Lineas[i].Texto.c_str()) != 0) t.Texto = Lineas[i].Texto;
        // Called with false here and with true in DibujarLineas; the returned height plus the gap
        // is kept for each line.
        AltoLineas[i] = raster->BlitText(FontNormal, t, false) + SEPARACION_LINEAS;
        bloque += AltoLineas[i];
    }
    AltoBloque = (int)std::clamp<long long>(bloque, INT_MIN, INT_MAX);
    // For example, AreaH 200 and a block of 80 give OffsetY 60 when centred and 120 at the bottom.
    if (AlineacionV == BLITTEXT_ALING::BOTTOM)
        OffsetY = AreaH - AltoBloque;
    else if (AlineacionV == BLITTEXT_ALING::CENTER)
        OffsetY = (AreaH - AltoBloque) / 2;
    else
        OffsetY = 0;
    IndMedido = true;
}

void CCtrlScumm::DibujarLineas(CSDLRaster* raster) {
    const bool varias = Lineas.Count > 1;
    long long y = (long long)AreaY + OffsetY;
    for (int i = 0; i < Lineas.Count; i++) {
        const CElemScumm& linea = Lineas[i];
        unsigned font = FontNormal;
        SDL_Color color = Sdl(ColorNormal.R, ColorNormal.G, ColorNormal.B);
        // A line with its own colour that is not hovered is white in a list and its own colour
        // when alone; a hovered or blinking line uses the selection font and colour.
        if (i != LineaSel && ColorPropio(linea)) {
            color = varias ? Sdl(255, 255, 255) : Sdl(linea.Rojo, linea.Verde, linea.Azul);
        } else if (i == LineaSel || TiempoParpadeo > 0) {
            font = FontSel;
            color = Sdl(ColorSel.R, ColorSel.G, ColorSel.B);
        }
        const int top = (int)std::clamp<long long>(y, INT_MIN, INT_MAX);
        RASTER_SBlitTextData& t = TextosRaster[(size_t)i];
        t.Y = top;
        t.Color = color;
        // List lines are indented by the gap and get a bullet box to their left.
        t.X = varias ? AreaX + SEPARACION_LINEAS : AreaX;
        if (varias) {
            Vineta.X = AreaX - ANCHO_VINETA;
            Vineta.Y = top;
            Vineta.Width = ANCHO_VINETA;
            Vineta.Height = AreaH;
            Vineta.AlingH = BLITTEXT_ALING::RIGHT;
            Vineta.AlingV = BLITTEXT_ALING::TOP;
            Vineta.Color = color;
            if (strcmp(Vineta.Texto.c_str(), VINETA) != 0) Vineta.Texto = VINETA;
            raster->BlitText(font, Vineta, true);
        }
        // Heights are measured again with the font actually used, so Sobrevuelo follows the drawn
        // layout.
        AltoLineas[i] = raster->BlitText(font, t, true) + SEPARACION_LINEAS;
        y += AltoLineas[i];
    }
}
