/*
 * Implements the shared base of the activities. Release gives back the cursor that UsarCursor
 * replaced, and Saltar reads the default skip expression natively. The rest tints the question
 * box, picks sound names, opens the definition and writes log accounts of missing texts, stray
 * keys, stray Ctrl kinds and badly quoted questions. Inserted pieces are checked against the
 * background's depth. Whether a held piece pointer is still live is answered from a sorted cache
 * of this activity's children, rebuilt only when the controller counts change.
 */
#include "Actividad.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "Audio.h"
#include "CLstControladores.h"
#include "CajaTexto.h"
#include "Expresion.h"
#include "Log.h"
#include "MgrRecursos.h"
#include "PatternScan.h"
#include "SDLTimer.h"
#include "System.h"
#include "Variables.h"

const SColorCaja COLOR_PREGUNTA = {255, 228, 0};
const SColorCaja COLOR_ACIERTO = {0, 255, 0};
const SColorCaja COLOR_FALLO = {249, 26, 26};

// Centre-centre (BLITTEXT_ALING CENTER) for questions.
static const int ALINEACION_CENTRO = 3;

CCtrlActividad::CCtrlActividad(const char* fichero, const char* seccion) : CCtrlBaseActividad(fichero, seccion) {}

// The old name goes back only while the list still shows this activity's cursor, so a cursor set
// by another controller since is kept; clearing CursorPropio makes a second Release leave the list
// alone.
int CCtrlActividad::Release() {
    if (!CursorPropio.IsEmpty() && pLstControladores && pLstControladores->NombreCursor == CursorPropio)
        pLstControladores->NombreCursor = CursorAnterior;
    CursorPropio = "";
    return CCtrlImagen::Release();
}

bool CCtrlActividad::Saltar() const {
    // An exact, case-sensitive match with the default text; any other spelling, even one differing
    // only in blanks, goes to DebeSaltar.
    if (strcmp(ExprSaltar.c_str(), EXPR_SALTAR_POR_DEFECTO) == 0) return SaltoPorDefecto();
    return DebeSaltar();
}

// The evaluator reads the default text as four operands joined by "&&", each always evaluated,
// left to right. The key operands have no side effects; QZVTEAM is read as a variable: an integer
// is its value, a text is evaluated again (possibly with side effects), so that case goes through
// the evaluator itself.
bool CCtrlActividad::SaltoPorDefecto() const {
    SDLMod mods = SDL_GetModState();
    const SSystem* system = CExpresion::Context.System;
    const SInputInfo* input = system ? system->pInput : nullptr;
    // All four must hold: Ctrl and Alt down, a key-down in this frame's input record, and that key
    // keypad Enter; no system or no input record gives false.
    bool teclas = (mods & KMOD_CTRL) && (mods & KMOD_ALT) && input && input->IndKeyDown &&
                  input->KeySym.sym == SDLK_KP_ENTER;
    const CLstVariables* variables = CExpresion::Context.LstVariables;
    const SVariable* equipo = variables ? variables->Buscar("QZVTEAM") : nullptr;
    int valorEquipo = 0;
    // QZVTEAM is read even when the keys are not pressed, keeping the side effects the evaluator
    // would have; a missing variable counts as 0, so no skip.
    if (equipo) valorEquipo = equipo->Texto ? CExpresion::Evaluate("QZVTEAM") : equipo->Valor;
    return teclas && valorEquipo != 0;
}

// No pointer is kept, so a box removed or replaced since the last call is not used.
CCajaTexto* CCtrlActividad::CajaTexto() const { return CCajaTexto::Buscar(pLstControladores); }

bool CCtrlActividad::MostrarPregunta(const char* texto) const {
    CCajaTexto* caja = CajaTexto();
    if (!caja) return false;
    caja->SetText(texto, COLOR_PREGUNTA.R, COLOR_PREGUNTA.G, COLOR_PREGUNTA.B, 0.0f, ALINEACION_CENTRO,
                  ALINEACION_CENTRO);
    caja->SetColorText(COLOR_PREGUNTA.R, COLOR_PREGUNTA.G, COLOR_PREGUNTA.B);
    return true;
}

bool CCtrlActividad::ColorCaja(const SColorCaja& color) const {
    CCajaTexto* caja = CajaTexto();
    if (!caja) return false;
    caja->SetColorText(color.R, color.G, color.B);
    return true;
}

CString CCtrlActividad::NombreSonido(const CIniFile& file, const char* seccion,
                                     std::initializer_list<const char*> claves, const char* defecto) {
    CString nombre(defecto);
    // Each key present overwrites the name, so the last present key in the list wins: with
    // {"Acierto", "AudioAcierto"} both in the section, AudioAcierto's value is used.
    for (const char* clave : claves) file.ReadString(seccion, clave, nombre);
    return nombre;
}

void CCtrlActividad::AbrirDefinicion(CIniFile& file) {
    EngineRandomize();
    file.FileOpen(Fichero, TIPO_RECURSO);
    // The Ctrl kind is read before the image keys are defined, so the warnings written during
    // DefineFromIniFile can already name the activity.
    TipoActividad = file.GetString(Nombre, "Ctrl");
    DefineFromIniFile(&file, Nombre);
}

void CCtrlActividad::AvisarFaltas(const std::vector<std::string>& faltas, const char* efecto,
                                  const std::string& ajenos) const {
    if (faltas.empty()) return;
    std::string lista;
    // Joins with commas and a final "and": {"a", "b", "c"} gives "a, b and c", {"a", "b"} gives "a
    // and b".
    for (size_t i = 0; i < faltas.size(); i++)
        lista += (i == 0 ? "" : i + 1 == faltas.size() ? " and " : ", ") + faltas[i];
    if (!ajenos.empty()) lista += "; " + ajenos;
    LogDesde(LOG_WARNING, OrigenEnLog(), "the %s activity has %s; %s", TipoActividad.c_str(), lista.c_str(), efecto);
}

void CCtrlActividad::AvisarSinImagen(const CCtrlImagen* pieza, const char* efecto) const {
    if (!pieza || pieza->LstBancos.Count > 0) return;
    LogDesde(LOG_WARNING, pieza->OrigenEnLog(), "this piece of the %s activity has no picture (no Banco or Img key), "
             "so %s", TipoActividad.c_str(), efecto);
}

namespace {

// What the image controller reads from every section that defines a picture; "*" ends a prefix.
const char* const CLAVES_DE_IMAGEN[] = {"Ctrl", "Banco*", "Anim*", "Img(*", "Img", "ImgAct", "Font*", "ImagesLink",
                                        "PosText", "ColorText", "DefCarga", "X", "Y", "Z", "POS", "Scale", "Angle",
                                        "Text", "MinWidthText", "ZText", "HookedTo", "LightAffected", "Parallax"};

// What a script compiled from a section reads there.
const char* const CLAVES_DE_SCRIPT[] = {"Script*", "HotArea(0)", "Enabled", "AcceptObjects", "DefaultObject", "Cursor",
                                        "IsTransparent"};

// A trailing "*" compares only the prefix, ignoring case: "Banco*" matches "banco2" and "Img(*"
// matches "Img(3)", while a bare "Img" needs its own entry.
bool EsClave(const char* clave, const char* patron) {
    const size_t n = strlen(patron);
    if (n > 0 && patron[n - 1] == '*') return strncasecmp(clave, patron, n - 1) == 0;
    return strcasecmp(clave, patron) == 0;
}

}  // namespace

void CCtrlActividad::AvisarClavesAjenas(const CIniFile& file, const char* seccion,
                                        std::initializer_list<const char*> propias, bool conScripts) const {
    const CIniFile::CSeccion* s = file.FindSection(seccion);
    if (!s) return;
    for (int i = 0; i < s->Idents.Count; i++) {
        const char* clave = s->Idents[i].Nombre.c_str();
        auto es = [clave](const char* p) { return EsClave(clave, p); };
        bool leida = std::any_of(std::begin(CLAVES_DE_IMAGEN), std::end(CLAVES_DE_IMAGEN), es) ||
                     std::any_of(propias.begin(), propias.end(), es) ||
                     (conScripts && std::any_of(std::begin(CLAVES_DE_SCRIPT), std::end(CLAVES_DE_SCRIPT), es));
        // A stray key is written at info level only; nothing stops the activity from using the
        // section.
        if (!leida)
            LogDesde(LOG_INFO, SOrigenLog::Seccion(NombreDeRecursoEn(Fichero.c_str()), s->Nombre.c_str()),
                     "the %s activity reads no key %s here; its value is not used (a misspelt key?)",
                     TipoActividad.c_str(), clave);
    }
}

// Trace of "a" , "b": blanks skipped, opening quote, closing quote found, then a comma; second
// round gives quote, quote, end: 2. Null or empty, an unclosed quote or a trailing comma all give
// -1.
int TextosEntreComillas(const char* valor) {
    const char* p = valor ? valor : "";
    auto blancos = [&p] { while (*p == ' ' || *p == '\t') p++; };
    for (int textos = 1;; textos++) {
        blancos();
        if (*p++ != '"') return -1;
        p = strchr(p, '"');
        if (!p) return -1;
        p++;
        blancos();
        if (!*p) return textos;
        if (*p++ != ',') return -1;
    }
}

void CCtrlActividad::AvisarComillas(const char* clave, const char* valor, const char* patron, size_t minimo,
                                    const char* efectoSinRespuesta) const {
    // A value with no double quote is left to AvisarFaltas.
    if (!strchr(valor, '"')) return;
    const std::vector<SScanField> leidos = ScanPattern(valor, patron);
    const int textos = TextosEntreComillas(valor);
    // Quiet only when the form is right, has at least minimo texts and the pattern read every one;
    // five well-quoted texts against PATRON_PREGUNTA's four fields still warn.
    if (textos >= (int)minimo && textos == (int)leidos.size()) return;
    std::string lectura;
    // With efectoSinRespuesta one read text is enough to be described as a question; otherwise
    // fewer than minimo means it is not asked.
    if (leidos.empty() || leidos.size() < (efectoSinRespuesta ? 1 : minimo)) {
        lectura = "it is not asked";
    } else {
        lectura = "it is read as the question \"" + leidos[0].Text + "\"";
        // Three texts a, b, c read as: the question "a" with the answers "b" and "c"; two read as:
        // the question "a" with the answer "b".
        for (size_t i = 1; i < leidos.size(); i++)
            lectura += (i == 1 ? " with the answer" + std::string(leidos.size() > 2 ? "s \"" : " \"")
                               : i + 1 == leidos.size() ? " and \"" : ", \"") + leidos[i].Text + "\"";
        if (leidos.size() == 1) lectura += std::string(" and no answer: ") + efectoSinRespuesta;
    }
    LogDesde(LOG_WARNING, OrigenEnLog(), "%s=%s: its texts are not each between double quotes with a comma between "
             "them (\"question\",\"answer\",...); %s", clave, valor, lectura.c_str());
}

std::string CCtrlActividad::CtrlAjenos(const CIniFile& file, std::initializer_list<const char*> tipos,
                                       const char* prefijoDePieza) const {
    std::string ajenos;
    for (int i = 0; i < file.NumSections(); i++) {
        const char* seccion = file.SectionName(i);
        std::string ctrl = file.GetString(seccion, "Ctrl");
        // Sections without Ctrl and the main section itself are never listed.
        if (ctrl.empty() || EqualsNoCase(seccion, Nombre)) continue;
        if (prefijoDePieza && StartsWithNoCase(seccion, prefijoDePieza)) continue;
        bool conocido = false;
        // Kinds are compared ignoring case.
        for (const char* tipo : tipos) conocido = conocido || EqualsNoCase(ctrl, tipo);
        if (!conocido)
            ajenos += (ajenos.empty() ? "section [" : ", section [") + std::string(seccion) + "] has Ctrl=" + ctrl;
    }
    return ajenos;
}

std::string CCtrlActividad::OtroCtrl(const CIniFile& file, const char* seccion, const char* tipo) {
    const CIniFile::CSeccion* s = file.FindSection(seccion);
    if (!s) return std::string();
    std::string ctrl = file.GetString(s->Nombre.c_str(), "Ctrl");
    // Same kind, ignoring case, or no such section: nothing to report.
    if (EqualsNoCase(ctrl, tipo)) return std::string();
    return "section [" + s->Nombre.str() + "] has " + (ctrl.empty() ? std::string("no Ctrl") : "Ctrl=" + ctrl);
}

void CCtrlActividad::CargarSonido(CAudio& audio, const CIniFile& file, std::initializer_list<const char*> claves,
                                  const char* defecto) {
    // The sound is logged with this activity as its origin, so a missing file points at the
    // activity's section.
    audio.Init(pSystem, NombreSonido(file, Nombre, claves, defecto), -1, OrigenEnLog());
}

bool CCtrlActividad::PasoComun() {
    // The activity's own image is updated before the skip test, so a skipping frame still updates
    // it.
    CCtrlImagen::Update();
    return Saltar();
}

bool CCtrlActividad::EnPausa(float& retardo) const {
    // A timer at or below 0 is left unchanged. From 0.5 with frames of 0.2 and 0.4 it goes to 0.3
    // (true), then to -0.1 (false).
    if (retardo <= 0) return false;
    retardo -= Elapsed();
    return retardo > 0;
}

float CCtrlActividad::Elapsed() const { return TiempoDeFrame(pSystem); }

float TiempoDeFrame(const SSystem* system) {
    // Without a system or timer the frame time is 0, so a positive pause timer stays where it is.
    return system && system->pTimer ? system->pTimer->GetElapsedTime() : 0.0f;
}

bool CCtrlActividad::InsertarPieza(CControlador* pieza) {
    if (!pieza) return false;
    // Without a list the piece is deleted here, so after this false the caller's pointer no longer
    // names a live object.
    if (!pLstControladores) {
        delete pieza;
        return false;
    }
    // A full list sets the piece aside (never updated, deleted at the list's release) by the
    // same test.
    bool llena = pLstControladores->NumControladores >= MAXCONTROLADORES;
    // Inserting changes the count, so the full-list test is taken before it.
    InsertarCtrl(pieza);
    AvisarBajoElFondo(dynamic_cast<const CCtrlImagen*>(pieza));
    return !llena;
}

// A piece with something to show, drawn in the activity's layer below its background.
void CCtrlActividad::AvisarBajoElFondo(const CCtrlImagen* pieza) const {
    // Warned only when the activity shows a picture and the piece is on the same layer with a
    // strictly lower Z; an equal Z is not reported.
    if (!pieza || LstBancos.Count == 0 || pieza->Layer != Layer || pieza->ZOrder >= ZOrder) return;
    // A piece without banks counts as visible only when it is a text box.
    if (pieza->LstBancos.Count == 0 && !dynamic_cast<const CCajaTexto*>(pieza)) return;
    LogDesde(LOG_WARNING, pieza->OrigenEnLog(), "this piece of the %s activity is drawn at z %d, under the activity's "
             "background (z %d), so it is hidden, though it still plays its part; give its POS a third number above %d",
             TipoActividad.c_str(), pieza->ZOrder, ZOrder, ZOrder);
}

// Only direct children count; a piece made by another activity, or a child of a child, does not.
bool CCtrlActividad::EsPiezaPropia(const CControlador* sender) const { return sender && sender->pPadre == this; }

CCtrlActividad::SGeneracion CCtrlActividad::Generacion() const {
    SGeneracion g;
    g.Creados = CControlador::NumCreados;
    g.EnMemoria = CControlador::NumEnMemoria;
    // -1 when the activity is in no list, so a later insertion into a list changes the generation.
    g.EnLista = pLstControladores ? pLstControladores->NumControladores : -1;
    return g;
}

bool CCtrlActividad::PiezaViva(const CControlador* pieza) const {
    if (!pieza || !pLstControladores) return false;
    const CLstControladores& lst = *pLstControladores;
    SGeneracion ahora = Generacion();
    // A pointer from before any controller came or went is found only if it is still in the list.
    // The sort allows the binary search, which compares addresses.
    if (!(GeneracionPiezas == ahora)) {
        Piezas.clear();
        for (int i = 0; i < lst.NumControladores; i++)
            if (lst.Controladores[i] && lst.Controladores[i]->pPadre == this) Piezas.push_back(lst.Controladores[i]);
        std::sort(Piezas.begin(), Piezas.end());
        GeneracionPiezas = ahora;
    }
    return std::binary_search(Piezas.begin(), Piezas.end(), pieza);
}

void CCtrlActividad::UsarCursor(const char* seccion) {
    if (!pLstControladores) return;
    // The replaced name is saved only on the first call, so after several calls Release still puts
    // back the name from before the activity.
    if (CursorPropio.IsEmpty()) CursorAnterior = pLstControladores->NombreCursor;
    CursorPropio = seccion;
    pLstControladores->NombreCursor = seccion;
}

std::string NombreNumerado(const char* prefijo, int i) { return std::string(prefijo) + std::to_string(i); }

void CImagenPedida::PedirDeNuevo(CCtrlImagen& imagen, const char* nombre) {
    // A null name is asked as an empty one; Pedir always calls again for null, because its
    // shortcut needs a non-null name.
    if (!nombre) nombre = "";
    imagen.SetImagen(nombre, false, true);
    Pedida = nombre;
    // A name shown as asked makes a repeat return early; a fallback to a still image (or to
    // nothing) makes it find the same again.
    Repetible = EqualsNoCase(imagen.NombreImagen, nombre) || imagen.IndAnimacion == 0;
    Resultado = Mostrada(imagen);
}

bool SolicitarCursor(const CControlador& pieza, const char* nombre) {
    // False when the piece is in no list.
    return pieza.pLstControladores && pieza.pLstControladores->SetCursor(nombre);
}
