/*
 * Runs a lane-sorting game. Init reads lanes from keys "Cesta%i" and objects from "Objeto..."
 * sections, and Update launches one randomly chosen unlaunched object at a time as a
 * CCtrlImagenEncasillar. Each frame the object moves along its lanes, takes arrow keys to choose a
 * destination lane, and darts across one lane at a time. When it passes Tope it reports EV_ACIERTO
 * or EV_FALLO to the activity through Mensajes. A right sort frees the activity to launch the next
 * object, while a wrong one restarts the object in its current lane. The activity ends once every
 * object has been marked and none is in play.
 */
#include "Encasillar.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <climits>

#include "CtrlImagenDefs.h"
#include "Log.h"
#include "MgrRecursos.h"
#include "PatternScan.h"
#include "System.h"

namespace {

// Default for Tope, the along-lane position an object must pass before it is judged right or
// wrong.
const int TOPE_POR_DEFECTO = 466;

// Along-lane motion in pixels per second: an object starts at 50 and accelerates at 160 up to 160;
// a rushing object (see Caer) keeps at least 320 and accelerates at 480 up to 640.
const float VEL_INICIAL = 50, ACEL_NORMAL = 160, TOPE_NORMAL = 160;
const float VEL_PRISA = 320, ACEL_PRISA = 480, TOPE_PRISA = 640;
// A dart across the lanes starts at 1000 and is braked at 500 per second against its direction.
const float VEL_DARDO = 1000, FRENO_DARDO = 500;
const float TIEMPO_PRISA = 1.0f;  // steady seconds in its own lane before it rushes on

}  // namespace

using CtrlImagenDefs::Saturar;
using CtrlImagenDefs::Truncar;

// ---------------------------------------------------------------------------------------------
// The activity

CCtrlEncasillar::CCtrlEncasillar(const char* fichero, const char* seccion)
    : CCtrlActividad(fichero, seccion),
      IndObjetoEnJuego(0),
      NumCestas(0),
      NumObjetos(0),
      Tipo(ENCASILLAR_VERTICAL),
      Tope(TOPE_POR_DEFECTO),
      pObjetoEnJuego(nullptr) {}

CCtrlEncasillar::~CCtrlEncasillar() { CCtrlImagen::Release(); }

EControladorResult CCtrlEncasillar::Init() {
    // Kept after Init because every launched object reads its own section from it; Update passes
    // the pointer to each new CCtrlImagenEncasillar.
    Definicion = std::make_unique<CIniFile>();
    CIniFile& file = *Definicion;
    AbrirDefinicion(file);
    LeerCarriles(file);
    LeerObjetos(file);
    AvisarCarriles();
    std::string tipo = file.GetString(Nombre, "Tipo", "Vertical");
    // When Type is present it overrides Tipo; any value other than Horizontal, in any case, gives
    // vertical lanes.
    file.ReadString(Nombre, "Type", tipo);
    Tipo = EqualsNoCase(tipo, "Horizontal") ? ENCASILLAR_HORIZONTAL : ENCASILLAR_VERTICAL;
    Tope = file.ReadInteger(Nombre, "Tope", TOPE_POR_DEFECTO);
    CargarSonido(SonidoAcierto, file, {"Acierto"}, "actividades/fx/acierto.ogg");
    CargarSonido(SonidoFallo, file, {"Fallo"}, "actividades/fx/fallo.ogg");
    AvisarClavesAjenas(file, Nombre, {"Tipo", "Type", "Cesta*", "Tope", "Acierto", "Fallo"});
    return CCtrlImagen::Init();
}

// "Cesta%i": start, width.
void CCtrlEncasillar::LeerCarriles(const CIniFile& file) {
    NumCestas = 0;
    // Lanes are stored in reading order, so a lane's index in Cestas need not equal its key
    // number. Example: Cesta0=100,80 becomes {0, 100, 80}, whose centre is 140.
    LeerSerieNumerada(MAX_ENTRADAS_ACTIVIDAD, INT_MAX, [&](int i) {
        const char* valor = file.FindValue(Nombre, NombreNumerado("Cesta", i).c_str());
        std::vector<SScanField> f = ScanPattern(valor ? valor : "", " %i , %i ");
        if (f.size() < 2) return false;
        Cestas[NumCestas++] = {i, f[0].Value, f[1].Value};
        return true;
    });
}

// Sections "Objeto..." whose "Cesta" is a number of 0 or more; objects beyond 50 are ignored.
void CCtrlEncasillar::LeerObjetos(const CIniFile& file) {
    NumObjetos = 0;
    LeerSeccionesNombradas(file, "Objeto", [&](const char* seccion) {
        if (NumObjetos >= MAX_ENTRADAS_ACTIVIDAD) return;
        AvisarClavesAjenas(file, seccion, {"Cesta"});
        const char* valor = file.FindValue(seccion, "Cesta");
        std::vector<SScanField> f = ScanPattern(valor ? valor : "", " %i ");
        // A missing, non-numeric or negative Cesta drops the section; the count check above keeps
        // LstObjetos within its fixed capacity.
        if (f.empty() || f[0].Value < 0) return;
        SObjeto& o = LstObjetos[NumObjetos++];
        o.Seccion = seccion;
        o.Carril = f[0].Value;
        o.IndMetido = false;
    });
}

void CCtrlEncasillar::AvisarCarriles() const {
    if (NumObjetos == 0)
        return AvisarFaltas({"no object (no section Objeto... with Cesta= the number of its lane)"},
                            "it ends at once with nothing to play");
    if (NumCestas == 0)
        return AvisarFaltas({"no lane (no key Cesta0 or Cesta1 with start,width)"},
                            "its objects are never launched, and it ends at once with nothing to play");
    // Only logged: such an object is still counted, and Update marks it launched without ever
    // making it.
    for (int i = 0; i < NumObjetos; i++)
        if (CarrilDe(LstObjetos[i].Carril) < 0)
            LogDesde(LOG_WARNING,
                     SOrigenLog::Seccion(NombreDeRecursoEn(Fichero.c_str()), LstObjetos[i].Seccion.c_str()),
                     "Cesta=%d names no lane of the %s activity (no key Cesta%d=start,width in [%s]); the object is "
                     "never launched",
                     LstObjetos[i].Carril, TipoActividad.c_str(), LstObjetos[i].Carril, Nombre.c_str());
}

int CCtrlEncasillar::CarrilDe(int carril) const {
    // Maps a key number to an array index by linear search; with keys Cesta1 and Cesta3,
    // CarrilDe(3) is 1 and CarrilDe(2) is -1.
    for (int i = 0; i < NumCestas; i++)
        if (Cestas[i].Indice == carril) return i;
    return -1;
}

EControladorResult CCtrlEncasillar::Update() {
    if (PasoComun()) return CTRL_ELIMINARME;
    // An object removed from outside is no longer on its way.
    if (IndObjetoEnJuego && !PiezaViva(pObjetoEnJuego)) IndObjetoEnJuego = 0;
    if (IndObjetoEnJuego) return CTRL_CONTINUAR;
    int elegido = EntradaLibreAleatoria(NumObjetos, [this](int i) { return LstObjetos[i].IndMetido; });
    if (elegido < 0) return CTRL_ELIMINARME;  // every object launched and sorted
    ENGINE_ASSERT(elegido >= 0 && elegido < NumObjetos && !LstObjetos[elegido].IndMetido);
    // Marked before the lane check, so an object with no lane is consumed once and is never tried
    // again.
    LstObjetos[elegido].IndMetido = true;
    SObjeto& objeto = LstObjetos[elegido];
    // An object whose lane does not exist is never made.
    int carril = CarrilDe(objeto.Carril);
    if (carril < 0) return CTRL_CONTINUAR;
    int centros[MAX_ENTRADAS_ACTIVIDAD];
    // Each lane's centre across the screen, widened to long long and saturated into int: start 100
    // and width 80 give 140.
    for (int i = 0; i < NumCestas; i++) centros[i] = Saturar((long long)Cestas[i].Pos + Cestas[i].Tamano / 2);
    auto* pieza = new CCtrlImagenEncasillar(Definicion.get(), objeto.Seccion, ZOrder + 1, this, Tipo, carril,
                                            NumCestas, centros, Tope);
    // A refused piece leaves nothing in play, so the next frame launches another object; this one
    // stays marked.
    if (!InsertarPieza(pieza)) return CTRL_CONTINUAR;
    pObjetoEnJuego = pieza;
    IndObjetoEnJuego = 1;
    return CTRL_CONTINUAR;
}

intptr_t CCtrlEncasillar::Mensajes(int code, intptr_t, CControlador* sender) {
    // Only the current object counts, and only while it is still one of this activity's pieces and
    // the slot is taken; late or foreign events are ignored.
    if (!sender || sender != pObjetoEnJuego || !EsPiezaPropia(sender) || !IndObjetoEnJuego) return 0;
    if (code == EV_ACIERTO) {
        SonidoAcierto.Play(false);
        // Only a right sort frees the slot; after EV_FALLO the same object keeps playing.
        IndObjetoEnJuego = 0;
    } else if (code == EV_FALLO) {
        SonidoFallo.Play(false);
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The object

CCtrlImagenEncasillar::CCtrlImagenEncasillar(CIniFile* file, const char* section, int z, CControlador* actividad,
                                             ETipoEncasillar tipo, int miCarril, int numCarriles, const int* centros,
                                             int tope)
    : CCtrlImagenMov(file, section, 0, 0, z),
      Estado(0),
      pActividad(actividad),
      NumCarriles(std::max(1, std::min(numCarriles, MAX_ENTRADAS_ACTIVIDAD))),
      Centros{},
      CarrilAct(0),
      CarrilDestino(0),
      MiCarril(miCarril),
      Tipo(tipo),
      Tope(tope),
      Tiempo(0),
      IndDibujado(false),
      IndCentrado(false) {
    // Entries of Centros past the copied count stay 0; with numCarriles 0, NumCarriles is 1 and
    // its only centre is 0.
    if (centros)
        for (int i = 0; i < std::min(numCarriles, MAX_ENTRADAS_ACTIVIDAD); i++) Centros[i] = centros[i];
}

CCtrlImagenEncasillar::SEjes CCtrlImagenEncasillar::Ejes() {
    // Binds references so the rest of the code works on "across" (A) and "along" (L): horizontal
    // lanes are rows, so across is Y and the object travels in X; vertical lanes swap both. TamA
    // and TamL are copies of the size at this call.
    if (Tipo == ENCASILLAR_HORIZONTAL) return {PosY, VelY, AcelY, PosX, VelX, AcelX, Y, X, Alto, Ancho};
    return {PosX, VelX, AcelX, PosY, VelY, AcelY, X, Y, Ancho, Alto};
}

// The edge that centres an object of size tamA in lane j: centre 140 and width 40 give 120.
long long CCtrlImagenEncasillar::PosEnCarril(int j, int tamA) const { return (long long)Centros[j] - tamA / 2; }

EControladorResult CCtrlImagenEncasillar::Init() {
    EControladorResult r = CCtrlImagenMov::Init();
    // The starting lane is random and need not be the object's own; setting the destination to it
    // keeps IniciarCambio from starting a dart.
    CarrilAct = CarrilDestino = EngineRandom(0, NumCarriles - 1);
    SEjes e = Ejes();
    e.PosA = (float)PosEnCarril(CarrilAct, e.TamA);
    // Starts just outside the screen along the lane, its whole length before the top or left edge.
    e.PosL = -(float)e.TamL;
    e.VelL = VEL_INICIAL;
    e.AcelL = ACEL_NORMAL;
    e.A = Truncar(e.PosA);  // lanes from data may lie beyond int once in float
    e.L = Truncar(e.PosL);
    Estado = 0;
    Tiempo = 0;
    return r;
}

EControladorResult CCtrlImagenEncasillar::Update() {
    CCtrlImagenMov::Update();
    Tiempo += TiempoDeFrame(pSystem);
    SEjes e = Ejes();
    // Order matters: Cruzar may stop a dart at a lane, and IniciarCambio starts the next leg in
    // the same frame if the destination lies further, so a long change crosses one lane per leg.
    Cruzar(e);
    Teclas();
    IniciarCambio(e);
    return Caer(e);
}

// Stops across the lanes and puts the object exactly in lane j.
void CCtrlImagenEncasillar::Encajar(SEjes& e, int carril) {
    CarrilAct = carril;
    e.VelA = e.AcelA = 0;
    e.PosA = (float)PosEnCarril(CarrilAct, e.TamA);
    e.A = Truncar(e.PosA);
    // A lane change counts as moving, so the rush in Caer waits another full TIEMPO_PRISA.
    Tiempo = 0;
}

// A dart stops at each lane it reaches; one with no lane ahead stops in the lane it is in.
void CCtrlImagenEncasillar::Cruzar(SEjes& e) {
    // The image's size is known only once it was first drawn: centre it again in its lane then,
    // once. Later sizes (frames of other widths) keep the edge until the next lane change.
    if (IndDibujado && !IndCentrado) {
        // Done once; a dart under way is left alone and snaps in Encajar instead.
        IndCentrado = true;
        if (e.VelA == 0) {
            e.PosA = (float)PosEnCarril(CarrilAct, e.TamA);
            e.A = Truncar(e.PosA);
        }
    }
    // A dart snaps into the next lane when its edge reaches that lane's edge (one pixel early for
    // horizontal lanes); with no lane ahead it snaps back into the current one.
    if (e.VelA > 0) {
        int siguiente = CarrilAct + 1;
        if (siguiente >= NumCarriles) Encajar(e, CarrilAct);
        else if (e.A >= PosEnCarril(siguiente, e.TamA) - (Tipo == ENCASILLAR_HORIZONTAL ? 1 : 0)) Encajar(e, siguiente);
    } else if (e.VelA < 0) {
        int anterior = CarrilAct - 1;
        if (anterior < 0) Encajar(e, CarrilAct);
        else if (e.A <= PosEnCarril(anterior, e.TamA)) Encajar(e, anterior);
    }
}

int CCtrlImagenEncasillar::Render(int render) {
    // Pass 0 is taken as the first real drawing; Cruzar reads the flag to recentre once.
    if (render == 0) IndDibujado = true;
    return CCtrlImagenMov::Render(render);
}

void CCtrlImagenEncasillar::Teclas() {
    const SInputInfo* input = pSystem->pInput;
    if (!input || !input->IndKeyDown) return;
    bool horizontal = Tipo == ENCASILLAR_HORIZONTAL;
    // Keys follow the across axis: Down/Up for horizontal lanes stacked in Y, Right/Left for
    // vertical ones.
    SDLKey mas = horizontal ? SDLK_DOWN : SDLK_RIGHT;
    SDLKey menos = horizontal ? SDLK_UP : SDLK_LEFT;
    if (input->KeySym.sym == mas) {
        // The destination stays within 0..NumCarriles-1, but the key still resets Tiempo even at
        // the last lane.
        if (CarrilDestino < NumCarriles - 1) CarrilDestino++;
        Tiempo = 0;
    } else if (input->KeySym.sym == menos) {
        if (CarrilDestino > 0) CarrilDestino--;
        Tiempo = 0;
    }
}

void CCtrlImagenEncasillar::IniciarCambio(SEjes& e) {
    // A new leg starts only while the object stands still across the lanes.
    if (CarrilDestino == CarrilAct || e.VelA != 0) return;
    long long t = PosEnCarril(CarrilDestino, e.TamA);
    // Within this margin of the target edge (10 px vertical, 1 px horizontal) no dart starts.
    // Example: vertical, edge 120, target 200: 120 < 190, so VelA is 1000 with AcelA -500.
    long long margen = Tipo == ENCASILLAR_HORIZONTAL ? 1 : 10;
    if (e.A < t - margen) {
        e.VelA = VEL_DARDO;
        e.AcelA = -FRENO_DARDO;
    } else if (e.A > t + margen) {
        e.VelA = -VEL_DARDO;
        e.AcelA = FRENO_DARDO;
    }
}

EControladorResult CCtrlImagenEncasillar::Caer(SEjes& e) {
    float tope = TOPE_NORMAL;
    // A rush needs the object settled in its own lane with no other destination and Tiempo of at
    // least 1 s; horizontal lanes also need a third of the way done, e.g. Tope 466 needs PosL
    // above 155.
    bool enSuCarril = CarrilAct == MiCarril && MiCarril == CarrilDestino;
    bool pasadoTercio = Tipo != ENCASILLAR_HORIZONTAL || (long long)e.PosL > Tope / 3;
    if (Tiempo >= TIEMPO_PRISA && enSuCarril && pasadoTercio) {
        tope = TOPE_PRISA;
        e.VelL = std::max(e.VelL, VEL_PRISA);
        e.AcelL = ACEL_PRISA;
    } else {
        e.AcelL = ACEL_NORMAL;
    }
    if (e.VelA != 0) {
        // While darting across, the along speed drops back to 50, so changing lanes also slows the
        // descent.
        e.VelL = VEL_INICIAL;
        Tiempo = 0;
    }
    e.VelL = std::min(e.VelL, tope);
    // Judged only once the truncated along position passes Tope.
    if ((long long)e.PosL <= Tope) return CTRL_CONTINUAR;

    // Right only when both the current and the destination lanes are its own; the activity frees
    // its slot on EV_ACIERTO and Update removes the object.
    if (CarrilAct == MiCarril && CarrilDestino == CarrilAct) {
        Avisar(CCtrlEncasillar::EV_ACIERTO);
        return CTRL_ELIMINARME;
    }
    // Wrong: again from the top (or the left edge) in the lane where it is.
    e.VelL = VEL_INICIAL;
    e.PosL = -(float)e.TamL;
    e.AcelL = ACEL_NORMAL;
    Estado = 0;
    Avisar(CCtrlEncasillar::EV_FALLO);
    Tiempo = 0;
    return CTRL_CONTINUAR;
}

intptr_t CCtrlImagenEncasillar::Avisar(int code) {
    // Reports only while the activity is still its parent.
    if (!pActividad || pActividad != pPadre) return 0;
    return pActividad->Mensajes(code, 0, this);
}
