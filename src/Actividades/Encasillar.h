// Lane sorting ("ENCASILLAR"): objects fall (or slide in from the left) one at a time through
// parallel lanes; the player steers each with the arrow keys into its own lane before it crosses
// the finish line. CCtrlEncasillar is the activity, CCtrlImagenEncasillar the object in play.
#pragma once

#include <memory>

#include "Actividad.h"
#include "Audio.h"
#include "CtrlImagen.h"

class CCtrlImagenEncasillar;

enum ETipoEncasillar { ENCASILLAR_HORIZONTAL = 0, ENCASILLAR_VERTICAL = 1 };

class CCtrlEncasillar : public CCtrlActividad {
public:
    enum EEvento { EV_ACIERTO = 1, EV_FALLO = 2 };

    struct SCarril {
        int Indice = 0;  // the number of its key "Cesta%i"
        int Pos = 0;     // x of a vertical lane, y of a horizontal one
        int Tamano = 0;
    };
    struct SObjeto {
        CString Seccion;
        int Carril = 0;  // the number of its lane's key
        bool IndMetido = false;
    };

    int IndObjetoEnJuego;
    SCarril Cestas[MAX_ENTRADAS_ACTIVIDAD];
    int NumCestas;
    SObjeto LstObjetos[MAX_ENTRADAS_ACTIVIDAD];
    int NumObjetos;
    ETipoEncasillar Tipo;
    int Tope;
    CAudio SonidoAcierto;
    CAudio SonidoFallo;

    CCtrlEncasillar(const char* fichero, const char* seccion);
    ~CCtrlEncasillar() override;

    EControladorResult Init() override;
    EControladorResult Update() override;
    // Events of the object in play only; always 0.
    intptr_t Mensajes(int code, intptr_t param, CControlador* sender) override;

    // The lane index whose key number is carril, or -1.
    int CarrilDe(int carril) const;

private:
    void LeerCarriles(const CIniFile& file);
    // The log's lines for a file without objects or lanes, or an object whose lane is missing.
    void AvisarCarriles() const;
    void LeerObjetos(const CIniFile& file);
    void Lanzar();

    std::unique_ptr<CIniFile> Definicion;  // parsed once at Init, read at every launch
    CControlador* pObjetoEnJuego;          // compared, and checked live before use
};

class CCtrlImagenEncasillar : public CCtrlImagenMov {
public:
    int Estado;
    CControlador* pActividad;
    int NumCarriles;
    int Centros[MAX_ENTRADAS_ACTIVIDAD];
    int CarrilAct;
    int CarrilDestino;
    int MiCarril;
    ETipoEncasillar Tipo;
    int Tope;
    float Tiempo;  // seconds gone steadily; every key and lane change resets it
    bool IndDibujado;  // drawn at least once: its image size is the real one
    bool IndCentrado;  // put in its lane again with that first real size

    // numCarriles is at least 1 and miCarril one of them; centres beyond 50 are ignored.
    CCtrlImagenEncasillar(CIniFile* file, const char* section, int z, CControlador* actividad, ETipoEncasillar tipo,
                          int miCarril, int numCarriles, const int* centros, int tope);

    // Image start, then a random starting lane just outside the screen.
    EControladorResult Init() override;
    // 2 once sorted right (the object goes), else 0.
    EControladorResult Update() override;
    int Render(int render) override;

private:
    // The two axes: across the lanes and along them.
    struct SEjes {
        float &PosA, &VelA, &AcelA, &PosL, &VelL, &AcelL;
        int &A, &L;
        int TamA, TamL;
    };
    SEjes Ejes();
    // Where the object's edge stands in lane j.
    long long PosEnCarril(int j, int tamA) const;
    void Encajar(SEjes& e, int carril);
    void Cruzar(SEjes& e);
    void Teclas();
    void IniciarCambio(SEjes& e);
    EControladorResult Caer(SEjes& e);
    intptr_t Avisar(int code);
};
