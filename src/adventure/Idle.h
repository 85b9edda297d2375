// An animated element that does not walk: a background layer, a prop, or a standing actor that
// talks in dialogues. Scripts show, hide, re-image and play it once; its visibility, image and
// mode live on in script variables, so an element made again later starts as it was left.
#pragma once

#include <string>

#include "CtrlImagen.h"

class CIniFile;

class CCtrlIdle : public CCtrlImagen {
public:
    enum EModo { MODO_REPEAT = 0, MODO_RANDOM = 1, MODO_SCRIPT = 2 };
    enum EEstado { NUEVO = 0, REPOSO = 1, UNA_VEZ = 2, TERMINADO = 3 };

    int Modo;
    int Estado;
    CString Actor;
    CString AnimHablar;   // talking animation; empty when not given
    CString AnimReposo;   // resting animation; empty when not given
    CControlador* pEspera;  // told with code 2 when a play-once has run through; not owned
    bool IndScroll;         // drawn relative to the scene world, moved by the scroll offset
    CString Visible;        // expression; "true" and "false" are taken as they stand

    CCtrlIdle(CIniFile* file, const char* section);
    ~CCtrlIdle() override;

    EControladorResult Init() override;
    int Release() override;
    EControladorResult Update() override;
    int Render(int render) override;
    intptr_t Mensajes(int code, intptr_t param, CControlador* sender) override;
    void Save(COutputIniFile& file) override;
    void Load(CIniFile& file) override;

    // The visibility expression's value; a literal "true" or "false" is never handed to the
    // evaluator, so a plain layer costs no evaluation per frame.
    bool EsVisible() const;

    // "Repeat" 0, "Random" 1, any other word 2 (ignoring case).
    static int ModoDePalabra(const char* palabra);

protected:
    intptr_t Comando(const char* texto, CControlador* sender);
    void Ajuste(const std::string& clave, const std::string& valor);
    intptr_t Esperar(CControlador* sender);
    void Hablar(bool empieza);
    void AvisarEspera();
    // The current image is an animation whose cycles can end: not hidden ("NULL"), and with frames
    // or a bank.
    bool Recorrible() const;
    // The element's script variable: its identifier followed by the suffix.
    std::string Variable(const char* sufijo) const;
};
