// The image controller family: CCtrlImagen shows one current image (a still image of an image
// bank or an animation over a bank) plus one text in a second render pass; CCtrlImagenMov adds a
// float position moved by velocity and acceleration; CCtrlCursor is the mouse cursor.
#pragma once

#include <string>
#include <vector>

#include "Controlador.h"
#include "GeneralFuntions.h"
#include "Log.h"
#include "MgrRecursos.h"
#include "SDLRaster.h"

class CIniFile;

#define MAXNUMANIMACIONES 200
// Frame slots per animation; an animation uses at most MAXNUMELEMENTOSANIM - 2 of them.
#define MAXNUMELEMENTOSANIM 255

class CCtrlImagen : public CControlador {
public:
    // How long a bank's surfaces are kept.
    enum TIPOCARGA {
        NOLIBERABLE = 0,  // from its first showing until Release
        LIBERABLE = 1,    // only while it is the bank of the shown image
        PRECARGA = 2,     // loaded ahead, at the first bank pass
    };

    static const int MAX_FRAMES = MAXNUMELEMENTOSANIM - 2;
    static const int MAX_LISTA = MAXNUMELEMENTOSANIM - 1;  // numbers one list of a definition holds

    // One image of a bank: a piece of a strip surface.
    struct SElemLstImagenes {
        unsigned Superficie = 0;      // 0 while only measured
        bool IndPropietaria = false;  // the first piece of a file owns its surface
        int Ancho = 0;
        int Alto = 0;
        int OffsetX = 0;
    };

    struct SElemBanco {
        CString Fichero;  // file spec "pattern[,pieces][;first-last]"; empty for embedded data
        CString Nombre;
        TIPOCARGA Carga = LIBERABLE;
        void* Datos = nullptr;  // embedded image (malloc, owned)
        int Tamano = 0;
        int Numero = 0;  // the name read as a decimal number
        CLst<SElemLstImagenes> LstImagenes;
        // Its images were looked for and none was found: not looked for again until the bank is
        // emptied as a freeable bank, the controller is released, or the language folders or the
        // paks change (EstadoAusente).
        bool IndAusente = false;
        SEstadoRecursos EstadoAusente;

        SElemBanco() = default;
        ~SElemBanco() { free(Datos); }
        SElemBanco(const SElemBanco&) = delete;
        SElemBanco& operator=(const SElemBanco&) = delete;
    };

    // A named font with its text box; "default" always exists once a definition was read.
    struct SElemFont {
        CString Nombre;
        int X = 0;
        int Y = 0;
        int W = -1;
        int H = -1;
        int AlignH = 3;  // BLITTEXT_ALING
        int AlignV = 3;
        int Size = 18;
        CString Fichero;
        int R = 112;
        int G = 74;
        int B = 8;
        unsigned FontId = 0;
        bool IndFicheroDado = false;  // the file comes from a key, not the built-in default
    };

    struct SFrameAnim {
        int IncX = 0;
        int IncY = 0;
        int Imagen = 0;
        int TiempoFin = 0;  // ms from the start of the cycle at which the frame ends
    };

    struct SAnimacion {
        std::string Nombre;
        int NumFrames = 0;  // 0: the bank's images in order (strip mode)
        bool IndLoop = true;
        bool IndOculta = false;
        int Random = -1;
        int Tiempo = 100;
        std::string Banco;
        int IndBanco = -1;
        TIPOCARGA Carga = NOLIBERABLE;
        int DesplX = 0;
        int DesplY = 0;
        std::vector<SFrameAnim> Frames;  // NumFrames entries
        int Peso = -1;
        bool IndBancoBuscado = false;  // IndBanco was looked up (found or not)
    };

    // What an animation definition lists, as DefineAnimacion receives it.
    struct SListasAnim {
        std::vector<int> Imagenes;  // a -1 ends the frames; at most MAX_LISTA numbers
        int IncX[MAXNUMELEMENTOSANIM] = {};
        int IncY[MAXNUMELEMENTOSANIM] = {};
    };

    CLst<SElemBanco> LstBancos;
    int BancoAct;
    int ImagenAct;
    int NumAnimaciones;
    // Define animations with DefineAnimacion, which keeps NumAnimaciones equal to the size.
    std::vector<SAnimacion> Animaciones;  // at most MAXNUMANIMACIONES
    int IndAnimacion;
    int AnimacionAct;
    int FrameAct;
    CLst<CString> LstImagesLink;
    bool IndOculta;
    int ZText;
    int TextX, TextY, TextW, TextH;
    int MinWidthText;
    int FontSize;
    int AlignH, AlignV;
    CString FontFile;
    int ColorR, ColorG, ColorB;
    CString Text;
    std::string HookedTo;  // empty: follows nobody
    CString LightAffected;
    int Parallax;
    unsigned FontId;
    CLst<SElemFont> LstFonts;
    CString FontAct;
    std::string NombreImagen;  // empty: none; before Init the name Init shows
    std::string Id;            // FileInfo/Main, ".", section name
    std::string FicheroDefinicion;  // the definition file it was defined from, for the log
    // "file, section [name]": where a log line says this controller's request came from.
    SOrigenLog OrigenEnLog() const;
    int TiempoInicio;
    bool IndLoop;
    int Random;
    int Peso;
    int NumCiclos;
    int XInicial, YInicial, ZInicial;
    float fX, fY;
    float Scale;
    float Angle;
    int DesplX, DesplY;
    bool IndFinAnimacion;
    bool IndFinCiclo;
    int X, Y;
    int Ancho, Alto;

    // Reads the section when both the file and the section are given.
    CCtrlImagen(CIniFile* file, const char* section, int x, int y, int z);
    ~CCtrlImagen() override;

    EControladorResult Init() override;
    int Release() override;
    EControladorResult Update() override;
    int PreRender() override;
    int Render(int render) override;
    int NumRenders() override;

    int DefineFromIniFile(CIniFile* file, const char* section);
    // False when the controller already holds MAXNUMANIMACIONES animations.
    bool DefineAnimacion(const char* nombre, const SListasAnim& listas, int tiempo, int desplX, int desplY,
                         int random, bool loop, bool oculta, const char* banco, int peso, TIPOCARGA carga);
    // Takes ownership of data (malloc'ed) when given.
    bool AddFile(const char* fichero, void* data, int size, const char* banco);

    // Chooses the current image: an animation, else "bank + index", else "default".
    bool SetImagen(const char* nombre, bool force, bool propagate);
    bool SetFont(const CString& nombre);
    // Copies the text only when it differs from the one held.
    void SetText(const char* text);
    // What a text box sends the actor of its line in every frame while the line shows: this and the
    // text to show (CCtrlScumm::Revelar).
    static constexpr char COMANDO_TEXTO[] = "Set/Text=";
    // The text of such a command, or null for any other command and for one whose text the general
    // reading of commands would change (blanks or "=" before it, a "]" or a line break in it).
    static const char* TextoDeComandoTexto(const char* comando);
    // Whether the command is such a one with the text this image holds: taking it changes nothing.
    bool TieneTextoDeComando(const char* comando) const;
    // Starts the current image again from its first frame.
    bool Rewind();
    // Total steps of the first animation of that name.
    bool GetInc(const char* nombre, int& x, int& y);
    int SelectAnimacion(const char* nombre);
    void ActualizarBancos(int actual, bool cargar);
    void CargarBanco(int actual);

    // Index of the first animation / bank of that name, ignoring case; -1 when none.
    int BuscarAnimacion(const char* nombre) const;
    int BuscarBanco(const char* nombre) const;

    // File name of number k of a bank pattern: integer conversions (%d %i %u %o %x %X with an
    // optional zero flag and width) take k, then a; "%%" is a percent sign. Any other "%" makes
    // the pattern unusable (false). numerado tells whether the pattern holds a conversion.
    static bool NombreFicheroBanco(const char* patron, int k, int a, std::string& nombre, bool& numerado);

protected:
    // The image controller's own frame step (animation and links), whatever the derived class.
    void PasoImagen();
    // SetImagen's first step on its own: the controllers named in ImagesLink receive
    // SetImagen (nombre, force, true).
    void PasarAEnlaces(const char* nombre, bool force);
    // Milliseconds of game time, truncated.
    int Ahora() const;

private:
    struct SEnlaces {
        std::vector<CCtrlImagen*> Links;  // one per LstImagesLink entry, null when missing
        CCtrlImagen* Hooked = nullptr;
        std::string HookedName;
        int NumCreados = -1;
        int NumEnMemoria = -1;
        int NumLinks = -1;
    };

    void SeleccionarFuente(const char* nombre);
    void DefinirFuentePorDefecto(CIniFile* file, const char* section, const CString& carpeta);
    void DefinirFuente(const char* key, const char* valor, const CString& carpeta);
    void DefinirAnimacionDesdeClave(CIniFile* file, const char* nombre, const char* valor, const CString& carpeta,
                                    TIPOCARGA defCarga);
    void LeerPosicionYAspecto(CIniFile* file, const char* section);

    void MostrarAnimacion(int anim, const char* nombre);
    void MostrarImagenDeBanco(const char* nombre);
    void PasoAnimacion();
    void PasoFrames(SAnimacion& a, int elapsed);
    void PasoTira(SAnimacion& a, int elapsed);
    void AplicarPasos(const SAnimacion& a, int f);
    void FaseAleatoria();

    void VaciarBanco(SElemBanco& bank);
    // Whether the bank is to be filled now: not known to be missing under the current resources.
    bool PorLlenar(const SElemBanco& bank) const;
    void MarcarAusencia(SElemBanco& bank);
    void LlenarBanco(SElemBanco& bank, bool cargar);
    bool AnadirFichero(SElemBanco& bank, const std::string& name, bool cargar, int piezas, bool& medido,
                       int& anchoMedido, int& altoMedido);
    void Trocear(SElemBanco& bank, unsigned surface, int w, int h, int piezas);

    void RenderImagen();
    void RenderTexto();
    float Luz();

    // Controllers named by LstImagesLink and HookedTo, looked up again only when controllers
    // were made or destroyed since.
    void RefrescarEnlaces();
    CCtrlImagen* Enganchado();

    SEnlaces Enlaces;
    bool IndPropagando = false;  // stops SetImagen going round a cycle of links
    RASTER_SBlitTextData TextoRaster;  // kept between frames: the text is copied only when it changes
};

// An image with a float position, velocity (pixels per second) and acceleration (pixels per
// second squared), integrated every update.
class CCtrlImagenMov : public CCtrlImagen {
public:
    float PosX, PosY;
    float VelX, VelY;
    float AcelX, AcelY;

    CCtrlImagenMov(CIniFile* file, const char* section, int x, int y, int z);

    EControladorResult Update() override;
};

// The mouse cursor: shows for one update the image a controller asked for through SetCursor,
// otherwise "HandPoint".
class CCtrlCursor : public CCtrlImagen {
public:
    // A std::string: a request and the reset after it, in every frame, reuse its buffer.
    std::string ImagenPedida;

    CCtrlCursor(CIniFile* file, const char* section);

    EControladorResult Update() override;
    bool PedirCursor(const char* nombre) override;

private:
    std::string UltimaPedida;    // the request last shown
    std::string UltimaResuelta;  // the image name it led to
};
