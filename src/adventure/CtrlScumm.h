// The text box "CAJA TEXTO": subtitles and choices. Lines are plain text or catalogue codes
// between percent signs, resolved through the voice-line catalogue; a single coded line is spoken
// and its actor told to talk, its subtitle drawn here or revealed word by word in the actor's own
// text zone. A selectable box highlights the line under the mouse and reports the chosen one to
// the controller that waits on it. F1 to F5 switch the voice and subtitle languages.
#pragma once

#include <string>
#include <vector>

#include "CajaTexto.h"
#include "CtrlImagen.h"
#include "SDLRaster.h"

class CAudio;
class CIniFile;
class ElemLocucion;

// One shown line.
class CElemScumm {
public:
    CString Texto;   // what is drawn
    CString Fuente;  // the line as given: reported when chosen, resolved again on a language change
    int Rojo = -1;   // the catalogue colour; -1 in all three for none
    int Verde = -1;
    int Azul = -1;
};

class CCtrlScumm : public CCtrlImagen, public CCajaTexto {
public:
    static constexpr int MAX_LINEAS = 200;
    // The bubble text an actor reveals is cut here on purpose: the command that carries it holds
    // the revealed part and the whole text.
    static constexpr int MAX_BURBUJA = 990;
    static constexpr float TIEMPO_OCUPADA = 0.2f;  // the box counts as busy this long after SetText
    // A click is taken only this long after the box was given lines or last took a click: the
    // second click of a double click would otherwise take away the line that the first one
    // brought, whatever took the first (a hotspot, a character, an object or the box itself).
    // Counted on the clock, however slowly the frames come.
    static constexpr float TIEMPO_DOBLE_CLICK = 0.5f;
    static constexpr double PALABRAS_POR_SEGUNDO = 7.692307692307692;  // one more every 0.13 s

    struct SColor {
        int R = 255;
        int G = 255;
        int B = 255;
    };

    // What Save keeps and ReLoad restores.
    struct SCopia {
        int SizeFont = 0;
        CString NombreFont;
        CLst<CElemScumm> Lineas;
        int AltoLineas[MAX_LINEAS] = {};
        int OffsetY = 0;
        bool IndSeleccionable = false;
        bool IndRepiteSeleccion = true;
        int LineaSel = -1;
        SColor ColorNormal;
        SColor ColorSel;
        float TiempoParpadeo = 0;
        float TiempoEspera = 0;
        CControlador* pEspera = nullptr;
        int AlineacionH = BLITTEXT_ALING::CENTER;
        int AlineacionV = BLITTEXT_ALING::CENTER;
    };

    int IdiomaVoz = 0;
    int IdiomaTexto = 0;
    bool IndDrawText = true;
    int SizeFont = 15;
    CString NombreFont;
    CString NombreFontSel;
    int SizeFontDef = 15;
    CString NombreFontDef;
    unsigned FontNormal = 0;
    unsigned FontSel = 0;
    CLst<CElemScumm> Lineas;
    int AltoLineas[MAX_LINEAS] = {};
    int LineaSel = -1;
    bool IndSeleccionable = false;
    bool IndRepiteSeleccion = true;
    SColor ColorNormal;
    SColor ColorSel;
    float TiempoParpadeo = 0;
    // From the definition's ParpadeoFijo: a blinking line stays drawn, in the selection font and
    // colour, for its whole blink time instead of hiding in turns.
    bool IndParpadeoFijo = false;
    float TiempoEspera = 0;
    float TiempoDesdeCambio = TIEMPO_DOBLE_CLICK;  // since the box was given lines or took a click
    float TiempoRevelado = 0;
    int AreaX = 16, AreaY = 2, AreaW = 360, AreaH = 107;
    CControlador* pCtrlRemitenteFuncion = nullptr;  // the waiter; not owned, checked before use
    CString Actor;
    CString TextoBurbuja;
    CAudio* pAudio = nullptr;
    int AlineacionH = BLITTEXT_ALING::CENTER;
    int AlineacionV = BLITTEXT_ALING::CENTER;
    int AlineacionHDef = BLITTEXT_ALING::CENTER;
    int AlineacionVDef = BLITTEXT_ALING::CENTER;
    SCopia Copia;
    int OffsetY = 0;
    bool IndPausa = false;
    CString NombrePropietario;
    CString PropietarioGuardado;

    CCtrlScumm(CIniFile* file, const char* section);
    ~CCtrlScumm() override;

    EControladorResult Init() override;
    int Release() override;
    EControladorResult Update() override;
    int Render(int render) override;
    intptr_t Mensajes(int code, intptr_t param, CControlador* sender) override;
    using CCtrlImagen::Save;

    // CCajaTexto
    int SetText(const char* text, int r, int g, int b, float parpadeo, int alingH, int alingV) override;
    int SetText(CLst<CString>& lineas, int r, int g, int b, float parpadeo, int alingH, int alingV) override;
    int SetColorText(int r, int g, int b) override;
    int SetParpadeoText(int r, int g, int b, float segundos) override;
    int SetParpadeoText(float segundos) override;
    int SetAling(int alingH, int alingV) override;
    int SetSeleccionable(int r, int g, int b) override;
    bool SetIndRepiteSeleccion(bool repite) override;
    int SetFont(const char* nombre, int size) override;
    void Clear() override;
    bool Save() override;
    bool ReLoad() override;
    bool IsEmpty() const override;
    bool EsperaEleccion() const override;
    CString& Propietario() override { return NombrePropietario; }
    void OlvidarEspera(const CControlador* ctrl) override;

    // The controller that plays an actor (actor table, else the name itself), or null.
    CControlador* BuscarActor(const char* actor) const;
    // Blink duration in seconds of a blink of s seconds (0.4 s turns, ending shown).
    static float DuracionParpadeo(float segundos);
    // The bubble text cut after its first n words, separators before and after them kept.
    static size_t CorteDePalabras(const char* texto, int palabras);

private:
    // The reveal command last built: rebuilt only when another word shows.
    struct SRevelado {
        std::string Comando;
        size_t Corte = std::string::npos;
        int Generacion = -1;  // of the bubble text it was built from
    };

    SRevelado Revelado;
    int GeneracionTexto = 0;  // counts SetText calls, so a report sees a box set meanwhile
    // Actor controller of the word-by-word reveal, looked up again only when the actor or the set
    // of controllers changed.
    mutable CControlador* pActorCache = nullptr;
    mutable std::string ActorCache;
    mutable int CacheCreados = -1;
    mutable int CacheEnMemoria = -1;
    // Layout: the measured block height stays valid while lines, font and alignment do.
    bool IndMedido = false;
    int AltoBloque = 0;
    std::vector<RASTER_SBlitTextData> TextosRaster;  // one per line, text copied only on change
    RASTER_SBlitTextData Vineta;

    void LeerDefinicion(CIniFile* file, const char* section);
    CControlador* ActorConIdle(const char* actor) const;
    CControlador* ActorRevelado() const;
    intptr_t Avisar(CControlador* ctrl, const char* comando);
    void AvisarActor(const char* comando);
    void VaciarZonaActor();
    void PararVoz();
    void AnadirLinea(const CString& fuente, int numLineas);
    void Hablar(const ElemLocucion* voz, CControlador* actor, int idiomaVoz);
    bool Ocupa(CControlador* ctrl) const;
    void CrearFuentes();
    void BorrarFuentes();

    float RelojDelFotograma() const;
    void TeclasIdioma();
    void FinDeVoz();
    CControlador* Revelar();
    void Sobrevuelo();
    void Informar(CControlador* actor);
    void Elegir(int linea, CControlador* actor);

    void Medir(CSDLRaster* raster);
    void DibujarLineas(CSDLRaster* raster);
};
