// Card cycling ("CARTAS"): sixteen cards in four rows of four places; the bottom row is the
// player's hand. A clicked hand card travels round the table, displacing a random card of each
// row, until a card lands in the hand's empty place. A question is solved when the hand holds
// exactly its four cards.
#pragma once

#include "Actividad.h"
#include "Audio.h"
#include "CtrlImagen.h"

class CCtrlImagenCartas;

// A place of the table; Z is added to the activity's ZOrder.
struct SPlazaCarta {
    int X, Y, Z;
    CCtrlImagenCartas* pCarta;
};

const int NUM_FILAS_CARTAS = 4;
const int NUM_PLAZAS_FILA = 4;
const int NUM_CARTAS = NUM_FILAS_CARTAS * NUM_PLAZAS_FILA;

class CCtrlCartas : public CCtrlActividad {
public:
    enum EEvento { EV_PULSADA = 1, EV_ENCIMA = 2 };
    enum EEstado { REPOSO = 0, EN_TRANSITO = 1 };

    struct SPreguntaCartas {
        CString Texto;
        bool IndAsignada = false;
        int PrimeraCarta = 0, UltimaCarta = 0;
    };

    int FontSize;
    int Estado;
    int FilaTransito;
    float Retardo;
    CCtrlImagenCartas* pCartaTransito;
    int NumPreguntas;
    int PreguntaAct;
    CLst<SPreguntaCartas> LstPreguntas;
    CAudio SonidoAcierto;
    CAudio SonidoSacando;
    // Row 0 is the hand; the fifth place of every row is never used.
    SPlazaCarta Mazos[NUM_FILAS_CARTAS][NUM_PLAZAS_FILA + 1];

    CCtrlCartas(const char* fichero, const char* seccion);
    ~CCtrlCartas() override;

    EControladorResult Init() override;
    EControladorResult Update() override;
    // Cards' events, taken only while idle and only from a card of the hand (code 1) or a card of
    // this activity (code 2). Always 0.
    intptr_t Mensajes(int code, intptr_t param, CControlador* sender) override;

    // The question box in the question's font size; 1 always.
    int SetTextScumm(const char* texto, int r, int g, int b, float segundos);
    int SetColorScumm(int r, int g, int b);

private:
    void LeerPreguntas(const CIniFile& file);
    void Repartir(CIniFile& file);
    bool Ocioso() const;
    // The card of a place while it is still a live card of this activity, else null.
    CCtrlImagenCartas* CartaEn(int fila, int plaza) const { return CartaEn(fila, plaza, Generacion()); }
    // The same at a generation the caller has just read (one read for a whole row).
    CCtrlImagenCartas* CartaEn(int fila, int plaza, const SGeneracion& ahora) const;

    // The last check of each place's card: made again when the place holds another card or
    // controllers came or went since (the hand is checked in every idle frame).
    struct SCartaVerificada {
        const CCtrlImagenCartas* Carta = nullptr;
        SGeneracion Generacion;
        bool Viva = false;
    };
    mutable SCartaVerificada Verificadas[NUM_FILAS_CARTAS][NUM_PLAZAS_FILA];
    void PasoTransito();
    EControladorResult PasoReposo();
};

class CCtrlImagenCartas : public CCtrlImagen {
public:
    int InicioX, InicioY, InicioZ;
    int DestinoX, DestinoY, DestinoZ;
    float Duracion, Restante;
    CControlador* pActividad;
    int Numero;
    bool IndBocaArriba;

    // Face down ("BocaAbajo") at (x, y, z); the section's position keys are overruled.
    CCtrlImagenCartas(CIniFile* file, const char* section, CControlador* actividad, int x, int y, int z, int numero);

    void SetIndBocaArriba(bool arriba) {
        IndBocaArriba = arriba;
        Imagen.Pedir(*this, arriba ? "default" : "BocaAbajo");
    }
    // A straight move at constant speed, passing above the others (ZOrder + 2) on its way.
    void Mover(int x, int y, int z, float segundos);

    EControladorResult Update() override;

private:
    CImagenPedida Imagen;  // the activity turns the hand face up in every idle frame
};
