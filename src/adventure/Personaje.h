// A character of an adventure scene: an image whose float position is the point between its feet.
// It stands, walks the floor along the legs of a path search with one walking animation per
// direction, plays one-shot poses, scales and sorts by the height of its feet, and answers the
// text commands of scripts, the scene, the text box and dialogues. Whoever asked it to walk or
// pose gets code 2 when it stands again, code 3 when the order was cancelled or superseded.
#pragma once

#include "CtrlImagen.h"

class CDistanciaMinima2;
class CMgrSuelo;
class COutputIniFile;

class CCtrlPersonaje : public CCtrlImagen {
public:
    enum EEstado {
        NUEVO = 0,
        QUIETO = 1,
        POSANDO = 2,
        ANDANDO = 3,        // walking a leg
        PASO_PEDIDO = 4,    // a walk was asked for
        FIN_DE_TRAMO = 5,   // standing on a leg end
    };

    // Animation bases; each has one animation per direction, named base + "_" + direction.
    enum EAnim { ANIM_WALK, ANIM_QUIETO, ANIM_TALK, ANIM_TAKE, ANIM_TAKE2, ANIM_TAKEFLOOR, ANIM_TAKEFLOOR2,
                 ANIM_GIVE, ANIM_GIVE2, NUM_ANIMS };
    static const int NUM_DIRECCIONES = 8;
    // "Walk_3" and the like, built once: the frame path never builds a name.
    static const char* NombreAnim(EAnim base, int direccion);
    // v >= 1: (v / 20) * 20 + 10, else (v / 20) * 20 - 10, saturated to int.
    static int RedondeoCelda(long long v);

    CCtrlPersonaje(CIniFile* file, const char* seccion);
    ~CCtrlPersonaje() override;

    EControladorResult Init() override;
    int Release() override;
    EControladorResult Update() override;
    int Render(int render) override;
    intptr_t Mensajes(int code, intptr_t param, CControlador* sender) override;
    void Save(COutputIniFile& file) override;
    void Load(CIniFile& file) override;

protected:
    CString Visible;         // expression; while false the character is neither drawn nor stamped
    int Estado;              // EEstado
    float TargetX, TargetY;  // world pixels, a cell centre
    int TargetDir;           // 0 to 7, anything else for none
    float TramoX, TramoY;    // the leg end walked to now
    float LastX, LastY;      // where "GoToLastPos" sends the character
    int LastDir;
    int Direccion;           // 0 up, clockwise to 7 up-left
    CDistanciaMinima2* pCamino;  // owned; none while not walking
    CControlador* pEsperando;    // not owned; re-validated before every report
    CString ControlEnabled;  // expression
    int FootAjust;
    bool IndFootAjust;
    CString Actor;
    float BaseScale;         // the definition's "Scale"
    float EscalaProfundidad; // the floor's depth scale at the last update
    int CuentaMiniatura;     // the player's saved-game picture countdown
    bool IndMiniatura;       // the picture was taken
    bool IndHablando;
    bool IndEscalaInvalida;  // the depth scale was 0 or not finite
    bool IndPasoNulo;        // the walking animation shown for this leg never moves

    CMgrSuelo* Suelo() const;
    // Sends the report to the waiter when it is still a live controller of the list; the waiter
    // becomes none.
    void Informar(int code);
    // The waiter gets code 3 and the sender takes its place.
    void CambiarEsperando(CControlador* sender);
    void BorrarCamino();
    void Abortar();

    // The steps of one update by state; false when the frame ended with an arrival, which ran
    // Update again and left its result in llegada.
    bool PasoEstado(EControladorResult& llegada);
    void PasoQuieto();
    void PasoPose();
    bool PasoAndando(EControladorResult& llegada);
    bool PasoHaciaTramo(EControladorResult& llegada);
    // Puts the feet on the target and runs the most derived Update once more.
    EControladorResult Llegar();
    bool TramoPasado(float x0, float y0) const;
    bool SinPasos() const;
    bool PasoImposible() const;
    // Depth scale and z from the floor, then the integer drawing position.
    void Profundidad();
    void PosicionDibujo();
    bool EsVisible() const;

    void MostrarNoForzado(const char* nombre);
    void Pose(const char* nombre);
    void AvisarSinSuelo(int x, int y) const;
    void GoTo(const char* args, CControlador* sender);
    void GoToLastPos(CControlador* sender);
    void TomarODar(const SCommand& cmd, CControlador* sender);
    intptr_t WaitEndLoop(const char* args, CControlador* sender);
    intptr_t Wait(CControlador* sender);
    void Set(const char* args);
    void Ajuste(const std::string& key, const std::string& valor);
    intptr_t Get(const char* args) const;
    void ColocarEn(const std::string& valor);
    void ColocarDireccion(const std::string& valor);
};

// An expression's truth, with "true" and "false" read without evaluating (the frame path).
bool EvaluarCondicion(const CString& expresion);
// "key", "=", "value" of a setting: key up to a blank or "=", then a run of "=", then the rest of
// the line. Returns how many parts were read (0 to 3), as the bounded reader does.
int PartirAjuste(const char* text, std::string& key, std::string& valor);
