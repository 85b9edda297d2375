// The helper character: a clickable element that gives hints. Clicked (or forced by the chapter),
// it picks one of its help sentences whose condition holds, carries out its assignment and speaks
// it through a dialogue, coming into view with "Sale" and vanishing with "Desaparece". While an
// activity runs it keeps its sentences aside and takes the activity's. The walking helper is a
// character with the helper's click handling only.
#pragma once

#include <string>

#include "GeneralFuntions.h"
#include "Idle.h"
#include "Personaje.h"

class CIniFile;
class CLstControladores;
struct SSystem;

// A controller found by name, looked up again only when the name or the set of controllers
// changed since the last look-up (so a missing one is not searched for every frame).
class CBuscaCtrl {
public:
    CControlador* Buscar(const CLstControladores* lst, const char* nombre);

private:
    std::string Nombre;
    int Creados = -1;
    int EnMemoria = -1;
    CControlador* Ctrl = nullptr;
};

// What both helpers share: their keys and the click test against the player and the text box.
class CAyudante {
public:
    SSystem* pSysAyudante = nullptr;
    CLstControladores* pLstAyudante = nullptr;
    CString DefaultSentence;
    CString Cursor;
    bool IndRandom = true;

    CAyudante(CIniFile* file, const char* section);

protected:
    CBuscaCtrl BuscaPlayer;
    CBuscaCtrl BuscaCaja;

    CControlador* Player();
    // The player exists and answers "Get/ControlEnabled" with 0, or the text box holds something.
    bool Ocupado(CControlador* yo);
    // The left click of this frame, taken: no controller updated later sees it.
    bool TomarClick();
    // The player, when it has control, stops walking.
    void DetenerPlayer(CControlador* yo);
    static bool Dentro(int x, int y, long long left, long long top, long long width, long long height);
};

class CCtrlAyudante : public CCtrlIdle, public CAyudante {
public:
    enum EEstadoAyudante { OCULTO = 0, SALIENDO = 2, DESAPARECIENDO = 3, VISIBLE = 4 };
    static const int ESPERA_CLICK = 3;  // frames of the hint test before a click is taken again

    struct SFrase {
        CString Id;
        CString Texto;       // "%code%", or "%group:number%" for a group dialogue
        CString Asignacion;  // "variable=integer", or empty
        CString Condicion;   // expression; "true" when not given
    };

    bool IndPausa = false;
    bool IndHablando = false;
    bool IndDialogo = false;
    int EstadoAyudante = OCULTO;
    int CuentaEspera = ESPERA_CLICK;
    bool IndForzado = false;
    // The forced hint was asked for by the chapter launching an activity (MSG_PISTA_DE_ACTIVIDAD):
    // it waits, past the end of the frame, until a frame runs the hint test (the helper may still
    // be in view after its last line). Any other request lasts one frame.
    bool IndForzadoEspera = false;
    CLst<SFrase> Frases;
    CLst<SFrase> FrasesGuardadas;
    CString Personaje;

    CCtrlAyudante(CIniFile* file, const char* section);
    ~CCtrlAyudante() override;

    EControladorResult Update() override;
    intptr_t Mensajes(int code, intptr_t param, CControlador* sender) override;

    // Replaces the sentences with those of the file's section "HelperSentences".
    void LeerFrases(const CIniFile& file);
    // The dialogue argument of a sentence text: "group,number" or "Talk(Helper,text)".
    static std::string ArgumentoDialogo(const char* texto);

private:
    CBuscaCtrl BuscaPersonaje;

    void Mostrar(const char* imagen);
    bool PasoEstado();
    void PruebaAyuda();
    bool Silenciado();
    const SFrase* Elegir();
    void Decir(const CString& texto);
    void Asignar(const CString& asignacion);
    intptr_t Comando(const SCommand& cmd, intptr_t param, CControlador* sender);
    void Pausar(bool pausa);
};

class CCtrlAyudantePersonaje : public CCtrlPersonaje, public CAyudante {
public:
    CCtrlAyudantePersonaje(CIniFile* file, const char* section);
    ~CCtrlAyudantePersonaje() override;

    EControladorResult Init() override;
    EControladorResult Update() override;

    // The click area computed from the image fields: left, top, width, height.
    void Area(long long& left, long long& top, long long& width, long long& height) const;

private:
    void PruebaClick();
};
