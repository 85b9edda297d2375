// CCtrlImagen: construction, definition keys, fonts and life cycle.
#include "CtrlImagen.h"

#include <cctype>
#include <cstring>
#include <functional>

#include "CLstControladores.h"
#include "CtrlImagenDefs.h"
#include "IniFile.h"
#include "Log.h"
#include "MgrRecursos.h"
#include "PatternScan.h"
#include "Random.h"
#include "SDLRaster.h"
#include "System.h"

using namespace CtrlImagenDefs;

// Fields get their defaults first, then the definition section overrides them, then the resulting
// position is recorded as the initial one.
CCtrlImagen::CCtrlImagen(CIniFile* file, const char* section, int x, int y, int z)
    : CControlador(section, nullptr),
      BancoAct(-1),
      ImagenAct(-1),
      NumAnimaciones(0),
      IndAnimacion(0),
      AnimacionAct(-1),
      FrameAct(-1),
      IndOculta(false),
      ZText(-1),
      TextX(0),
      TextY(0),
      TextW(0),
      TextH(0),
      MinWidthText(-1),
      FontSize(0),
      AlignH(0),
      AlignV(0),
      ColorR(0),
      ColorG(0),
      ColorB(0),
      LightAffected("false"),
      Parallax(100),
      FontId(0),
      TiempoInicio(-1),
      IndLoop(false),
      Random(-1),
      Peso(-1),
      NumCiclos(0),
      XInicial(x),
      YInicial(y),
      ZInicial(z),
      fX((float)x),
      fY((float)y),
      Scale(100),
      Angle(0),
      DesplX(0),
      DesplY(0),
      IndFinAnimacion(true),
      IndFinCiclo(true),
      X(x),
      Y(y),
      Ancho(0),
      Alto(0) {
    // ZOrder is set before the definition is read because the "Z" and POS keys default to it.
    // Example: z = 300 stays 300 unless the section gives Z or POS.
    ZOrder = z;
    if (file && section) DefineFromIniFile(file, section);
    // Recorded after the definition, so the initial values are the file's position, not the
    // constructor arguments.
    XInicial = X;
    YInicial = Y;
    ZInicial = ZOrder;
}

CCtrlImagen::~CCtrlImagen() {
    // This calls this class's Release directly, so banks and fonts are freed even when the list
    // never released the controller. The list's variable under this controller's name is then
    // deleted.
    CCtrlImagen::Release();
    if (pLstControladores) pLstControladores->LstVariables.Delete(Nombre);
}

// ---------------------------------------------------------------------------------------------
// Definition

int CCtrlImagen::DefineFromIniFile(CIniFile* file, const char* section) {
    if (!file || !section) return 1;
    // Example: Main = "menu" in FileInfo and section "Boton1" give the Id "menu.Boton1".
    Id = file->GetString("FileInfo", "Main", "") + "." + section;
    FicheroDefinicion = file->NombreArchivo.str();
    const CString carpeta = CString(file->NombreArchivo).GetPath();

    // The default font comes first: a later "Font" key edits it, and each "Font(name)" key starts
    // as a copy of it.
    DefinirFuentePorDefecto(file, section, carpeta);
    const TIPOCARGA defCarga = CargaPorDefecto(file->GetString(section, "DefCarga", "NOLIBERABLE").c_str());

    // Keys are visited in file order with their own values: a key given twice is one key.
    if (const CIniFile::CSeccion* seccion = file->FindSection(section)) {
        for (int i = 0; i < seccion->Idents.Count; i++) {
            const char* key = seccion->Idents[i].Nombre.c_str();
            const char* valor = seccion->Idents[i].Valor.c_str();
            std::string nombre;
            if (StartsWithNoCase(key, "Banco")) {
                // "Banco" with no name in parentheses means bank "0". An empty value adds no bank.
                if (!NombreEntreParentesis(key, "Banco(", nombre)) nombre = "0";
                if (*valor) AddFile(ComposeFileName(carpeta, valor), nullptr, 0, nombre.c_str());
            } else if (StartsWithNoCase(key, "Anim") || StartsWithNoCase(key, "Img(")) {
                if (!NombreEntreParentesis(key, "Img(", nombre) && !NombreEntreParentesis(key, "Anim(", nombre))
                    nombre = "0";
                if (*valor) DefinirAnimacionDesdeClave(file, nombre.c_str(), valor, carpeta, defCarga);
            } else if (StartsWithNoCase(key, "Font")) {
                DefinirFuente(key, valor, carpeta);
            } else if (EqualsNoCase("ImagesLink", key)) {
                std::string link;
                if (TextoEntreComillas(valor, link)) LstImagesLink.Add(new CString(link));
            }
        }
    }

    // Position and appearance are read after the key loop. They do not depend on bank or animation
    // keys.
    LeerPosicionYAspecto(file, section);
    return 1;
}

void CCtrlImagen::DefinirFuentePorDefecto(CIniFile* file, const char* section, const CString& carpeta) {
    SElemFont* font = new SElemFont();
    font->Nombre = "default";
    std::vector<SScanField> pos =
        ScanPattern(file->GetString(section, "PosText"), " ( %i , %i , %i , %i , %[^,) ] , %[^) ] )");
    LeerCajaDeTexto(pos, *font);
    font->Size = file->ReadInteger(section, "FontSize", 18);
    std::vector<SScanField> color = ScanPattern(file->GetString(section, "ColorText"), " ( %i , %i , %i ) ");
    font->R = ScanNumber(color, 0, 112);
    font->G = ScanNumber(color, 1, 74);
    font->B = ScanNumber(color, 2, 8);
    // The built-in file sits under the definition's folder, and IndFicheroDado stays false. Init
    // then loads this font only if it has a text box.
    font->Fichero = ComposeFileName(carpeta, "/fonts/comic.ttf");
    LstFonts.Add(font);
}

void CCtrlImagen::DefinirFuente(const char* key, const char* valor, const CString& carpeta) {
    std::string nombre;
    if (!NombreEntreParentesis(key, "Font(", nombre)) nombre = "default";
    SElemFont* font = nullptr;
    SElemFont* nueva = nullptr;
    // "Font" or "Font(default)" edits the existing default font in place. If no default is in the
    // list, the key does nothing.
    if (EqualsNoCase(nombre, "default")) {
        for (int i = 0; i < LstFonts.Count && !font; i++)
            if (EqualsNoCase("default", LstFonts[i].Nombre)) font = &LstFonts[i];
        if (!font) return;
    } else {
        if (!*valor) return;  // a font key without a value defines nothing
        const SElemFont* base = nullptr;
        for (int i = 0; i < LstFonts.Count && !base; i++)
            if (EqualsNoCase("default", LstFonts[i].Nombre)) base = &LstFonts[i];
        // The copy inherits the default's file, size, colour and text box. Its FontId is reset to
        // 0 so Init loads a separate raster font for it instead of sharing a handle.
        nueva = base ? new SElemFont(*base) : new SElemFont();
        nueva->Nombre = nombre;
        nueva->FontId = 0;
        font = nueva;
    }
    // Tokens are applied in order, so a later token overrides an earlier one. Unknown tokens are
    // ignored.
    RecorrerTokens(valor, [&](const std::string& token, const std::string& args) {
        if (EsToken(token, "f", "file")) {
            font->Fichero = ComposeFileName(carpeta, args);
            font->IndFicheroDado = true;
        } else if (EsToken(token, "s", "Size")) {
            font->Size = ScanNumber(ScanPattern(args, " %i "), 0, font->Size);
        } else if (EsToken(token, "C", "Color")) {
            std::vector<SScanField> c = ScanPattern(args, " %i , %i , %i ");
            font->R = ScanNumber(c, 0, font->R);
            font->G = ScanNumber(c, 1, font->G);
            font->B = ScanNumber(c, 2, font->B);
        } else if (EsToken(token, "PT", "PosText")) {
            LeerCajaDeTexto(ScanPattern(args, " %i , %i , %i , %i , %[^,) ] , %[^) ] "), *font);
        }
    });
    // Only a named font is added here. The default was already in the list and was edited in
    // place.
    if (nueva) LstFonts.Add(nueva);
}

void CCtrlImagen::DefinirAnimacionDesdeClave(CIniFile* file, const char* nombre, const char* valor,
                                             const CString& carpeta, TIPOCARGA defCarga) {
    SListasAnim listas;
    // "NULL" defines a hidden animation with no frames, whose bank has the animation's own name.
    if (EqualsNoCase("NULL", valor)) {
        DefineAnimacion(nombre, listas, 100, 0, 0, -1, true, true, nombre, -1, defCarga);
        return;
    }
    // Defaults: 100 ms per frame, looping on, random and weight -1, no offset, the bank named as
    // the animation.
    int tiempo = 100, random = -1, peso = -1, desplX = 0, desplY = 0;
    bool loop = true;
    std::string banco = nombre;
    TIPOCARGA carga = defCarga;
    int numIncX = 0, numIncY = 0;

    RecorrerTokens(valor, [&](const std::string& token, const std::string& args) {
        if (EsToken(token, "t", "time")) {
            tiempo = ScanNumber(ScanPattern(args, " %i "), 0, tiempo);
        } else if (EsToken(token, "l", "loop")) {
            std::vector<SScanField> f = ScanPattern(args, " %i ");
            if (!f.empty()) loop = f[0].Value != 0;
        } else if (EsToken(token, "r", "random")) {
            random = ScanNumber(ScanPattern(args, " %i "), 0, random);
        } else if (EsToken(token, "p", "peso")) {
            peso = ScanNumber(ScanPattern(args, " %i "), 0, peso);
        } else if (EsToken(token, "C", "Carga")) {
            carga = CargaDeAnimacion(ScanText(ScanPattern(args, " %s "), 0, "NoLiberable").c_str());
        } else if (EsToken(token, "Inc")) {
            std::vector<SScanField> f = ScanPattern(args, " %i, %i ");
            // Filling starts at numIncX and numIncY, which are set only by the IncX and IncY
            // tokens. If those come earlier, "Inc" fills only the entries after their lists; if
            // "Inc" comes first, their lists later overwrite it from the start.
            if (f.size() > 0)
                for (int j = numIncX; j < MAXNUMELEMENTOSANIM; j++) listas.IncX[j] = f[0].Value;
            if (f.size() > 1)
                for (int j = numIncY; j < MAXNUMELEMENTOSANIM; j++) listas.IncY[j] = f[1].Value;
        } else if (EsToken(token, "b", "banco")) {
            banco = ScanText(ScanPattern(args, " %s "), 0, banco.c_str());
        } else if (EsToken(token, "Despl")) {
            std::vector<SScanField> f = ScanPattern(args, " %i , %i ");
            desplX = ScanNumber(f, 0, desplX);
            desplY = ScanNumber(f, 1, desplY);
        } else if (EsToken(token, "f", "file")) {
            // "file" puts the bank name back to the animation's name before adding the file, so an
            // earlier "banco" token no longer applies to this animation.
            banco = nombre;
            AddFile(ComposeFileName(carpeta, args), nullptr, 0, banco.c_str());
        } else if (EsToken(token, "infile")) {
            std::vector<SScanField> f = ScanPattern(args, "%[^,] , %[^\n]");
            int size = 0;
            // If no arguments are given, the data is read from section IMAGES, key Image1. When
            // nothing is read, the bank gets a null pointer and size 0.
            char* data = file->ReadMem(ScanText(f, 0, "IMAGES").c_str(), ScanText(f, 1, "Image1").c_str(), size);
            AddFile("", data, data ? size : 0, banco.c_str());
        } else if (EsToken(token, "s", "sec")) {
            LeerListaDeNumeros(args, listas.Imagenes);
        } else if (EsToken(token, "IncX")) {
            LeerListaDeNumeros(args, listas.IncX, numIncX);
        } else if (EsToken(token, "IncY")) {
            LeerListaDeNumeros(args, listas.IncY, numIncY);
        }
    });
    DefineAnimacion(nombre, listas, tiempo, desplX, desplY, random, loop, false, banco.c_str(), peso, carga);
}

void CCtrlImagen::LeerPosicionYAspecto(CIniFile* file, const char* section) {
    // The X, Y and Z keys are read first, then POS overrides them. Example: X=10 and POS=(20,30,5)
    // give X=20, Y=30, ZOrder=5.
    X = file->ReadInteger(section, "X", X);
    Y = file->ReadInteger(section, "Y", Y);
    ZOrder = file->ReadInteger(section, "Z", ZOrder);
    const std::string posicion = file->GetString(section, "POS");
    LogNumberCutShort(FicheroDefinicion.c_str(), section, "POS", posicion);
    std::vector<SScanField> pos = ScanPattern(posicion, " ( %i , %i , %i ) ");
    X = ScanNumber(pos, 0, X);
    Y = ScanNumber(pos, 1, Y);
    ZOrder = ScanNumber(pos, 2, ZOrder);
    // The float position is synced only after the final integer values are known.
    fX = (float)X;
    fY = (float)Y;

    // Scale and Angle are read as integers, so a definition cannot give a fraction.
    Scale = (float)file->ReadInteger(section, "Scale", (int)Scale);
    Angle = (float)file->ReadInteger(section, "Angle", (int)Angle);

    // ImgAct wins over Img, and "default" is used when neither is given. Init, not this method,
    // shows the image.
    NombreImagen = file->GetString(section, "ImgAct", file->GetString(section, "Img", "default").c_str());
    // The size is 1 by 1 until an image is set.
    Ancho = 1;
    Alto = 1;

    Text = file->GetString(section, "Text", "");
    MinWidthText = file->ReadInteger(section, "MinWidthText", -1);
    ZText = file->ReadInteger(section, "ZText", -1);

    HookedTo = file->GetString(section, "HookedTo", HookedTo.c_str());
    LightAffected = file->GetString(section, "LightAffected", LightAffected);
    // Parallax falls back to 100, not to its current value.
    Parallax = file->ReadInteger(section, "Parallax", 100);
}

bool CCtrlImagen::DefineAnimacion(const char* nombre, const SListasAnim& listas, int tiempo, int desplX, int desplY,
                                  int random, bool loop, bool oculta, const char* banco, int peso, TIPOCARGA carga) {
    // Once MAXNUMANIMACIONES animations exist, further definitions are dropped and false is
    // returned.
    if ((int)Animaciones.size() >= MAXNUMANIMACIONES) return false;
    SAnimacion a;
    a.Nombre = nombre ? nombre : "";
    // Example: weight 2 and name "Idle-1" give "Idle". A name starting with '.' or '-' would give
    // an empty base, so the full name is kept.
    if (peso > 0) {
        // Variants such as Idle-1 and Idle-2 share the name Idle.
        std::string base = a.Nombre.substr(0, a.Nombre.find_first_of(".-"));
        if (!base.empty()) a.Nombre = base;
    }
    // Frames stop at the first -1, at MAX_FRAMES, or at the end of the list, whichever comes
    // first.
    for (size_t i = 0; i < listas.Imagenes.size() && (int)i < MAX_FRAMES && listas.Imagenes[i] != -1; i++) {
        SFrameAnim frame;
        frame.Imagen = listas.Imagenes[i];
        frame.IncX = listas.IncX[i];
        frame.IncY = listas.IncY[i];
        // TiempoFin is the frame's cumulative end time: with 100 ms per frame, three frames end at
        // 100, 200 and 300. Saturar bounds the product.
        frame.TiempoFin = Saturar((long long)tiempo * (long long)(i + 1));
        a.Frames.push_back(frame);
    }
    a.NumFrames = (int)a.Frames.size();
    a.IndLoop = loop;
    a.IndOculta = oculta;
    a.Random = random;
    a.Tiempo = tiempo;
    a.DesplX = desplX;
    a.DesplY = desplY;
    a.Peso = peso;
    a.Carga = carga;
    a.Banco = banco ? banco : "";
    // -1 marks the bank as not yet looked up for this animation.
    a.IndBanco = -1;
    Animaciones.push_back(std::move(a));
    NumAnimaciones = (int)Animaciones.size();
    return true;
}

bool CCtrlImagen::AddFile(const char* fichero, void* data, int size, const char* banco) {
    SElemBanco* bank = new SElemBanco();
    bank->Fichero = fichero ? fichero : "";
    bank->Nombre = banco ? banco : "";
    // A new bank starts LIBERABLE. Init then sets its loading mode from the animations that name
    // it.
    bank->Carga = LIBERABLE;
    bank->Datos = data;
    bank->Tamano = size;
    // strtol gives 0 for a name that does not start with digits, so "Banco(fondo)" is number 0,
    // the same as bank "0".
    bank->Numero = (int)strtol(bank->Nombre.c_str(), nullptr, 10);
    LstBancos.Add(bank);
    // A bank that an animation missed may be this one.
    for (SAnimacion& a : Animaciones)
        if (a.IndBanco < 0) a.IndBancoBuscado = false;
    return true;
}

SOrigenLog CCtrlImagen::OrigenEnLog() const {
    return SOrigenLog::Seccion(NombreDeRecursoEn(FicheroDefinicion.c_str()), Nombre.c_str());
}

// ---------------------------------------------------------------------------------------------
// Life cycle

EControladorResult CCtrlImagen::Init() {
    // Names are compared without regard to letter case. When several animations name the same
    // bank, the last one sets its mode.
    for (const SAnimacion& a : Animaciones)
        for (int b = 0; b < LstBancos.Count; b++)
            if (EqualsNoCase(a.Banco, LstBancos[b].Nombre)) LstBancos[b].Carga = a.Carga;

    CSDLRaster* raster = pSystem ? pSystem->pRaster : nullptr;
    for (int i = 0; i < LstFonts.Count; i++) {
        SElemFont& font = LstFonts[i];
        RASTER_SFontData data;
        data.Size = font.Size;
        data.FontName = font.Fichero;
        // A font already loaded (FontId not 0) or a missing raster is skipped, so calling Init
        // again does not load a font twice.
        if (!raster || font.FontId) continue;
        // The built-in default file matters only to a font with a text box.
        if (font.IndFicheroDado || font.W > 0)
            raster->CreateFontFromFile(font.Fichero, font.FontId, data, OrigenEnLog(),
                                       font.IndFicheroDado ? nullptr : "it is the default font of the text box "
                                                                       "(PosText), which shows no text without it");
        else
            raster->CreateFontFromFile(font.Fichero, font.FontId, data);
    }

    IndInicializado = true;  // so that SetImagen acts at once
    std::string pendiente = NombreImagen;
    NombreImagen.clear();
    SetImagen(pendiente.c_str(), false, true);
    FaseAleatoria();
    if (!Text.IsEmpty()) SetText(Text);
    return CControlador::Init();
}

// Controllers of the same definition start their random animations out of step.
void CCtrlImagen::FaseAleatoria() {
    // Only a looping random animation that is current and valid, with at least one frame, gets a
    // random phase.
    if (IndAnimacion != 1 || AnimacionAct < 0 || AnimacionAct >= (int)Animaciones.size()) return;
    const SAnimacion& a = Animaciones[AnimacionAct];
    if (Random < 0 || !IndLoop || a.NumFrames < 1) return;
    long long r = Random;
    // Example: Random r = 10 and a last TiempoFin t = 300 with h drawn from 0 to 2000.
    // TiempoInicio then lands anywhere from Ahora() - 299 up to Ahora() + 1000 + h.
    long long h = EngineRandom(0, Saturar(200 * r));
    long long t = a.Frames[a.NumFrames - 1].TiempoFin;
    TiempoInicio = Saturar(Ahora() + 100 * r + h - EngineRandom(0, Saturar(100 * r + h + t - 1)));
}

int CCtrlImagen::Release() {
    // Each bank is emptied and its absent mark cleared, so a later Init does not start with banks
    // marked absent.
    for (int b = 0; b < LstBancos.Count; b++) {
        VaciarBanco(LstBancos[b]);
        LstBancos[b].IndAusente = false;
    }
    CSDLRaster* raster = pSystem ? pSystem->pRaster : nullptr;
    for (int i = 0; i < LstFonts.Count; i++) {
        if (raster && LstFonts[i].FontId) raster->Delete_Font(LstFonts[i].FontId);
        LstFonts[i].FontId = 0;
    }
    // The font definitions are cleared along with their raster fonts, so a later Init has no fonts
    // to load.
    LstFonts.Clear();
    FontId = 0;
    return CControlador::Release();
}

// ---------------------------------------------------------------------------------------------
// Fonts and text

bool CCtrlImagen::SetFont(const CString& nombre) {
    SeleccionarFuente(nombre.c_str());
    return true;
}

// SetFont without making a CString of the name: SetImagen selects a font in every call.
void CCtrlImagen::SeleccionarFuente(const char* nombre) {
    // A non-empty name equal to the current font returns at once. An empty name always searches
    // the list.
    if (*nombre && !FontAct.IsEmpty() && FontAct == nombre) return;
    for (int i = 0; i < LstFonts.Count; i++) {
        const SElemFont& font = LstFonts[i];
        if (!(font.Nombre == nombre)) continue;
        FontAct = nombre;
        FontId = font.FontId;
        TextX = font.X;
        TextY = font.Y;
        TextW = font.W;
        TextH = font.H;
        FontSize = font.Size;
        FontFile = font.Fichero;
        AlignH = font.AlignH;
        AlignV = font.AlignV;
        ColorR = font.R;
        ColorG = font.G;
        ColorB = font.B;
        return;
    }
    // An unknown name falls back once to "default". If no default exists either, the current font
    // settings stay unchanged and the recursion stops.
    if (!EqualsNoCase("default", nombre)) SeleccionarFuente("default");
}

void CCtrlImagen::SetText(const char* text) {
    // A null text counts as "", and Text is assigned only when it actually changes.
    if (strcmp(Text.c_str(), text ? text : "") != 0) Text = text;
}

const char* CCtrlImagen::TextoDeComandoTexto(const char* comando) {
    // This is the length of the prefix without its terminating zero.
    const size_t largo = sizeof COMANDO_TEXTO - 1;
    if (!comando || strncmp(comando, COMANDO_TEXTO, largo) != 0) return nullptr;
    const char* texto = comando + largo;
    // The command is refused if the text after the prefix starts with a blank or '=', or contains
    // ']' or a newline anywhere.
    if (isspace((unsigned char)*texto) || *texto == '=' || strpbrk(texto, "]\n")) return nullptr;
    return texto;
}

bool CCtrlImagen::TieneTextoDeComando(const char* comando) const {
    const char* texto = TextoDeComandoTexto(comando);
    // True only for a valid text command whose text equals the current Text exactly.
    return texto && strcmp(texto, Text.c_str()) == 0;
}
