// Choose the option ("TRO1", "TRO2"): a question in the chapter's text box and options, images
// that drift and bounce about the upper part of the screen or stand still; the player clicks the
// option that answers it. Options either carry their own questions (the option is the answer) or
// get the answers of the main section's questions dealt onto them as labels. The activity steps
// its questions only while the text box's owner name is its own, so a dialogue that borrows the
// box holds it up. Drifting options keep apart through the list's collision table.
#pragma once

#include <string>
#include <vector>

#include "Actividad.h"
#include "Audio.h"
#include "Colisiones.h"
#include "CtrlImagen.h"
#include "RefControlador.h"

class CCtrlImagenEscoger;

class CCtrlEscoger : public CCtrlActividad {
public:
    enum EEvento { EV_PULSADA = 0, EV_PUEDO = 1 };
    enum EEstado { INICIO = 0, PREGUNTAR = 1, ESPERA = 2, TRAS_FALLO = 3 };

    struct SOpciones {
        std::string Texto;  // an option question
        int Indice;         // the number of the option that answers it
    };
    struct SCtrlIndex {
        std::string Nombre;  // the option's section
        int Indice;
    };
    struct SPregunta {
        std::string Pregunta;
        std::vector<std::string> Respuestas;  // the right one first, then one or two wrong ones
    };

    std::vector<SOpciones> Opciones;     // option questions still to be asked
    std::vector<SOpciones> LstOpciones;  // every option question
    float Retardo;
    int OpcionActiva;      // index in Opciones of the question asked; -1 for none
    int PreguntaAnterior;  // index in LstPreguntas of the last question asked; -1 for none
    int OpcionCorrecta;    // the option holding the right answer; -1 for none
    int Estado;
    bool IndReaparece;
    bool IndRepitePreguntas;
    CAudio SonidoAcierto;
    CAudio SonidoFallo;
    int FontSize;
    std::vector<SCtrlIndex> LstCtrlOpciones;
    std::vector<SPregunta> LstPreguntas;

    CCtrlEscoger(const char* fichero, const char* seccion);
    ~CCtrlEscoger() override;

    EControladorResult Init() override;
    EControladorResult Update() override;
    // Options' events, only from this activity's own options: 1 "may I act" (1 while a question
    // waits), 0 "clicked" with the option's number (1 right, 0 wrong). 0 for anything else.
    intptr_t Mensajes(int code, intptr_t param, CControlador* sender) override;

    // The question box, in the question's font size and centred; each 1 always.
    int SetTextScumm(const char* texto, int r, int g, int b, float segundos);
    int SetColorScumm(int r, int g, int b);
    int SetParpadeoScumm(float segundos);

    // "CAJA TEXTO" when it is a text box, else null; and whether its owner name is this activity's.
    CCajaTexto* Caja();
    bool CajaPropia();

    // A main-section question: at least the question and two answers.
    static bool LeerPregunta(const char* valor, SPregunta& pregunta);

private:
    CRefControlador<CCajaTexto> RefCaja;

    void LeerPreguntas(const CIniFile& file);
    void CrearPiezas(CIniFile& file);
    void QuitarRepetidas();
    // The log's line when the file leaves no question or no option, or the chapter no box.
    void AvisarFaltasPreguntas(const CIniFile& file);
    EControladorResult Preguntar();
    void RepartirRespuestas(const SPregunta& pregunta);
    intptr_t Pulsada(int indice);
    void Fallo();
};

class CCtrlImagenEscoger : public CCtrlImagenMov {
public:
    enum EEstado { APARECE = 0, DERIVA = 1, CAE = 2, TUMBO = 3, QUIETA = 4 };

    CElementoColisiones Caja;
    int Estado;
    CControlador* pActividad;
    int Indice;
    bool IndMov;
    bool IndCae;
    bool IndReaparece;
    int NumReapariciones;
    float Retardo;
    CAudio SonidoSel;
    bool IndSonado;
    int HotLeft, HotTop, HotRight, HotBottom;  // relative to the option, inclusive
    bool IndHotArea;

    CCtrlImagenEscoger(CIniFile* file, const char* section, int z, bool reaparece, int reapariciones,
                       CControlador* actividad, int indice);
    ~CCtrlImagenEscoger() override;

    EControladorResult Init() override;
    int Release() override;
    EControladorResult Update() override;

    // Whether the point lies on the option: its hot area, else the inner 80 % of its image.
    bool Encima(int mx, int my) const;

private:
    CMgrColisiones* Tabla() const;
    void QuitarDeLaTabla();
    void SituarCaja();
    EControladorResult Aparecer();
    void Derivar();
    void Raton();
    void Pulsada();
};
