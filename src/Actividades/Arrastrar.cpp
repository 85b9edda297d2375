/*
 * Drag-and-drop activity: it reads its definition file, creates the cursor, plain layers and
 * basket controls, fills a table of basket slots, and lays objects out on numbered positions. Each
 * object runs its own state machine (at home, dragged, flying home, placed) and reports to the
 * activity through Mensajes. On a drop, the activity answers with a slot reference (slot + 1) or 0
 * and plays a sound. The object then asks PuntoOk where to lie, or disappears. IndArrastrando
 * keeps other objects from being taken while one is dragged. The activity ends once
 * ObjetosRestantes falls below 1 and the Retardo pause is over.
 */
#include "Arrastrar.h"

#include <SDL/SDL.h>

#include <climits>
#include <cmath>

#include "CLstControladores.h"
#include "CtrlImagenDefs.h"
#include "Log.h"
#include "PatternScan.h"
#include "Script.h"
#include "System.h"

namespace {

// Reads the mouse position from SDL's current state rather than from events.
void Raton(int& x, int& y) { SDL_GetMouseState(&x, &y); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Basket control

CCtrlCesta::CCtrlCesta(CIniFile* file, const char* section) : CCtrlImagen(file, section, 0, 0, 300), IndSel(false) {
    // Without a file or section, no hot area and no placing point is read.
    if (!file || !section) return;
    const char* area = file->FindValue(section, "HotArea(0)");
    if (area) {
        // A missing number becomes 0 through ScanNumber; e.g. "(10, 20, 110, 80)" gives left 10,
        // top 20, right 110, bottom 80.
        std::vector<SScanField> f = ScanPattern(area, "( %i , %i , %i , %i )");
        left = ScanNumber(f, 0, 0);
        top = ScanNumber(f, 1, 0);
        right = ScanNumber(f, 2, 0);
        bottom = ScanNumber(f, 3, 0);
    }
    // Each key whose name begins with PosOk adds one point, in the order the keys are handed over.
    // GetPosOk takes from the end, so the last point read is used first.
    LeerClavesNombradas(*file, section, "PosOk", [this](const char*, const char* valor) {
        std::vector<SScanField> f = ScanPattern(valor, " ( %i , %i , %i ) ");
        if (f.size() < 2) return;  // a point needs x and y
        SElemOk* ok = new SElemOk;
        ok->X = f[0].Value;
        ok->Y = f[1].Value;
        // The depth is optional; "(5, 6)" gives the point 5, 6 with z 0.
        ok->Z = ScanNumber(f, 2, 0);
        LstPosOk.Add(ok);
    });
}

CCtrlCesta::~CCtrlCesta() { LstPosOk.Clear(); }

void CCtrlCesta::SetSel(bool on) {
    // The image is asked for only when the state flips, so calling this every frame with the same
    // value just sets the flag.
    if (on != IndSel) SetImagen(on ? "Sel" : "Default", false, true);
    IndSel = on;
}

bool CCtrlCesta::GetPosOk(int& x, int& y, int& z) {
    // Takes the last point and deletes it. With points A, B, C added in that order, the first
    // right drop gets C, then B, then A, then false. The caller then keeps its -1 values.
    if (LstPosOk.Count == 0) return false;
    const SElemOk& ok = LstPosOk[LstPosOk.Count - 1];
    x = ok.X;
    y = ok.Y;
    z = ok.Z;
    LstPosOk.Delete(LstPosOk.Count - 1);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The activity

CCtrlArrastrar::CCtrlArrastrar(const char* fichero, const char* seccion)
    : CCtrlActividad(fichero, seccion),
      Retardo(0),
      IndArrastrando(false),
      NumCestas(0),
      ObjetosRestantes(0),
      IndRandom(true) {}

CCtrlArrastrar::~CCtrlArrastrar() { CCtrlImagen::Release(); }

// Controls are created before LeerCestas, so basket sections take the first slots and basket keys
// the rest. Repartir runs after both, so AvisarObjeto can find each object's slot.
EControladorResult CCtrlArrastrar::Init() {
    NumCestas = 0;
    ObjetosRestantes = 0;
    CIniFile file;
    AbrirDefinicion(file);
    CompilarScripts(file);
    CrearControles(file);
    // Random placing is on unless the key holds something other than "true" in any case; a missing
    // key counts as "true".
    IndRandom = EqualsNoCase(file.GetString(Nombre, "Random", "true"), "true");
    LeerCestas(file);
    Repartir(file);
    // Seconds of pause after the last object is placed before Update ends the activity.
    Retardo = 1.0f;
    CargarSonido(SonidoAcierto, file, {"Acierto", "AudioAcierto"}, "actividades/fx/acierto.ogg");
    CargarSonido(SonidoFallo, file, {"Fallo", "AudioFallo"}, "actividades/fx/fallo.ogg");
    AvisarClavesAjenas(file, Nombre,
                       {"Random", "Posicion*", "Cesta*", "Acierto", "AudioAcierto", "Fallo", "AudioFallo"}, true);
    return CCtrlImagen::Init();
}

void CCtrlArrastrar::CompilarScripts(CIniFile& file) {
    // Script i is built from key nombres[i], so the two arrays must stay in the same order.
    std::unique_ptr<CScript>* scripts[] = {&ScriptInit, &ScriptFin, &ScriptOk, &ScriptError};
    const char* nombres[] = {"Init", "Fin", "Ok", "Error"};
    for (int i = 0; i < 4; i++) {
        *scripts[i] = std::make_unique<CScript>();
        (*scripts[i])->Init(file, Nombre, nombres[i], true);
    }
}

// Cursor, plain layers and basket controls, in file order. A basket control beyond the slot
// table is still shown, but no object can be right there.
void CCtrlArrastrar::CrearControles(CIniFile& file) {
    // Sections are visited in file order, and the Ctrl value is compared without regard to case.
    for (int i = 0; i < file.NumSections(); i++) {
        const char* seccion = file.SectionName(i);
        std::string ctrl = file.GetString(seccion, "Ctrl");
        if (EqualsNoCase(ctrl, "CURSOR")) {
            // The cursor section is used only when its control was accepted as a piece.
            if (InsertarPieza(new CCtrlCursor(&file, seccion))) UsarCursor(seccion);
        } else if (EqualsNoCase(ctrl, "LAYER")) {
            InsertarPieza(new CCtrlImagen(&file, seccion, 0, 0, 300));
        } else if (EqualsNoCase(ctrl, "CESTA")) {
            AvisarClavesAjenas(file, seccion, {"HotArea(0)", "PosOk*"});
            CCtrlCesta* cesta = new CCtrlCesta(&file, seccion);
            // Only an inserted basket gets a slot. Its name is the section, so an object's Cesta
            // key must match that section name. Its rectangle stays 0, and Toca uses the control's
            // hot area instead.
            if (InsertarPieza(cesta) && NumCestas < MAX_ENTRADAS_ACTIVIDAD) {
                SCesta& slot = Cestas[NumCestas++];
                slot.Nombre = seccion;
                slot.pCesta = cesta;
            }
        }
    }
}

// Basket keys "Cesta0" to "Cesta49": x, y, width, height and optionally the placing point.
void CCtrlArrastrar::LeerCestas(const CIniFile& file) {
    LeerSerieNumerada(MAX_ENTRADAS_ACTIVIDAD, MAX_ENTRADAS_ACTIVIDAD, [&](int i) {
        // Slots already taken by basket controls count against the limit, so 3 basket sections
        // leave MAX_ENTRADAS_ACTIVIDAD - 3 slots for keys.
        if (NumCestas >= MAX_ENTRADAS_ACTIVIDAD) return false;
        const char* valor = file.FindValue(Nombre, NombreNumerado("Cesta", i).c_str());
        std::vector<SScanField> f = ScanPattern(valor ? valor : "", " %i , %i , %i , %i , %i , %i ");
        // A missing key, or one with fewer than four numbers, gives no slot.
        if (f.size() < 4) return false;
        SCesta& slot = Cestas[NumCestas++];
        // The reset leaves pCesta null, which makes Toca and Soltar treat this slot as a plain
        // rectangle.
        slot = SCesta();
        // The slot is named by its key number, so Cesta=2 in an object names key Cesta2.
        slot.Nombre = std::to_string(i);
        slot.X = f[0].Value;
        slot.Y = f[1].Value;
        slot.Ancho = f[2].Value;
        slot.Alto = f[3].Value;
        // Without the fifth and sixth numbers, the point stays -1, and a right object is then
        // removed instead of placed.
        slot.OkX = ScanNumber(f, 4, -1);
        slot.OkY = ScanNumber(f, 5, -1);
        return true;
    });
}

// Objects onto positions: at random, or object k onto position k.
void CCtrlArrastrar::Repartir(CIniFile& file) {
    std::vector<SPosicion> posiciones;
    LeerSerieNumerada(MAX_ENTRADAS_ACTIVIDAD, INT_MAX, [&](int i) {
        const char* valor = file.FindValue(Nombre, NombreNumerado("Posicion", i).c_str());
        std::vector<SScanField> f = ScanPattern(valor ? valor : "", " %i , %i , %i ");
        if (f.size() < 2) return false;
        // Without a third number, a position lies 10 above the activity's own ZOrder.
        posiciones.push_back({f[0].Value, f[1].Value, ScanNumber(f, 2, ZOrder + 10)});
        return true;
    });
    std::vector<std::string> objetos;
    LeerSerieNumerada(MAX_ENTRADAS_ACTIVIDAD, INT_MAX, [&](int i) {
        std::string seccion = NombreNumerado("OBJETO", i);
        const CIniFile::CSeccion* s = file.FindSection(seccion.c_str());
        // A section without a Cesta value is not an object.
        if (!s || file.GetString(seccion.c_str(), "Cesta").empty()) return false;
        objetos.push_back(s->Nombre.str());
        AvisarClavesAjenas(file, seccion.c_str(), {"Cesta"});
        return true;
    });

    std::vector<bool> posTomada(posiciones.size()), objTomado(objetos.size());
    int numPos = (int)posiciones.size(), numObj = (int)objetos.size();
    // Only min(objects, positions) objects are placed. With 5 objects and 3 positions, two objects
    // never appear.
    for (int k = 0; k < numObj && k < numPos; k++) {
        int p, o;
        if (IndRandom) {
            // Each draw picks an entry not yet taken. Because k is below both counts, a free entry
            // is always left, which the assertion checks.
            p = EntradaLibreAleatoria(numPos, [&](int i) { return posTomada[(size_t)i]; });
            o = EntradaLibreAleatoria(numObj, [&](int i) { return objTomado[(size_t)i]; });
        } else {
            p = o = k;
        }
        ENGINE_ASSERT(p >= 0 && p < numPos && o >= 0 && o < numObj);
        const SPosicion& pos = posiciones[(size_t)p];
        auto* objeto = new CCtrlImagenArrastrar(&file, objetos[(size_t)o].c_str(), pos.Z, this, pos.X, pos.Y);
        if (InsertarPieza(objeto)) {
            ObjetosRestantes++;
            AvisarObjeto(file, objeto);
        }
        // Entries are marked taken even when the piece was refused, so a refused object's position
        // stays empty.
        posTomada[(size_t)p] = true;
        objTomado[(size_t)o] = true;
    }
    AvisarReparto(file, objetos.size(), posiciones.size());
}

// The first slot with the name wins; a later slot with the same name is never matched.
int CCtrlArrastrar::SlotDe(const char* cesta) const {
    for (int i = 0; i < NumCestas; i++)
        if (Cestas[i].Nombre == cesta) return i;
    return -1;
}

void CCtrlArrastrar::AvisarReparto(const CIniFile& file, size_t objetos, size_t posiciones) const {
    std::vector<std::string> faltas;
    if (objetos == 0) faltas.push_back("no object (no section OBJETO0 or OBJETO1 with a Cesta key)");
    if (posiciones == 0) faltas.push_back("no place for its objects (no key Posicion0 or Posicion1 with x,y)");
    // Without objects or positions, nothing else is worth reporting.
    if (!faltas.empty()) return AvisarFaltas(faltas, "it ends after 1 s with nothing to play");
    if (NumCestas == 0)
        AvisarFaltas({"no basket (no section with Ctrl=CESTA and no key Cesta0 or Cesta1 with x,y,width,height)"},
                     "no object can be placed, so it never ends by itself",
                     CtrlAjenos(file, {"CURSOR", "LAYER", "CESTA"}));
}

void CCtrlArrastrar::AvisarObjeto(const CIniFile& file, const CCtrlImagenArrastrar* objeto) const {
    AvisarSinImagen(objeto, "it cannot be seen or taken");
    // With no basket at all, AvisarReparto has already warned, so only a name that matches no
    // existing slot is reported here.
    if (NumCestas == 0 || SlotDe(objeto->Cesta.c_str()) >= 0) return;
    std::string otro = OtroCtrl(file, objeto->Cesta.c_str(), "CESTA");
    LogDesde(LOG_WARNING, objeto->OrigenEnLog(),
             "Cesta=%s names no basket of the %s activity (a basket is a section with Ctrl=CESTA, named by its "
             "section, or a key Cesta0, Cesta1, ... of [%s], named by its number)%s%s; the object can never be "
             "placed, so the activity never ends by itself",
             objeto->Cesta.c_str(), TipoActividad.c_str(), Nombre.c_str(), otro.empty() ? "" : ": ", otro.c_str());
}

EControladorResult CCtrlArrastrar::Update() {
    // PasoComun asks for the end itself. After that, with no object left, the activity waits out
    // Retardo through EnPausa and then removes itself.
    if (PasoComun()) return CTRL_ELIMINARME;
    if (ObjetosRestantes < 1 && !EnPausa(Retardo)) return CTRL_ELIMINARME;
    // Only baskets highlighted by a hover can be shown "Sel": the others need no look-up.
    for (int i = 0; i < NumCestas; i++) {
        // Last frame's highlights are cleared here; Sobrevolar sets them again for as long as an
        // object hovers over the basket.
        if (!Cestas[i].Resaltada) continue;
        Cestas[i].Resaltada = false;
        if (CCtrlCesta* cesta = CestaDe(i)) cesta->SetSel(false);
    }
    return CTRL_CONTINUAR;
}

intptr_t CCtrlArrastrar::Mensajes(int code, intptr_t param, CControlador* sender) {
    // Anybody may ask whether an object is being dragged; the rest is the objects' own.
    if (code == EV_PUEDO_COGER) return IndArrastrando ? 1 : 0;
    // All other events count only from this activity's own drag objects; anything else gets 0.
    if (!EsPiezaPropia(sender) || !dynamic_cast<CCtrlImagenArrastrar*>(sender)) return 0;
    switch (code) {
        case EV_COGIDO: IndArrastrando = true; return 0;
        case EV_VUELVE: IndArrastrando = false; return 0;
        // The param is the object's basket name, turned back into text. The reply is slot + 1 or
        // 0.
        case EV_SOLTADO: return Soltar(ParamATexto(param));
        case EV_ARRASTRANDO: Sobrevolar(); return 0;
        default: return 0;
    }
}

CCtrlCesta* CCtrlArrastrar::CestaDe(int slot) const {
    // The range and liveness checks come before the cast, so a basket removed from outside gives
    // null instead of a dangling pointer.
    if (slot < 0 || slot >= NumCestas || !PiezaViva(Cestas[slot].pCesta)) return nullptr;
    return dynamic_cast<CCtrlCesta*>(Cestas[slot].pCesta);
}

bool CCtrlArrastrar::PuntoOk(intptr_t referencia, int& x, int& y) const {
    // The reference is Soltar's slot + 1, with 0 meaning no slot; a reply of 3 reads Cestas[2].
    if (referencia < 1 || referencia > NumCestas) return false;
    x = Cestas[referencia - 1].OkX;
    y = Cestas[referencia - 1].OkY;
    return true;
}

// A basket control counts its edges; a basket key's rectangle does not.
bool CCtrlArrastrar::Toca(int slot, int mx, int my) const {
    const SCesta& c = Cestas[slot];
    // A dead basket control gives no hit, even though its slot is still kept.
    if (c.pCesta) {
        const CCtrlCesta* cesta = CestaDe(slot);
        return cesta && cesta->Contains(mx, my);
    }
    // Edges do not count, and the sums are made in long long so that X + Ancho cannot overflow.
    // With X 100 and Ancho 50, only x from 101 to 149 hits.
    long long x = mx, y = my;
    return c.X < x && x < (long long)c.X + c.Ancho && c.Y < y && y < (long long)c.Y + c.Alto;
}

// Only the first slot of the name is tested.
intptr_t CCtrlArrastrar::Soltar(const char* cesta) {
    int mx, my;
    Raton(mx, my);
    int slot = SlotDe(cesta);
    // An unknown basket name or a mouse outside the basket is a wrong drop. The reply 0 sends the
    // object home, and its EV_VUELVE clears the drag flag.
    if (slot < 0 || !Toca(slot, mx, my)) {
        SonidoFallo.Play(false);
        return 0;
    }
    ObjetosRestantes--;
    IndArrastrando = false;
    SonidoAcierto.Play(false);
    SCesta& c = Cestas[slot];
    if (c.pCesta) {
        int z;
        // Reset first because GetPosOk leaves the values untouched when the basket has no point
        // left; the object then disappears.
        c.OkX = c.OkY = -1;
        if (CCtrlCesta* control = CestaDe(slot)) control->GetPosOk(c.OkX, c.OkY, z);
    }
    // Offset by one so that slot 0 is not read as the failure reply 0.
    return slot + 1;
}

void CCtrlArrastrar::Sobrevolar() {
    int mx, my;
    Raton(mx, my);
    // Only the first basket under the mouse is handled. Key rectangles get no highlight but still
    // ask for the cursor.
    for (int i = 0; i < NumCestas; i++) {
        if (!Toca(i, mx, my)) continue;
        if (CCtrlCesta* cesta = CestaDe(i)) {
            cesta->SetSel(true);
            Cestas[i].Resaltada = true;
        }
        SolicitarCursor(*this, "SentenceClick");
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// An object

CCtrlImagenArrastrar::CCtrlImagenArrastrar(CIniFile* file, const char* section, int z, CControlador* actividad, int x,
                                           int y)
    : CCtrlImagenMov(file, section, 0, 0, 300),
      Estado(EN_CASA),
      pActividad(actividad),
      AgarreX(0),
      AgarreY(0),
      CasaX(x),
      CasaY(y),
      IndSonado(false) {
    // The object's basket name comes from its own section's Cesta key.
    if (file && section) Cesta = file->GetString(section, "Cesta");
    // Both the float and the integer position are set, so the moving image's step and the rest
    // truncation start from the same point.
    PosX = (float)x;
    PosY = (float)y;
    X = x;
    Y = y;
    ZOrder = z;
}

CCtrlImagenArrastrar::~CCtrlImagenArrastrar() { CCtrlImagen::Release(); }

EControladorResult CCtrlImagenArrastrar::Init() {
    SonidoSel.Init(pSystem, "/actividades/fx/Sel.ogg", -1, OrigenEnLog());
    return CCtrlImagenMov::Init();
}

// Events go to the activity only while it is still this object's owner.
intptr_t CCtrlImagenArrastrar::Avisar(int code, intptr_t param) {
    // An object moved to another parent or orphaned reports nothing. The 0 reply reads as "nobody
    // dragging" for EV_PUEDO_COGER and as a wrong drop for EV_SOLTADO.
    if (!pActividad || pActividad != pPadre) return 0;
    return pActividad->Mensajes(code, param, this);
}

// Inside the home rectangle less its outer twentieth on each side.
bool CCtrlImagenArrastrar::BajoElRaton(int mx, int my) const {
    // The test uses the home position, not the current one. With CasaX 100 and Ancho 200, the
    // edges are 110 and 290, so mouse x from 111 to 289 counts.
    long long x0 = (long long)CasaX + Ancho / 20, x1 = (long long)CasaX + (long long)Ancho * 19 / 20;
    long long y0 = (long long)CasaY + Alto / 20, y1 = (long long)CasaY + (long long)Alto * 19 / 20;
    return x0 < mx && mx < x1 && y0 < my && my < y1;
}

EControladorResult CCtrlImagenArrastrar::Update() {
    // The motion step runs before the state step, so a flying object is tested against its new
    // position.
    PasoMovimiento();
    int mx, my;
    Raton(mx, my);
    switch (Estado) {
        case EN_CASA: EnCasa(mx, my); break;
        case ARRASTRADO: return Arrastrado(mx, my);
        case VOLANDO: Volando(); break;
        default: break;  // placed: stays where it was put
    }
    return CTRL_CONTINUAR;
}

// The moving image's step. At rest (no velocity, no acceleration: every object but one flying
// home) that step leaves PosX and PosY as they are and puts X and Y back on them; here the
// truncation is made again only when the float position changed, then the image's own step.
void CCtrlImagenArrastrar::PasoMovimiento() {
    // While anything moves, the base moving step runs and the rest cache is dropped.
    if (VelX != 0 || VelY != 0 || AcelX != 0 || AcelY != 0) {
        Reposo.Valido = false;
        CCtrlImagenMov::Update();
        return;
    }
    // Truncation is redone only when the float position changed since the last frame at rest.
    if (!Reposo.Valido || Reposo.PosX != PosX || Reposo.PosY != PosY) {
        Reposo.Valido = true;
        Reposo.PosX = PosX;
        Reposo.PosY = PosY;
        Reposo.X = CtrlImagenDefs::Truncar(PosX);
        Reposo.Y = CtrlImagenDefs::Truncar(PosY);
    }
    X = Reposo.X;
    Y = Reposo.Y;
    CCtrlImagen::Update();
}

void CCtrlImagenArrastrar::EnCasa(int mx, int my) {
    Layer = 1;
    X = CasaX;
    Y = CasaY;
    // Not under the mouse, or another object is being dragged: the default image, and the hover
    // sound is re-armed.
    if (!BajoElRaton(mx, my) || Avisar(CCtrlArrastrar::EV_PUEDO_COGER) != 0) {
        Imagen.Pedir(*this, "Default");
        IndSonado = false;
        return;
    }
    const SInputInfo* input = pSystem ? pSystem->pInput : nullptr;
    if (input && input->IndLeftDown) {
        Estado = ARRASTRADO;
        // The grab offset keeps the image from jumping to the pointer. With home 100 and mouse
        // 130, AgarreX is -30, so the mouse at 200 puts X at 170.
        AgarreX = X - mx;
        AgarreY = Y - my;
        Avisar(CCtrlArrastrar::EV_COGIDO);
        Imagen.Pedir(*this, "Sel");
    } else {
        Imagen.Pedir(*this, "Sel");
        SolicitarCursor(*this, "Take");
    }
    // The hover sound plays once each time the mouse comes over the object.
    if (!IndSonado) {
        IndSonado = true;
        SonidoSel.Play(false);
    }
}

EControladorResult CCtrlImagenArrastrar::Arrastrado(int mx, int my) {
    IndSonado = false;
    Layer = 2;
    X = mx + AgarreX;
    Y = my + AgarreY;
    Avisar(CCtrlArrastrar::EV_ARRASTRANDO);
    const SInputInfo* input = pSystem ? pSystem->pInput : nullptr;
    // The object only follows the mouse until a left press is reported; a reported press is the
    // drop.
    if (!input || !input->IndLeftDown) return CTRL_CONTINUAR;

    intptr_t slot = Avisar(CCtrlArrastrar::EV_SOLTADO, TextoAParam(Cesta.c_str()));
    // A wrong drop starts the flight home.
    if (slot == 0) {
        VolverACasa();
        return CTRL_CONTINUAR;
    }
    int okX = -1, okY = -1;
    auto* actividad = dynamic_cast<CCtrlArrastrar*>(pActividad);
    // With no activity, no slot or no placing point, the object removes itself, and the activity
    // has already counted it as placed.
    if (!actividad || !actividad->PuntoOk(slot, okX, okY) || okX == -1 || okY == -1) return CTRL_ELIMINARME;
    Layer = 1;
    PosX = (float)okX;
    X = okX;
    PosY = (float)okY;
    Y = okY;
    // COLOCADO makes Update skip every state step, so the object stays at the point.
    Estado = COLOCADO;
    Imagen.Pedir(*this, "ImgOK");
    return CTRL_CONTINUAR;
}

// Straight home at 500 pixels per second, in at most 1 s.
void CCtrlImagenArrastrar::VolverACasa() {
    Imagen.Pedir(*this, "default");
    // Flight time is d / 500 seconds, capped at 1. For d = 300, t = 0.6 and speed 500. For d =
    // 1000, t = 1 and speed 1000. Within 1 pixel the object snaps home.
    double dx = (double)CasaX - X, dy = (double)CasaY - Y;
    double d = std::sqrt(dx * dx + dy * dy);
    if (d > 1) {
        double t = std::min(d * 0.002, 1.0);
        VelX = (float)(dx / t);
        VelY = (float)(dy / t);
        Estado = VOLANDO;
    } else {
        VelX = VelY = 0;
        X = CasaX;
        Y = CasaY;
        Estado = EN_CASA;
    }
    // The float position is rebuilt from the integer one, so the flight starts where the object
    // was dropped.
    PosX = (float)X;
    PosY = (float)Y;
    // This tells the activity that no object is dragged any more.
    Avisar(CCtrlArrastrar::EV_VUELVE);
}

// Home once it has passed home in the direction of its flight on either axis.
void CCtrlImagenArrastrar::Volando() {
    IndSonado = false;
    // The object counts as arrived once either axis has passed home in the direction of travel,
    // e.g. VelX < 0 and X below CasaX. It then snaps exactly home.
    bool llegado = (VelX < 0 && X < CasaX) || (VelX > 0 && X > CasaX) || (VelY < 0 && Y < CasaY) ||
                   (VelY > 0 && Y > CasaY);
    if (!llegado) return;
    VelX = VelY = 0;
    X = CasaX;
    Y = CasaY;
    Estado = EN_CASA;
}
