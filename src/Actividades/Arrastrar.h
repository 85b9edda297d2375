// Drag and drop ("D&D"): objects laid out on the screen are carried, one at a time, into their
// baskets. CCtrlArrastrar is the activity, CCtrlCesta a basket control with its own image, hot
// area and placing points, CCtrlImagenArrastrar an object.
#pragma once

#include <memory>

#include "Actividad.h"
#include "Audio.h"
#include "CtrlImagen.h"
#include "HotArea.h"

class CScript;

// A basket with an image of its own: highlighted ("Sel") while an object hovers over it; right
// objects are put on its placing points, the last listed first.
class CCtrlImagenArrastrar;

class CCtrlCesta : public CCtrlImagen, public CHotArea {
public:
    struct SElemOk {
        int X = 0, Y = 0, Z = 0;
    };

    bool IndSel;
    CLst<SElemOk> LstPosOk;

    // Reads "HotArea(0)" and every key beginning with "PosOk" (x and y needed, z 0 when missing).
    CCtrlCesta(CIniFile* file, const char* section);
    ~CCtrlCesta() override;

    void SetSel(bool on);
    // The last placing point left, taken off the list; false when none is left.
    bool GetPosOk(int& x, int& y, int& z);
};

class CCtrlArrastrar : public CCtrlActividad {
public:
    // Piece events of the objects.
    enum EEvento {
        EV_PUEDO_COGER = 1,  // reply 1 while another object is dragged
        EV_COGIDO = 2,
        EV_VUELVE = 3,       // flies home
        EV_SOLTADO = 4,      // param: the object's basket name; reply: a slot reference or 0
        EV_ARRASTRANDO = 5,  // every frame while dragged
    };

    struct SCesta {
        CString Nombre;  // the basket control's section, or the number of a basket key
        int X = 0, Y = 0, Ancho = 0, Alto = 0;
        int OkX = -1, OkY = -1;  // where a right object goes; -1: it disappears
        CControlador* pCesta = nullptr;  // the basket control, checked before each use
        bool Resaltada = false;          // its basket control was highlighted in this frame
    };

    float Retardo;
    bool IndArrastrando;
    SCesta Cestas[MAX_ENTRADAS_ACTIVIDAD];
    int NumCestas;
    int ObjetosRestantes;
    bool IndRandom;
    CAudio SonidoAcierto;
    CAudio SonidoFallo;
    // Compiled with the activity and never run.
    std::unique_ptr<CScript> ScriptInit, ScriptFin, ScriptOk, ScriptError;

    CCtrlArrastrar(const char* fichero, const char* seccion);
    ~CCtrlArrastrar() override;

    EControladorResult Init() override;
    EControladorResult Update() override;
    intptr_t Mensajes(int code, intptr_t param, CControlador* sender) override;

    // The placing point of the slot a drop reply refers to; false for no slot.
    bool PuntoOk(intptr_t referencia, int& x, int& y) const;
    // The basket control of a slot when it is still a live basket of this activity, else null.
    CCtrlCesta* CestaDe(int slot) const;

private:
    struct SPosicion {
        int X, Y, Z;
    };

    void CompilarScripts(CIniFile& file);
    void CrearControles(CIniFile& file);
    void LeerCestas(const CIniFile& file);
    void Repartir(CIniFile& file);
    int SlotDe(const char* cesta) const;
    // The log's lines for a file that leaves nothing to carry, or objects no basket takes.
    void AvisarReparto(const CIniFile& file, size_t objetos, size_t posiciones) const;
    void AvisarObjeto(const CIniFile& file, const CCtrlImagenArrastrar* objeto) const;

    bool Toca(int slot, int mx, int my) const;
    intptr_t Soltar(const char* cesta);
    void Sobrevolar();
};

class CCtrlImagenArrastrar : public CCtrlImagenMov {
public:
    enum EEstado { VOLANDO = 0, EN_CASA = 1, ARRASTRADO = 2, COLOCADO = 3 };

    int Estado;
    CControlador* pActividad;
    CString Cesta;
    int AgarreX, AgarreY;
    int CasaX, CasaY;
    bool IndSonado;
    CAudio SonidoSel;
    CImagenPedida Imagen;  // "Sel" or "Default", asked for again in every frame at home

    // The section's position keys are overruled by (x, y) and z.
    CCtrlImagenArrastrar(CIniFile* file, const char* section, int z, CControlador* actividad, int x, int y);
    ~CCtrlImagenArrastrar() override;

    EControladorResult Init() override;
    EControladorResult Update() override;

private:
    // The float position last put back on X and Y while at rest, and what it gave.
    struct SReposo {
        bool Valido = false;
        float PosX = 0, PosY = 0;
        int X = 0, Y = 0;
    };
    SReposo Reposo;

    void PasoMovimiento();
    intptr_t Avisar(int code, intptr_t param = 0);
    bool BajoElRaton(int mx, int my) const;
    void EnCasa(int mx, int my);
    EControladorResult Arrastrado(int mx, int my);
    void VolverACasa();
    void Volando();
};
