// CCtrlImagen: choosing the current image, animation timing and steps, linked controllers.
#include <climits>

#include "CLstControladores.h"
#include "CtrlImagen.h"
#include "CtrlImagenDefs.h"
#include "PatternScan.h"
#include "Random.h"
#include "SDLTimer.h"
#include "System.h"

using namespace CtrlImagenDefs;

int CCtrlImagen::BuscarAnimacion(const char* nombre) const {
    for (int i = 0; i < (int)Animaciones.size(); i++)
        if (EqualsNoCase(Animaciones[i].Nombre, nombre)) return i;
    return -1;
}

int CCtrlImagen::BuscarBanco(const char* nombre) const {
    for (int i = 0; i < LstBancos.Count; i++)
        if (LstBancos[i].Nombre == nombre) return i;
    return -1;
}

int CCtrlImagen::Ahora() const {
    if (!pSystem || !pSystem->pTimer) return 0;
    return Truncar((double)(pSystem->pTimer->GetTotalTime() * 1000));
}

// ---------------------------------------------------------------------------------------------
// Choosing the image

bool CCtrlImagen::SetImagen(const char* nombreArg, bool force, bool propagate) {
    // Our own copy: the caller may pass a name that this call replaces.
    const std::string nombre = nombreArg ? nombreArg : "";
    if (!IndInicializado) {
        NombreImagen = nombre;
        return true;
    }
    if (propagate) {
        PasarAEnlaces(nombre.c_str(), force);
        SeleccionarFuente(nombre.c_str());
    }
    if (!force && !NombreImagen.empty() && EqualsNoCase(NombreImagen, nombre.c_str())) return true;

    DesplX = 0;
    DesplY = 0;
    NombreImagen.clear();
    int anim = BuscarAnimacion(nombre.c_str());
    if (anim >= 0)
        MostrarAnimacion(anim, nombre.c_str());
    else
        MostrarImagenDeBanco(nombre.c_str());

    // The first frame is chosen and its step applied in this very frame. Only the image
    // controller's own step runs: a derived update (a moving image, a button) must not run twice.
    if (IndInicializado && pSystem) PasoImagen();
    TiempoInicio = -1;
    NumCiclos = 0;

    if (IndAnimacion == 0 && BancoAct == -1 && ImagenAct == -1 && !EqualsNoCase(nombre, "default"))
        return SetImagen("default", force, false);
    return true;
}

void CCtrlImagen::PasarAEnlaces(const char* nombre, bool force) {
    if (IndPropagando || LstImagesLink.Count == 0) return;
    // Our own copy of the name, which a link's SetImagen may replace.
    const std::string copia = nombre ? nombre : "";
    IndPropagando = true;
    RefrescarEnlaces();
    // By index, with no copy of the list (this runs in steady frames): a link's SetImagen may
    // refresh the list under us.
    for (size_t i = 0; i < Enlaces.Links.size(); i++)
        if (CCtrlImagen* link = Enlaces.Links[i]) link->SetImagen(copia.c_str(), force, true);
    IndPropagando = false;
}

void CCtrlImagen::MostrarAnimacion(int anim, const char* nombre) {
    if (Animaciones[anim].Peso > 0) {
        int elegida = SelectAnimacion(nombre);
        if (elegida >= 0 && elegida < (int)Animaciones.size()) anim = elegida;
    }
    const SAnimacion& a = Animaciones[anim];
    AnimacionAct = anim;
    IndAnimacion = 1;
    TiempoInicio = -1;
    IndLoop = a.IndLoop;
    IndOculta = a.IndOculta;
    Random = a.Random;
    Peso = a.Peso;
    FrameAct = -1;
    IndFinCiclo = false;
    IndFinAnimacion = false;
    NombreImagen = nombre;
    DesplX = a.DesplX;
    DesplY = a.DesplY;
}

// "bank + index", or "bank" for its first image.
void CCtrlImagen::MostrarImagenDeBanco(const char* nombre) {
    IndAnimacion = 0;
    IndOculta = false;
    IndFinCiclo = true;
    IndFinAnimacion = true;
    std::vector<SScanField> f = ScanPattern(nombre, " %[^+] + %i");
    std::string banco = ScanText(f, 0);
    while (!banco.empty() && IsSpace(banco.back())) banco.pop_back();
    int bank = f.empty() ? -1 : BuscarBanco(banco.c_str());
    if (bank >= 0) {
        BancoAct = bank;
        ImagenAct = ScanNumber(f, 1, 0);
        NombreImagen = nombre;
    } else {
        BancoAct = -1;
        ImagenAct = -1;
    }
}

int CCtrlImagen::SelectAnimacion(const char* nombre) {
    long long suma = 0;
    for (const SAnimacion& a : Animaciones)
        if (a.Peso > 0 && EqualsNoCase(a.Nombre, nombre)) suma += a.Peso;
    long long r = suma > 0 ? EngineRandom(0, Saturar(suma)) : 0;
    int elegida = -1;
    // r may equal the sum: the last variant wins one value more than its weight.
    for (int i = 0; i < (int)Animaciones.size() && r >= 0; i++) {
        const SAnimacion& a = Animaciones[i];
        if (a.Peso > 0 && EqualsNoCase(a.Nombre, nombre)) {
            elegida = i;
            r -= a.Peso;
        }
    }
    return elegida;
}

bool CCtrlImagen::Rewind() {
    if (NombreImagen.empty()) return true;
    std::string copia = NombreImagen;
    SetImagen("", false, true);
    SetImagen(copia.c_str(), false, true);
    return true;
}

bool CCtrlImagen::GetInc(const char* nombre, int& x, int& y) {
    x = 0;
    y = 0;
    int anim = BuscarAnimacion(nombre ? nombre : "");
    if (anim < 0) return true;
    long long sx = 0, sy = 0;
    for (const SFrameAnim& frame : Animaciones[anim].Frames) {
        sx += frame.IncX;
        sy += frame.IncY;
    }
    x = Saturar(sx);
    y = Saturar(sy);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Update

EControladorResult CCtrlImagen::Update() {
    if (IndOculta) return CTRL_CONTINUAR;
    PasoImagen();
    return CControlador::Update();
}

void CCtrlImagen::PasoImagen() {
    if (IndOculta) return;
    if (IndAnimacion == 1 && AnimacionAct >= 0 && AnimacionAct < (int)Animaciones.size()) PasoAnimacion();

    // Linked controllers move and sort with this one, at their own definitions' offsets.
    if (LstImagesLink.Count > 0) {
        RefrescarEnlaces();
        for (CCtrlImagen* link : Enlaces.Links) {
            if (!link) continue;
            link->X = Saturar((long long)X + link->XInicial);
            link->Y = Saturar((long long)Y + link->YInicial);
            link->ZOrder = Saturar((long long)ZOrder + link->ZInicial);
        }
    }
}

void CCtrlImagen::PasoAnimacion() {
    const int ahora = Ahora();
    if (TiempoInicio == -1 || (IndFinAnimacion && (Random >= 0 || Peso >= 0))) {
        if (IndFinAnimacion && Peso >= 0) {
            // A weighted animation picks a new variant at the end of each cycle.
            std::string nombre = Animaciones[AnimacionAct].Nombre;
            SetImagen(nombre.c_str(), true, true);
            if (IndAnimacion != 1 || AnimacionAct < 0 || AnimacionAct >= (int)Animaciones.size()) return;
        }
        long long inicio = ahora;
        if (Random >= 0) inicio += 100LL * Random + EngineRandom(0, Saturar(200LL * Random));
        TiempoInicio = Saturar(inicio);
    }
    int elapsed = Saturar((long long)ahora - TiempoInicio);
    if (elapsed < 0) elapsed = 0;

    SAnimacion& a = Animaciones[AnimacionAct];
    if (a.IndBanco < 0 && !a.IndBancoBuscado && !a.Banco.empty()) {
        a.IndBanco = BuscarBanco(a.Banco.c_str());
        a.IndBancoBuscado = true;
    }
    ActualizarBancos(a.IndBanco, false);
    if (a.NumFrames > 0)
        PasoFrames(a, elapsed);
    else
        PasoTira(a, elapsed);
}

void CCtrlImagen::PasoFrames(SAnimacion& a, int elapsed) {
    const int n = a.NumFrames;
    const int t = a.Frames[n - 1].TiempoFin;
    int ciclos = t > 0 ? elapsed / t : 1;
    if (ciclos > NumCiclos) IndFinCiclo = true;
    NumCiclos = ciclos;
    IndFinAnimacion = elapsed >= t;
    if (IndFinAnimacion && (!IndLoop || Random >= 0 || Peso >= 0)) {
        // Rests on its last frame until a restart.
        FrameAct = n - 1;
        BancoAct = a.IndBanco;
        ImagenAct = a.Frames[n - 1].Imagen;
        return;
    }
    if (IndLoop) elapsed = t > 0 ? elapsed % t : 0;
    int f = 0;
    for (int i = n - 1; i >= 0; i--)
        if (a.Frames[i].TiempoFin <= elapsed) {
            f = i + 1;
            break;
        }
    if (f > n - 1) f = n - 1;
    if (f != FrameAct) AplicarPasos(a, f);
    FrameAct = f;
    BancoAct = a.IndBanco;
    ImagenAct = a.Frames[f].Imagen;
}

// Adds the steps of the frames entered on the way to frame f. At natural size every frame passed
// counts; scaled, only the new frame's step, scaled.
void CCtrlImagen::AplicarPasos(const SAnimacion& a, int f) {
    const int n = a.NumFrames;
    if (Scale >= 99.9f && Scale <= 100.1f) {
        int k = FrameAct >= 0 && FrameAct < n ? FrameAct : -1;
        do {
            k = (k + 1) % n;
            X = Saturar((long long)X + a.Frames[k].IncX);
            Y = Saturar((long long)Y + a.Frames[k].IncY);
            fX += (float)a.Frames[k].IncX;
            fY += (float)a.Frames[k].IncY;
        } while (k != f);
        return;
    }
    double dx = a.Frames[f].IncX * (double)Scale * 0.01;
    double dy = a.Frames[f].IncY * (double)Scale * 0.01;
    X = Truncar(X + dx);
    Y = Truncar(Y + dy);
    fX += (float)dx;
    fY += (float)dy;
}

// No frame list: the bank's images in order, Tiempo ms each. A strip of no length (no images or
// no time) shows its first image and completes a cycle at every update.
void CCtrlImagen::PasoTira(SAnimacion& a, int elapsed) {
    if (!LstBancos.Is(a.IndBanco)) return;
    BancoAct = a.IndBanco;
    const int m = LstBancos[a.IndBanco].LstImagenes.Count;
    const long long d = (long long)m * a.Tiempo;
    int ciclos = d > 0 ? (int)(elapsed / d) : (NumCiclos < INT_MAX ? NumCiclos + 1 : NumCiclos);
    if (ciclos > NumCiclos) IndFinCiclo = true;
    NumCiclos = ciclos;
    IndFinAnimacion = elapsed > d;
    int imagen;
    if (IndFinAnimacion && !IndLoop) {
        imagen = m - 1;
    } else {
        long long e = elapsed;
        if (IndLoop) e = d > 0 ? e % d : 0;
        imagen = a.Tiempo > 0 ? (int)(e / a.Tiempo) : 0;
        if (imagen > m - 1) imagen = m - 1;  // the very end of a strip played once
    }
    FrameAct = imagen;
    ImagenAct = imagen;
}

// ---------------------------------------------------------------------------------------------
// Linked and hooked controllers

void CCtrlImagen::RefrescarEnlaces() {
    if (!pLstControladores) return;
    // A name can only come or go with a controller made or destroyed.
    if (Enlaces.NumCreados == CControlador::NumCreados && Enlaces.NumEnMemoria == CControlador::NumEnMemoria &&
        Enlaces.NumLinks == LstImagesLink.Count && Enlaces.HookedName == HookedTo)
        return;
    Enlaces.NumCreados = CControlador::NumCreados;
    Enlaces.NumEnMemoria = CControlador::NumEnMemoria;
    Enlaces.NumLinks = LstImagesLink.Count;
    Enlaces.Links.assign((size_t)LstImagesLink.Count, nullptr);
    for (int i = 0; i < LstImagesLink.Count; i++)
        Enlaces.Links[(size_t)i] = dynamic_cast<CCtrlImagen*>(pLstControladores->BuscarCtrl(LstImagesLink[i]));
    Enlaces.HookedName = HookedTo;
    Enlaces.Hooked =
        HookedTo.empty() ? nullptr : dynamic_cast<CCtrlImagen*>(pLstControladores->BuscarCtrl(HookedTo.c_str()));
}

CCtrlImagen* CCtrlImagen::Enganchado() {
    if (HookedTo.empty()) return nullptr;
    RefrescarEnlaces();
    return Enlaces.Hooked;
}
