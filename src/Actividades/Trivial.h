// Board quiz ("TRIVIAL"): a race along a path of squares. Each turn a click rolls the die, the
// token hops square by square to its new square and a question is shown in the chapter's text box
// with three answers in the activity's own answer box. A right answer keeps the token there; a
// wrong one shows the right answer and sends the token back to where the turn started. The game
// is won once a question on the last square has been answered right.
#pragma once

#include <string>
#include <vector>

#include "Actividad.h"
#include "Audio.h"
#include "CtrlImagen.h"
#include "RefControlador.h"

class CCtrlScumm;

// The die: images "default" and "1" to "6".
class CCtrlDado : public CCtrlImagen {
public:
    CCtrlDado(CIniFile* file, const char* section) : CCtrlImagen(file, section, 0, 0, 300) {}
};

// The token: hops to a square in 0.5 s and plays its sound on landing.
class CCtrlFicha : public CCtrlImagenMov {
public:
    enum EEstado { QUIETA = 0, SALTANDO = 1 };

    int DestinoX, DestinoY;
    int Estado;
    CAudio SonidoFicha;

    CCtrlFicha(CIniFile* file, const char* section, int x, int y);

    EControladorResult Init() override;
    EControladorResult Update() override;

    void Mover(int x, int y);
    // Standing, and its current animation played through (a hidden one counts as played).
    bool IndQuieto() const;

private:
    bool HaLlegado() const;
};

class CCtrlTrivial : public CCtrlActividad {
public:
    enum EEstado { NUEVO_TURNO = 0, ESPERA_TIRADA = 1, AVANCE = 2, ESPERA_RESPUESTA = 3, MUESTRA_CORRECTA = 4,
                   RETROCESO = 5 };

    // Square numbers above this are refused.
    static const int MAX_CASILLA = 999;

    struct SCasilla {
        int X = 0, Y = 0;
        bool Definida = false;  // false for a square skipped between two defined numbers: (0, 0)
    };
    struct SPregunta {
        std::string Pregunta, Correcta, Incorrecta1, Incorrecta2;
    };

    std::vector<SCasilla> LstCasillas;  // indexed by square number
    int CasillaAct;
    int CasillaDestino;
    std::string RespuestaCorrecta;
    std::vector<SPregunta> LstPreguntas;
    int Estado;
    CCtrlDado* pDado;                // pieces: checked still live before each use
    CCtrlFicha* pFicha;
    CCtrlScumm* pMiniCajaTexto;      // the activity's own answer box
    int Tirada;
    float Retardo;
    CAudio SonidoAcierto;
    CAudio SonidoFallo;
    CAudio SonidoDado;

    CCtrlTrivial(const char* fichero, const char* seccion);
    ~CCtrlTrivial() override;

    EControladorResult Init() override;
    EControladorResult Update() override;
    // Only the answer box's report (code 2, the chosen line) while an answer is awaited; 1 always.
    intptr_t Mensajes(int code, intptr_t param, CControlador* sender) override;

    // The live pieces and the chapter's box, or null.
    CCtrlDado* Dado() const;
    CCtrlFicha* Ficha() const;
    CCtrlScumm* MiniCaja() const;
    CCajaTexto* CajaPregunta();

    int NumCasillas() const { return (int)LstCasillas.size(); }

    // The square of a "Casilla(n)" key: false when the name reads no number, the number is negative
    // or above MAX_CASILLA, or the value lacks x or y.
    static bool LeerCasilla(const char* nombre, const char* valor, int& n, int& x, int& y);
    // The four quoted fields of a "Pregunta" key; false unless all four are read.
    static bool LeerPregunta(const char* valor, SPregunta& pregunta);

private:
    CRefControlador<CCajaTexto> RefCaja;

    void LeerClaves(const CIniFile& file);
    void CrearPiezas(CIniFile& file);
    bool Completa();
    // The log's line for each thing the file leaves out that the race needs.
    void AvisarFaltasCarrera(const CIniFile& file);
    const SCasilla& Casilla(int n) const;
    void VaciarCajas();

    void NuevoTurno();
    void EsperaTirada();
    void Saltos();
    void Preguntar();
    void MostrarCorrecta();
    void Responder(const std::string& texto);
};
