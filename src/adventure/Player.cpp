/*
 * Runs the player and the position keeper. An active player stores a saved-game picture, updates
 * as a character, then scrolls the camera after its feet, clamped to the world. An inactive player
 * skips updating and drawing, and its flag follows the list's NombrePlayer. The position keeper
 * reads its "Pos" spots, finds its character by name, and sends it with "GoTo" to a spot inside
 * the screen band when its X leaves that band.
 */
#include "Player.h"

#include <cstdio>
#include <vector>

#include "CLstControladores.h"
#include "CtrlImagenDefs.h"
#include "Expresion.h"
#include "IniFile.h"
#include "PatternScan.h"
#include "RefControlador.h"
#include "SDLRaster.h"
#include "System.h"

using namespace CtrlImagenDefs;

namespace {
const int ANCHO_PANTALLA = 800;
const int ALTO_PANTALLA = 600;
const int MARGEN_BANDA = 60;

// True while a controller named "FADE" exists.
bool HayFade(const CLstControladores* lst) { return lst && lst->BuscarCtrl("FADE"); }
}  // namespace

// ---------------------------------------------------------------------------------------------
// Player

CCtrlPlayer::CCtrlPlayer(CIniFile* file, const char* seccion) : CCtrlPersonaje(file, seccion), Active(true) {
    // Without a file the player stays active; otherwise the "Active" expression decides,
    // defaulting to "true".
    if (file && seccion) Active = CExpresion::Evaluate(file->GetString(seccion, "Active", "true").c_str()) != 0;
}

EControladorResult CCtrlPlayer::Init() {
    EControladorResult r = CCtrlPersonaje::Init();
    // An active player becomes the list's current player; an inactive one is taken out of actor
    // control.
    if (pLstControladores) {
        if (Active)
            pLstControladores->NombrePlayer = Nombre;
        else
            pLstControladores->EliminarActorDeControl(Nombre);
    }
    // Counting down from 2 puts the first picture on the second update.
    CuentaMiniatura = 2;
    IndMiniatura = false;
    return r;
}

EControladorResult CCtrlPlayer::Update() {
    if (!pLstControladores) return CTRL_CONTINUAR;
    // Checked before the inactive return, so a player named current again resumes and gets its
    // actor back.
    SeguirActivo(pLstControladores->NombrePlayer == Nombre);
    if (!Active) return CTRL_CONTINUAR;
    PasoMiniatura();
    EControladorResult r = CCtrlPersonaje::Update();
    Camara();
    return r;
}

void CCtrlPlayer::SeguirActivo(bool activo) {
    if (activo == Active) return;
    Active = activo;
    if (activo)
        pLstControladores->AddActor(Actor, Nombre);
    else
        pLstControladores->EliminarActorDeControl(Nombre);
}

// The picture is taken in the second update after the player started or was placed, and once
// more, as soon as no fade runs, when that first one was taken under a fade or could not be taken.
void CCtrlPlayer::PasoMiniatura() {
    bool llega = false;
    // The count goes 2→1 (no picture), 1→0 (picture taken), 0→-1. From then on the count stays
    // negative and only the retry branch can fire.
    if (CuentaMiniatura >= 0) llega = --CuentaMiniatura == 0;
    if (llega || (CuentaMiniatura < 0 && !IndMiniatura && !HayFade(pLstControladores))) {
        // A picture under a fade, or none at all, is taken again once the screen is clear.
        IndMiniatura = TomarMiniatura() && !HayFade(pLstControladores);
    }
}

bool CCtrlPlayer::TomarMiniatura() {
    CSDLRaster* raster = pSystem ? pSystem->pRaster : nullptr;
    if (!raster || raster->IndPausa) return false;  // a video owns the screen: later
    std::vector<unsigned char> imagen(TAMANO_MINIATURA, 0);
    raster->SaveScene(imagen.data(), TAMANO_MINIATURA, ANCHO_MINIATURA, ALTO_MINIATURA);
    // A zero-filled buffer fails here. Only a scene that begins with the "BM" bitmap signature is
    // stored.
    if (imagen[0] != 'B' || imagen[1] != 'M') return false;
    pLstControladores->MatchGuardado.WriteMem("IMAGES", "Image1", imagen.data(), TAMANO_MINIATURA);
    return true;
}

void CCtrlPlayer::Camara() {
    CLstControladores& lst = *pLstControladores;
    // Clamp right first, then left, so a world narrower than the screen ends at 0. Example:
    // fX=1000 gives 600, and with AnchoMundo=1200, 600+800 ≥ 1200 gives 400.
    long long sx = Truncar((double)fX - ANCHO_PANTALLA / 2);
    if (sx + ANCHO_PANTALLA >= lst.AnchoMundo) sx = (long long)lst.AnchoMundo - ANCHO_PANTALLA;
    if (sx <= 0) sx = 0;
    // 400 below the feet too, not half the screen's height.
    long long sy = Truncar((double)fY - ANCHO_PANTALLA / 2);
    if (sy + ALTO_PANTALLA >= lst.AltoMundo) sy = (long long)lst.AltoMundo - ALTO_PANTALLA;
    if (sy <= 0) sy = 0;
    // The 64-bit values are narrowed to int through Saturar.
    lst.ScrollX = Saturar(sx);
    lst.ScrollY = Saturar(sy);
}

// An inactive player draws nothing and reports 0.
int CCtrlPlayer::Render(int render) { return Active ? CCtrlPersonaje::Render(render) : 0; }

// ---------------------------------------------------------------------------------------------
// Position keeper

CCtrlPosPersonaje::CCtrlPosPersonaje(CIniFile* file, const char* seccion)
    : CControlador("GENERAL", nullptr), Posiciones(true) {
    if (!file || !seccion) return;
    Personaje = file->GetString(seccion, "Personaje", "");
    const CIniFile::CSeccion* s = file->FindSection(seccion);
    for (int i = 0; s && i < s->Idents.Count; i++) {
        // Only identifiers starting with "Pos", in any case, are read, such as "Pos1 = (500, 400,
        // 2)". Values without three integers are skipped.
        if (!StartsWithNoCase(s->Idents[i].Nombre, "Pos")) continue;
        std::vector<SScanField> f = ScanPattern(s->Idents[i].Valor.str(), "( %i , %i , %i )");
        if (f.size() < 3) continue;
        ElemTblPosiciones* p = new ElemTblPosiciones();
        p->x = f[0].Value;
        p->y = f[1].Value;
        p->Direccion = f[2].Value;
        Posiciones.Add(p);
    }
}

EControladorResult CCtrlPosPersonaje::Init() { return CControlador::Init(); }
int CCtrlPosPersonaje::Release() { return CControlador::Release(); }

CControlador* CCtrlPosPersonaje::BuscarPersonaje() {
    // The name is searched again only when the controller counters moved since the last search.
    if (NumCreados != CControlador::NumCreados || NumEnMemoria != CControlador::NumEnMemoria) {
        NumCreados = CControlador::NumCreados;
        NumEnMemoria = CControlador::NumEnMemoria;
        pPersonaje = pLstControladores->BuscarCtrl(Personaje);
    }
    // A rename or a removal without a new controller still counts.
    if (pPersonaje && !(pPersonaje->Nombre == Personaje && EstaEnLaLista(pLstControladores, pPersonaje)))
        pPersonaje = pLstControladores->BuscarCtrl(Personaje);
    return pPersonaje;
}

EControladorResult CCtrlPosPersonaje::Update() {
    if (!pLstControladores) return CTRL_CONTINUAR;
    CControlador* personaje = BuscarPersonaje();
    if (!personaje) return CTRL_CONTINUAR;
    // The X is taken through the character's own text command, so any controller that answers
    // "Get/CoorX" works.
    const long long x = personaje->Mensajes(MSG_COMANDO, TextoAParam("Get/CoorX"), nullptr);
    const long long scroll = pLstControladores->ScrollX;
    // Example: ScrollX=400 gives a band of 460..1140. A character at 1200 is outside it, and of
    // spots at 500 and 900 the later one in the list, 900, wins. The band test is inclusive here
    // but strict for spots.
    const long long izquierda = scroll + MARGEN_BANDA, derecha = scroll + ANCHO_PANTALLA - MARGEN_BANDA;
    if (x >= izquierda && x <= derecha) return CTRL_CONTINUAR;
    const ElemTblPosiciones* destino = nullptr;
    for (int i = 0; i < Posiciones.Count; i++)
        if (Posiciones[i].x > izquierda && Posiciones[i].x < derecha) destino = &Posiciones[i];
    if (!destino) return CTRL_CONTINUAR;
    char texto[64];
    // The text becomes, for example, "GoTo/900,400,2". The sender is null, so no arrival report
    // comes back.
    snprintf(texto, sizeof texto, "GoTo/%i,%i,%i", destino->x, destino->y, destino->Direccion);
    personaje->Mensajes(MSG_COMANDO, TextoAParam(texto), nullptr);
    return CTRL_CONTINUAR;
}
