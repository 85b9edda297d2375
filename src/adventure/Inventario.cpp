/*
 * Runs the inventory panel and the images of the objects it holds. The panel reads its boxes and
 * objects from its section once. On every variable change it re-evaluates the enabled expression
 * and each object's expression, acting only on values that flipped: a newly true object claims a
 * box and gets a child image, and a newly false one loses its image and frees its box. Picking,
 * dragging and dropping come through the scene interface and only change the picked image's state.
 * Each image's Update then moves it by that state: flying home, resting, or following the mouse.
 */
#include "Inventario.h"

#include <SDL/SDL.h>

#include <cmath>

#include "CLstControladores.h"
#include "CtrlImagenDefs.h"
#include "Expresion.h"
#include "IniFile.h"
#include "PatternScan.h"
#include "RefControlador.h"
#include "Personaje.h"
#include "SDLTimer.h"
#include "System.h"

using namespace CtrlImagenDefs;

// ---------------------------------------------------------------------------------------------
// Inventory

CCtrlInventario::CCtrlInventario(CIniFile* file, const char* seccion)
    : CCtrlImagen(file, seccion, 0, 0, 300),
      ExprAcceptSel("false"),
      ExprEnabled("true"),
      IndEnabled(true),
      Cajas(true),
      Objetos(true),
      ZObjects(Saturar((long long)ZOrder + 1)) {
    // Keys are read only with both a file and a section. The file name is kept so that Definicion
    // can reopen it when images are made later.
    if (file && seccion) {
        LeerClaves(file, seccion);
        Fichero = file->NombreArchivo;
    }
    // Starting from the expression's current value means the first CambiaVariable calls
    // PasarEnabled only on a real change.
    IndEnabled = EvaluarCondicion(ExprEnabled);
}

CCtrlInventario::~CCtrlInventario() = default;

// Keys are taken in section order, so the boxes keep file order, which CajaPara relies on to pick
// the first free box. Any key starting with "Box" or "Object" counts, and a value that fails to
// parse adds nothing.
void CCtrlInventario::LeerClaves(CIniFile* file, const char* seccion) {
    ExprAcceptSel = file->GetString(seccion, "AcceptSel", "false");
    ExprEnabled = file->GetString(seccion, "Enabled", "true");
    CExpresion::LogBracketFault(file->NombreArchivo.c_str(), seccion, "Enabled", ExprEnabled.c_str());
    ZObjects = file->ReadInteger(seccion, "ZObjects", ZObjects);
    const CIniFile::CSeccion* s = file->FindSection(seccion);
    for (int i = 0; s && i < s->Idents.Count; i++) {
        const char* key = s->Idents[i].Nombre.c_str();
        const char* valor = s->Idents[i].Valor.c_str();
        if (StartsWithNoCase(key, "Box")) {
            SCaja caja;
            if (LeerCaja(valor, caja)) Cajas.Add(new SCaja(caja));
        } else if (StartsWithNoCase(key, "Object")) {
            SObjeto objeto;
            if (LeerObjeto(valor, objeto)) Objetos.Add(new SObjeto(objeto));
        }
    }
}

// No blanks between the name's closing quote and its comma, nor between the width and its comma.
bool CCtrlInventario::LeerCaja(const char* valor, SCaja& caja) {
    // Width and height fall back to ANCHO_CAJA and ALTO_CAJA. For example, "( 10 , 20 )" gives
    // x1=10, y1=20, x2=69, y2=79.
    std::vector<SScanField> f = ScanPattern(valor ? valor : "", " ( %i , %i , \"%[^\"]\",%i,%i )");
    if (f.size() < 2) return false;
    const long long x = f[0].Value, y = f[1].Value;
    const long long w = ScanNumber(f, 3, ANCHO_CAJA), h = ScanNumber(f, 4, ALTO_CAJA);
    caja.Nombre = ScanText(f, 2);
    caja.Nombre.BorraEspacios();
    caja.x1 = Saturar(x);
    caja.y1 = Saturar(y);
    // A width or height of zero or less collapses the box onto its corner, and Contiene is then
    // false everywhere. Saturar keeps x+w-1 within int.
    caja.Vacia = w <= 0 || h <= 0;
    caja.x2 = caja.Vacia ? caja.x1 : Saturar(x + w - 1);
    caja.y2 = caja.Vacia ? caja.y1 : Saturar(y + h - 1);
    return true;
}

bool CCtrlInventario::LeerObjeto(const char* valor, SObjeto& objeto) {
    std::vector<SScanField> f = ScanPattern(valor ? valor : "", " ( %[^,] , %[^)] )");
    if (f.size() < 2) return false;
    objeto.Seccion = f[0].Text;
    objeto.Seccion.BorraEspacios();
    objeto.Expresion = f[1].Text;
    objeto.Expresion.BorraEspacios();
    return true;
}

// The first fill: objects already held appear in their boxes without flying.
EControladorResult CCtrlInventario::Init() {
    // CambiaVariable ignores the name and value. The -1,-1 start point makes each image's
    // constructor place it directly in its box.
    CambiaVariable("hola", 0, -1, -1);
    return CCtrlImagen::Init();
}

// Only flips act. An object whose expression stays true keeps its image, and x,y is where a newly
// shown image starts its flight from.
void CCtrlInventario::CambiaVariable(const CString&, int, int x, int y) {
    const bool enabled = EvaluarCondicion(ExprEnabled);
    if (enabled != IndEnabled) {
        IndEnabled = enabled;
        PasarEnabled();
    }
    for (int i = 0; i < Objetos.Count; i++) {
        SObjeto& objeto = Objetos[i];
        const bool esta = CExpresion::Evaluate(objeto.Expresion) != 0;
        if (esta == objeto.Mostrado) continue;
        if (esta)
            Mostrar(objeto, x, y);
        else
            Quitar(objeto);
    }
}

// Boxes without a name hold nothing, and Imagen re-checks that the image is still alive before its
// flag is set.
void CCtrlInventario::PasarEnabled() {
    for (int i = 0; i < Cajas.Count; i++) {
        if (Cajas[i].Nombre.IsEmpty()) continue;
        if (CCtrlObjInventario* imagen = Imagen(Cajas[i].Nombre)) imagen->IndEnabled = IndEnabled;
    }
}

// Clearing the box name frees the box for another object, and that includes a name that came from
// the file.
void CCtrlInventario::Quitar(SObjeto& objeto) {
    if (CCtrlObjInventario* imagen = ImagenValida(objeto.pImagen)) pLstControladores->EliminarCtrl(imagen);
    objeto.pImagen = nullptr;
    for (int i = 0; i < Cajas.Count; i++)
        if (Cajas[i].Nombre == objeto.Seccion) {
            Cajas[i].Nombre = "";
            break;
        }
    objeto.Mostrado = false;
}

// Without a free box the object counts as held, with no image, until it turns false again.
void CCtrlInventario::Mostrar(SObjeto& objeto, int desdeX, int desdeY) {
    // Mostrado is set before the box search, so an object with no free box is not retried on each
    // change and only turns false later.
    objeto.Mostrado = true;
    SCaja* caja = CajaPara(objeto.Seccion);
    if (!caja || !pLstControladores) return;
    caja->Nombre = objeto.Seccion;
    // The image comes from the definition file's section named after the object, has its home at
    // the box's top-left corner, and draws at ZObjects.
    auto* imagen = new CCtrlObjInventario(&Definicion(), objeto.Seccion, caja->x1, caja->y1, ZObjects, desdeX,
                                          desdeY, IndEnabled);
    objeto.pImagen = imagen;
    InsertarCtrl(imagen);
}

// Another language folder or a new pak may make the same name another file: read it again then.
CIniFile& CCtrlInventario::Definicion() {
    // The file is reread when none is held yet or when the resource state differs from the one
    // recorded at the last read.
    const CMgrRecursos* recursos = CIniFile::pMgrRecursos;
    if (!pFichero || !EstadoFichero.Igual(recursos)) {
        pFichero = std::make_unique<CIniFile>(Fichero, TIPO_RECURSO);
        EstadoFichero.Tomar(recursos);
    }
    return *pFichero;
}

// The first box already named for this section, whether held or reserved in the file, is chosen
// first. Otherwise the first unnamed box is used. With boxes "", "Llave", "", the section "Llave"
// gets the second box and "Mapa" gets the first.
CCtrlInventario::SCaja* CCtrlInventario::CajaPara(const CString& seccion) {
    for (int i = 0; i < Cajas.Count; i++)
        if (Cajas[i].Nombre == seccion) return &Cajas[i];
    for (int i = 0; i < Cajas.Count; i++)
        if (Cajas[i].Nombre.IsEmpty()) return &Cajas[i];
    return nullptr;
}

// Only named boxes are hit, and the first one that contains the point wins.
CCtrlInventario::SCaja* CCtrlInventario::CajaEn(int x, int y) {
    for (int i = 0; i < Cajas.Count; i++)
        if (!Cajas[i].Nombre.IsEmpty() && Cajas[i].Contiene(x, y)) return &Cajas[i];
    return nullptr;
}

// A stored pointer is used only while the list still holds it and it is our child; the cast comes
// after those checks.
CCtrlObjInventario* CCtrlInventario::ImagenValida(CControlador* imagen) {
    if (!imagen || !CtrlVivo(pLstControladores, imagen) || imagen->pPadre != this) return nullptr;
    return dynamic_cast<CCtrlObjInventario*>(imagen);
}

CCtrlObjInventario* CCtrlInventario::Imagen(const CString& nombre) {
    for (int i = 0; i < Objetos.Count; i++) {
        SObjeto& objeto = Objetos[i];
        if (!objeto.pImagen || !(objeto.pImagen->Nombre == nombre)) continue;
        if (CCtrlObjInventario* imagen = ImagenValida(objeto.pImagen)) return imagen;
    }
    return nullptr;
}

bool CCtrlInventario::AcceptSel() { return EvaluarCondicion(ExprAcceptSel); }

// The AcceptSel and IndEnabled expressions must both hold, and the point must fall in a named box.
bool CCtrlInventario::IsInside(int x, int y) { return AcceptSel() && IndEnabled && CajaEn(x, y); }

// Any named box that is hit answers 1. Cogido changes only when that box has a live image;
// otherwise it keeps the earlier pick.
int CCtrlInventario::Coger(int x, int y) {
    if (!AcceptSel()) return 0;
    SCaja* caja = CajaEn(x, y);
    if (!caja) return 0;
    if (CCtrlObjInventario* imagen = Imagen(caja->Nombre)) {
        imagen->Estado = CCtrlObjInventario::ARRASTRADO;
        Cogido = caja->Nombre;
    }
    return 1;
}

// Cogido is not cleared. Setting the state to A_CASA makes the image's next Update fly it home.
CString CCtrlInventario::Soltar() {
    if (!AcceptSel()) return CString();
    CCtrlObjInventario* imagen = Imagen(Cogido);
    if (imagen && imagen->Estado == CCtrlObjInventario::ARRASTRADO) imagen->Estado = CCtrlObjInventario::A_CASA;
    return Cogido;
}

// Sel and UnSel switch the picked image between its "Sel" and "default" images.
void CCtrlInventario::Sel() {
    if (!AcceptSel() || Cogido.IsEmpty()) return;
    if (CCtrlObjInventario* imagen = Imagen(Cogido)) imagen->SetImagen("Sel", false, true);
}

void CCtrlInventario::UnSel() {
    if (!AcceptSel() || Cogido.IsEmpty()) return;
    if (CCtrlObjInventario* imagen = Imagen(Cogido)) imagen->SetImagen("default", false, true);
}

bool CCtrlInventario::Esta(const char* expresion) { return CExpresion::Evaluate(expresion ? expresion : "") != 0; }

// ---------------------------------------------------------------------------------------------
// Object image

CCtrlObjInventario::CCtrlObjInventario(CIniFile* file, const char* seccion, int casaX, int casaY, int z,
                                       int desdeX, int desdeY, bool enabled)
    : CCtrlImagenMov(file, seccion, 0, 0, 300), CasaX(casaX), CasaY(casaY), Estado(A_CASA), IndEnabled(enabled) {
    // A start point is used only when it is not negative on both axes; Init's -1,-1 puts the image
    // at home.
    const bool enCasa = desdeX < 0 && desdeY < 0;
    X = enCasa ? casaX : desdeX;
    Y = enCasa ? casaY : desdeY;
    PosX = (float)X;
    PosY = (float)Y;
    // The base constructor runs first, so the position and z order given here replace the ones it
    // set.
    ZOrder = z;
}

// A held object's variable outlives its image: the object stays held in the next chapter.
CCtrlObjInventario::~CCtrlObjInventario() {
    CCtrlImagen::Release();
    pLstControladores = nullptr;
}

// The base Update moves the image before its state is checked, so a landing test sees the position
// after this frame's step.
EControladorResult CCtrlObjInventario::Update() {
    CCtrlImagenMov::Update();
    switch (Estado) {
    case A_CASA:
        Despegar();
        break;
    case VOLANDO:
        // The image lands once it passes its home on any axis it moves along. For example, with
        // home X at 100 and a positive VelX, it lands on the first frame where X goes beyond 100.
        if ((VelX < 0 && X < CasaX) || (VelX > 0 && X > CasaX) || (VelY < 0 && Y < CasaY) || (VelY > 0 && Y > CasaY))
            Aterrizar();
        break;
    case ARRASTRADO: {
        // Layer 3 while dragged, 2 while flying and 1 at rest. The image is centred on the mouse.
        Layer = 3;
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        X = Saturar((long long)mx - Ancho / 2);
        Y = Saturar((long long)my - Alto / 2);
        PosX = (float)X;
        PosY = (float)Y;
        break;
    }
    default:
        break;
    }
    return CTRL_CONTINUAR;
}

// Home at 500 pixels per second, or in one second from farther than 500 pixels.
void CCtrlObjInventario::Despegar() {
    Layer = 2;
    SetImagen("default", false, true);
    Estado = VOLANDO;
    PosX = (float)X;
    PosY = (float)Y;
    const double dx = (double)CasaX - PosX, dy = (double)CasaY - PosY;
    const double d = std::sqrt(dx * dx + dy * dy);
    // Within one pixel of home the image lands at once, which also avoids dividing by a zero
    // distance.
    if (d <= 1) {
        Aterrizar();
        return;
    }
    // Beyond 500 pixels f is 1, so the velocity equals the distance and the flight takes one
    // second. At d=250, f is 2, which gives a speed of 500 and a flight of half a second.
    const double f = d * 0.002 > 1 ? 1 : 1 / (d * 0.002);
    VelX = (float)(dx * f);
    VelY = (float)(dy * f);
}

void CCtrlObjInventario::Aterrizar() {
    X = CasaX;
    Y = CasaY;
    PosX = (float)X;
    PosY = (float)Y;
    VelX = VelY = 0;
    Estado = EN_CASA;
    Layer = 1;
}

// A disabled image keeps updating and moving but is not drawn.
int CCtrlObjInventario::Render(int render) { return IndEnabled ? CCtrlImagen::Render(render) : 0; }
