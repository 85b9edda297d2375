// What every educational activity shares: the base class CCtrlActividad (building and frame steps,
// the skip test, pause timers, sounds, the question box, the activity's own cursor, checks on its
// pieces) and the helpers for random free entries and for numbered and named series of keys.
//
// An activity derives from CCtrlActividad and follows this shape:
//
//   EControladorResult CCtrlX::Init() {
//       CIniFile file;
//       AbrirDefinicion(file);                 // random seed, file, the main section's image keys
//       ...read keys, make pieces with InsertarPieza...
//       CargarSonido(SonidoAcierto, file, {"Acierto", "AudioAcierto"}, "actividades/fx/acierto.ogg");
//       return CCtrlImagen::Init();            // last
//   }
//   EControladorResult CCtrlX::Update() {
//       if (PasoComun()) return CTRL_ELIMINARME;   // own image, then the skip test
//       if (EnPausa(Retardo)) return CTRL_CONTINUAR;
//       ...the activity's own step...
//   }
//   intptr_t CCtrlX::Mensajes(int code, intptr_t param, CControlador* sender) {
//       if (!EsPiezaPropia(sender)) return 0;      // strangers change nothing
//       ...
//   }
//
// Pieces are children of the activity in the controller list and talk to it with the activity's
// own event codes 0 to 5; a text (a basket name) travels as an intptr_t parameter.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "CtrlBaseActividad.h"
#include "IniFile.h"
#include "Random.h"

class CAudio;
class CCajaTexto;
struct SSystem;

// Colours of the question box.
struct SColorCaja {
    int R, G, B;
};
extern const SColorCaja COLOR_PREGUNTA;  // yellow: a question, and again after a wrong answer
extern const SColorCaja COLOR_ACIERTO;   // green: a right answer
extern const SColorCaja COLOR_FALLO;     // red: a wrong answer

// Most entries a numbered series, a piece table or a slot table holds.
const int MAX_ENTRADAS_ACTIVIDAD = 50;

class CCtrlActividad : public CCtrlBaseActividad {
public:
    CCtrlActividad(const char* fichero, const char* seccion);

    // Puts the cursor name it replaced back when the list still names this activity's cursor.
    int Release() override;

    // The skip test: whether ExprSaltar holds now. The default text is read natively (keys from
    // SDL and the input record, QZVTEAM from the variables) with the evaluator's result and side
    // effects; any other text goes through the evaluator.
    bool Saltar() const;

    // The question box: "CAJA TEXTO" when it is a text box, else null. Looked up at each call.
    CCajaTexto* CajaTexto() const;
    // A question in the box: the text in yellow, centred both ways. False without a box.
    bool MostrarPregunta(const char* texto) const;
    bool ColorCaja(const SColorCaja& color) const;

    // The sound file: the value of the last of the keys present in the main section, else the
    // default.
    static CString NombreSonido(const CIniFile& file, const char* seccion, std::initializer_list<const char*> claves,
                                const char* defecto);

protected:
    // Init step 1 to 3: seeds the random numbers, reads the activity's file (a missing one reads
    // empty) and defines the activity's own image from its main section.
    void AbrirDefinicion(CIniFile& file);
    // Loads a sound of the main section (see NombreSonido) in the current language slot; a
    // missing file is logged as this activity's.
    void CargarSonido(CAudio& audio, const CIniFile& file, std::initializer_list<const char*> claves,
                      const char* defecto);

    // Frame steps 1 and 2: the activity's own image, then the skip test; true: return 2 now.
    bool PasoComun();
    // A pause timer: counts down by the frame time while above 0; true while it is still above 0.
    bool EnPausa(float& retardo) const;
    float Elapsed() const;

    // Hands a piece to the list (this activity its owner). False when the full list refused it:
    // the piece is then never updated and must not be counted or kept.
    bool InsertarPieza(CControlador* pieza);
    // Whether the sender of a piece event is one of this activity's pieces.
    bool EsPiezaPropia(const CControlador* sender) const;
    // Whether a piece pointer held across frames still names a live piece of this activity.
    bool PiezaViva(const CControlador* pieza) const;

    // The controllers made, destroyed and listed so far: it changes whenever any controller comes
    // or goes, so a check of a held pointer stays true while it does not change.
    struct SGeneracion {
        int Creados = -1, EnMemoria = -1, EnLista = -1;
        bool operator==(const SGeneracion& o) const {
            return Creados == o.Creados && EnMemoria == o.EnMemoria && EnLista == o.EnLista;
        }
    };
    SGeneracion Generacion() const;

    // Makes the cursor of a "CURSOR" section the list's cursor, remembering the name it replaces.
    void UsarCursor(const char* seccion);

    // The log's account of an activity its file leaves with nothing to play. Faltas are what is
    // missing, each naming the keys or sections that would give it; ajenos (when not empty) the
    // sections that may have been meant for it. No faltas: nothing is written.
    void AvisarFaltas(const std::vector<std::string>& faltas, const char* efecto,
                      const std::string& ajenos = std::string()) const;
    // A piece that must be seen and has no picture key at all (a missing picture file is
    // reported where the bank is read).
    void AvisarSinImagen(const CCtrlImagen* pieza, const char* efecto) const;
    // Notes each key of the section that this activity does not read there: no image key and none
    // of propias (a name ending in "*" stands for every key that begins with it, ignoring case).
    // conScripts: the section also holds script lines and their attributes.
    void AvisarClavesAjenas(const CIniFile& file, const char* seccion, std::initializer_list<const char*> propias,
                            bool conScripts = false) const;
    // A question key whose texts are not each in double quotes with commas between, or not all read
    // by the activity's pattern: the line says what the pattern reads, and below minimo texts that
    // it is not asked (with efectoSinRespuesta, a question alone is asked, to that effect). A value
    // without any double quote is left to the account of what is missing.
    void AvisarComillas(const char* clave, const char* valor, const char* patron, size_t minimo,
                        const char* efectoSinRespuesta = nullptr) const;
    // A piece that shows something, drawn under the activity's background.
    void AvisarBajoElFondo(const CCtrlImagen* pieza) const;
    // "section [X] has Ctrl=Y, ..." for the sections other than the main one whose Ctrl is none of
    // the kinds this activity makes from its sections; "" when there is none. Sections named with
    // the prefix are pieces whatever their Ctrl.
    std::string CtrlAjenos(const CIniFile& file, std::initializer_list<const char*> tipos,
                           const char* prefijoDePieza = nullptr) const;
    // "section [X] has Ctrl=Y" for the section of that name when it exists with another Ctrl than
    // tipo; "" otherwise.
    static std::string OtroCtrl(const CIniFile& file, const char* seccion, const char* tipo);

    CString TipoActividad;  // the main section's Ctrl, as written

private:
    bool SaltoPorDefecto() const;

    CString CursorPropio;    // empty: the activity never set one
    CString CursorAnterior;  // the name it replaced

    // Children of this activity seen at the last scan of the list, sorted, and the generation of
    // that moment: the scan is repeated only when controllers come or go.
    mutable std::vector<const CControlador*> Piezas;
    mutable SGeneracion GeneracionPiezas;
};

// A piece's request for an image that its rules repeat every frame ("Sel" while hovered,
// "Default" otherwise). SetImagen is called again only when the request changes or when
// repeating it could change what is shown: the image or font it led to was replaced since, the
// piece has linked images (each link answers the request itself), or the request fell back to an
// animation, which a repeat starts again. Otherwise a repeat would only look the name up again,
// and for a name the piece lacks, fall back again. Names are compared by address: pass literals.
class CImagenPedida {
public:
    void Pedir(CCtrlImagen& imagen, const char* nombre) {
        if (nombre && nombre == Pedida && Repetible && imagen.LstImagesLink.Count == 0 && Mostrada(imagen) == Resultado)
            return;
        PedirDeNuevo(imagen, nombre);
    }
    // The next request calls SetImagen whatever it is.
    void Olvidar() { Pedida = nullptr; }

private:
    struct SMostrada {
        int IndAnimacion = 0, AnimacionAct = 0, BancoAct = 0, ImagenAct = 0;
        unsigned FontId = 0;
        bool operator==(const SMostrada& o) const {
            return IndAnimacion == o.IndAnimacion && AnimacionAct == o.AnimacionAct && BancoAct == o.BancoAct &&
                   ImagenAct == o.ImagenAct && FontId == o.FontId;
        }
    };
    static SMostrada Mostrada(const CCtrlImagen& imagen) {
        SMostrada m;
        m.IndAnimacion = imagen.IndAnimacion;
        m.AnimacionAct = imagen.AnimacionAct;
        m.BancoAct = imagen.BancoAct;
        m.ImagenAct = imagen.ImagenAct;
        m.FontId = imagen.FontId;
        return m;
    }
    void PedirDeNuevo(CCtrlImagen& imagen, const char* nombre);

    const char* Pedida = nullptr;  // the last literal asked for; null: none
    bool Repetible = false;        // asking it again changes nothing while the same image is shown
    SMostrada Resultado;           // what the last request left shown
};

// The cursor image a piece asks for in this frame; no text copy (pieces ask every frame).
bool SolicitarCursor(const CControlador& pieza, const char* nombre);

// A random free entry of n (the activities' dealing and question choice): with f free
// entries, r := EngineRandom(0, f - 1) and the r-th free entry in order is chosen. -1 when none
// is free (no draw is made then).
template <class FTomada>
int EntradaLibreAleatoria(int n, FTomada tomada) {
    int libres = 0;
    for (int i = 0; i < n; i++)
        if (!tomada(i)) libres++;
    if (libres == 0) return -1;
    int r = EngineRandom(0, libres - 1);
    for (int i = 0; i < n; i++)
        if (!tomada(i) && r-- == 0) return i;
    return -1;
}

// A numbered series: leer(i) for i = 0, 1, ... takes entry i and says whether it was there and
// parsed. Number 0 may be missing; from 1 on the first missing one ends the series. Reading also
// stops once maxEntradas entries were taken or number maxNumeros was tried. Returns the entries.
template <class FLeer>
int LeerSerieNumerada(int maxEntradas, int maxNumeros, FLeer leer) {
    int entradas = 0;
    for (int i = 0; i < maxNumeros && entradas < maxEntradas; i++) {
        if (leer(i)) entradas++;
        else if (i >= 1) break;
    }
    return entradas;
}

// The number of texts of a value written "text" , "text" , ... (blanks around the commas); -1 for
// any other form.
int TextosEntreComillas(const char* valor);

// A main-section "Pregunta" key of the board quiz and of choose the option: the question, then
// up to three answers. Stored files put blanks only before the first comma; "..." , "..." later
// on ends the reading there.
constexpr const char* PATRON_PREGUNTA = " \"%[^\"]\" , \"%[^\"]\", \"%[^\"]\", \"%[^\"]\" ";

// The frame's elapsed time in seconds (0 without a timer), for activities and their pieces.
float TiempoDeFrame(const SSystem* system);

// The name of number i of a numbered series: the prefix then i in decimal ("Cesta" 3: "Cesta3").
std::string NombreNumerado(const char* prefijo, int i);

// Named series: every key of the section (or every section of the file) whose name begins with
// the word, ignoring case, in file order. f(name, value) / f(section name).
template <class F>
void LeerClavesNombradas(const CIniFile& file, const char* seccion, const char* palabra, F f) {
    const CIniFile::CSeccion* s = file.FindSection(seccion);
    if (!s) return;
    for (int i = 0; i < s->Idents.Count; i++)
        if (StartsWithNoCase(s->Idents[i].Nombre, palabra)) f(s->Idents[i].Nombre.c_str(), s->Idents[i].Valor.c_str());
}
template <class F>
void LeerSeccionesNombradas(const CIniFile& file, const char* palabra, F f) {
    for (int i = 0; i < file.NumSections(); i++)
        if (StartsWithNoCase(file.SectionName(i), palabra)) f(file.SectionName(i));
}
