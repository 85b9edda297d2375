// The inventory panel of a chapter: a row of boxes, each holding at most one object. Which
// objects are held lives in script variables: each object has an expression, and after every
// variable change made by a script the inventory evaluates them all again, makes an image fly
// into a free box for each object that became true and removes each that became false. The scene
// picks an object from a box with the mouse, drags it over hotspots and drops it.
#pragma once

#include <memory>

#include "CtrlImagen.h"
#include "InventarioEscena.h"
#include "MgrRecursos.h"
#include "ReceptorCambioVariable.h"

class CCtrlObjInventario;

class CCtrlInventario : public CCtrlImagen, public CInventarioEscena, public CReceptorCambioVariable {
public:
    struct SCaja {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // screen pixels, both ends included
        bool Vacia = false;                   // a width or height of 0 or less covers nothing
        CString Nombre;                       // the object in it, or the one it is kept for
        bool Contiene(int x, int y) const { return !Vacia && x1 <= x && x <= x2 && y1 <= y && y <= y2; }
    };
    struct SObjeto {
        CString Seccion;    // the image's section and its control name
        CString Expresion;  // held while true
        bool Mostrado = false;
        CControlador* pImagen = nullptr;  // the image made for it; re-validated before use
    };

    static const int ANCHO_CAJA = 60;
    static const int ALTO_CAJA = 60;

    CCtrlInventario(CIniFile* file, const char* seccion);
    ~CCtrlInventario() override;

    EControladorResult Init() override;

    void CambiaVariable(const CString& nombre, int valor, int x, int y) override;

    bool IsInside(int x, int y) override;
    int Coger(int x, int y) override;
    CString Soltar() override;
    void Sel() override;
    void UnSel() override;
    bool AcceptSel() override;
    bool Esta(const char* expresion) override;

    // One "Box" value: "( x , y , "name" , w , h )"; false when x and y do not parse.
    static bool LeerCaja(const char* valor, SCaja& caja);
    // One "Object" value: "( section , expression )", blanks removed; false when either is missing.
    static bool LeerObjeto(const char* valor, SObjeto& objeto);

protected:
    CString ExprAcceptSel;  // expression: objects can be picked
    CString ExprEnabled;    // expression: object images are drawn
    bool IndEnabled;
    CLst<SCaja> Cajas;
    CLst<SObjeto> Objetos;
    CString Fichero;
    CString Cogido;  // the object picked last
    int ZObjects;
    // The definition file, read when the first image is made and kept for the next ones while
    // a look-up would find the same file (EstadoFichero).
    std::unique_ptr<CIniFile> pFichero;
    SEstadoRecursos EstadoFichero;

    void LeerClaves(CIniFile* file, const char* seccion);
    void PasarEnabled();
    void Quitar(SObjeto& objeto);
    void Mostrar(SObjeto& objeto, int desdeX, int desdeY);
    CIniFile& Definicion();
    SCaja* CajaPara(const CString& seccion);
    SCaja* CajaEn(int x, int y);
    // The image of that name when it is still one of our own live children, else null.
    CCtrlObjInventario* Imagen(const CString& nombre);
    CCtrlObjInventario* ImagenValida(CControlador* imagen);
};

// An object image: flies home into its box, rests there, follows the mouse while dragged.
class CCtrlObjInventario : public CCtrlImagenMov {
public:
    enum EEstado { A_CASA = 0, VOLANDO = 1, ARRASTRADO = 2, EN_CASA = 3 };

    int CasaX, CasaY;
    int Estado;
    bool IndEnabled;

    CCtrlObjInventario(CIniFile* file, const char* seccion, int casaX, int casaY, int z, int desdeX, int desdeY,
                       bool enabled);
    ~CCtrlObjInventario() override;

    EControladorResult Update() override;
    int Render(int render) override;

private:
    void Despegar();
    void Aterrizar();
};
