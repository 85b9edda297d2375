// Whack-a-mole ("TOPOS"): a question in the chapter's text box while moles pop up from their
// holes, each carrying an answer as a label; the player hits the mole with the right answer with a
// hammer that follows the mouse. A wrong hit starts a 2 s penalty during which the right answer is
// handed to no mole. Moles hand their labels back when they go down, so labels keep circulating;
// the activity ends once every question has been answered.
#pragma once

#include <string>
#include <vector>

#include "Actividad.h"
#include "Audio.h"
#include "CtrlImagen.h"
#include "RefControlador.h"
#include "SDLRaster.h"

class CCtrlCursorTopo;

// One question.
struct SOpcionTopos {
    std::string szPregunta;
    std::string szRespuesta;
    bool bIndAsignada = false;   // answered right
    bool bIndEnPantalla = false;  // its answer is on a mole now
};

class CCtrlTopos : public CCtrlActividad {
public:
    enum EEvento { EV_ETIQUETA = 1, EV_GOLPE = 2, EV_ESCONDIDO = 3, EV_PUEDO = 4 };

    int IndPreguntaMostrada;
    float Retardo;
    float Penalizacion;
    int iNumPreguntas;
    int iPreguntaAct;  // -1 before the first question
    std::vector<SOpcionTopos> LstPreguntas;
    CCtrlCursorTopo* pCursorTopo;  // checked still live before each use
    std::string Quedan;  // key "Quedan": shown after each question, its first "%i" the questions left
    CAudio SonidoAcierto;
    CAudio SonidoFallo;

    CCtrlTopos(const char* fichero, const char* seccion);
    ~CCtrlTopos() override;

    EControladorResult Init() override;
    EControladorResult Update() override;
    // Pieces' events: 1 give me a label (reply: the label text's address, or 0), 2 hit (param: the
    // label; 1 right, 0 wrong), 3 gone down (param: the label), 4 may I act (always 1). Codes 1 to
    // 3 count only from this activity's moles; anybody else gets 1.
    intptr_t Mensajes(int code, intptr_t param, CControlador* sender) override;

    // The hammer while it is still a live piece of this activity, else null.
    CCtrlCursorTopo* Martillo() const;
    CCajaTexto* CajaPregunta();
    // The log's line when the file leaves no question or no mole, or the chapter no box.
    void AvisarFaltasTopos(int topos);

    // The question and answer of a "Pregunta" key: false unless the question was read.
    static bool LeerPregunta(const char* valor, SOpcionTopos& pregunta);
    // The question as the box shows it: followed by the Quedan text, when there is one, with
    // its first "%i" replaced by the number of questions not yet answered (the shown one too).
    std::string TextoPregunta() const;

private:
    CRefControlador<CCajaTexto> RefCaja;

    void MostrarPregunta();
    intptr_t Etiqueta();
    intptr_t Golpe(const char* etiqueta);
    void Escondido(const char* etiqueta);
};

// The hammer: follows the mouse, strikes on a click for 0.2 s, and is shown only above its Tope.
class CCtrlCursorTopo : public CCtrlImagen {
public:
    bool IndVisible;
    int Estado;  // 0 aiming, 1 striking
    float Retardo;
    int Tope;
    CAudio SonidoGolpe;
    CControlador* pActividad;
    int IndGolpe;

    CCtrlCursorTopo(CIniFile* file, const char* section, CControlador* actividad);

    EControladorResult Init() override;
    EControladorResult Update() override;
    int Render(int render) override;

    void GetPos(int* x, int* y, int* golpe) const;

private:
    const CString CursorOculto;  // the one-blank cursor name, made once
};

class CCtrlImagenTopos : public CCtrlImagen {
public:
    enum EEstado { NUEVO = 0, ESCONDIDO = 1, SALIENDO = 2, FUERA = 3, METIENDO = 4, ERROR = 5, OK = 6 };

    float Retardo;
    int Estado;
    CControlador* pActividad;
    int EtiquetaX, EtiquetaY, EtiquetaAncho, EtiquetaAlto;
    std::string szEtiqueta;
    int TamanoEtiqueta;
    unsigned FontEtiqueta;
    int ColorEtiqueta[3];
    CAudio SonidoNace;
    CAudio SonidoMuere;
    CCtrlCursorTopo* pCursorTopo;  // asked of the activity before each use

    // Labels longer than this are cut when copied from the activity's reply.
    static const size_t MAX_ETIQUETA = 999;

    CCtrlImagenTopos(CIniFile* file, const char* section, CControlador* actividad, CCtrlCursorTopo* martillo);
    ~CCtrlImagenTopos() override;

    EControladorResult Init() override;
    int Release() override;
    EControladorResult Update() override;
    int Render(int render) override;

private:
    RASTER_SBlitTextData TextoEtiqueta;  // kept between frames: the label is copied only on change

    intptr_t Avisar(int code, intptr_t param);
    CCtrlCursorTopo* Martillo() const;
    void BorrarFuente();
    bool Terminada() const { return IndFinAnimacion || IndOculta; }
    void Escondido();
    void Fuera();
};
