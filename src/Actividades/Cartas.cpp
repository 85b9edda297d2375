/*
 * Card activity: sixteen cards are dealt at random, face down, onto four rows of four places, and
 * row 0, the hand, is turned face up. A random unanswered question owns four cards (4q to 4q + 3).
 * Clicking a hand card while the activity is idle sends it through rows 1, 2 and 3, and each row
 * may push one of its cards on to the next. Row indices wrap, so a pushed card can end up in the
 * hand. When all four hand places hold the current question's cards, the question is answered.
 * After a pause the next question is chosen, and the activity ends when none is left.
 */
#include "Cartas.h"

#include <SDL/SDL.h>

#include <cstdio>

#include "CajaTexto.h"
#include "PatternScan.h"
#include "System.h"

namespace {

// Places of the table: the hand (bottom), the right column, the top row, the left column.
const int PLAZAS[NUM_FILAS_CARTAS][NUM_PLAZAS_FILA][3] = {
    {{169, 320, 5}, {278, 320, 5}, {387, 320, 5}, {496, 320, 5}},
    {{672, 296, 14}, {672, 214, 13}, {672, 132, 12}, {672, 50, 11}},
    {{169, 15, 10}, {278, 15, 10}, {387, 15, 10}, {496, 15, 10}},
    {{12, 50, 11}, {12, 132, 12}, {12, 214, 13}, {12, 296, 14}},
};

const float PASO_TRANSITO = 0.2f;   // one row per step
const float PAUSA_ACIERTO = 2.0f;   // before the next question
const int CENTRO = 3;               // BLITTEXT_ALING CENTER

}  // namespace

CCtrlCartas::CCtrlCartas(const char* fichero, const char* seccion)
    : CCtrlActividad(fichero, seccion),
      FontSize(16),
      Estado(REPOSO),
      FilaTransito(0),
      Retardo(0),
      pCartaTransito(nullptr),
      NumPreguntas(0),
      PreguntaAct(-1),
      Mazos{} {
    // Each place takes x, y and a depth offset from the table; cards are added by Repartir.
    for (int f = 0; f < NUM_FILAS_CARTAS; f++)
        for (int p = 0; p < NUM_PLAZAS_FILA; p++)
            Mazos[f][p] = {PLAZAS[f][p][0], PLAZAS[f][p][1], PLAZAS[f][p][2], nullptr};
}

CCtrlCartas::~CCtrlCartas() {
    CCtrlImagen::Release();
    LstPreguntas.Clear();
}

// Questions are read before NumPreguntas is taken from the list, and cards are dealt before the
// hand is turned face up.
EControladorResult CCtrlCartas::Init() {
    CIniFile file;
    AbrirDefinicion(file);
    LeerPreguntas(file);
    FontSize = file.ReadInteger(Nombre, "FontSize", 16);
    NumPreguntas = LstPreguntas.Count;
    Repartir(file);
    if (NumPreguntas == 0)
        AvisarFaltas({"no question (no key Pregunta(0) to Pregunta(3) with a text)"},
                     "it ends at once with nothing to play");
    for (int p = 0; p < NUM_PLAZAS_FILA; p++)
        if (CCtrlImagenCartas* carta = CartaEn(0, p)) carta->SetIndBocaArriba(true);
    // -1 means no question is chosen; PasoReposo draws one on its next step.
    PreguntaAct = -1;
    CargarSonido(SonidoAcierto, file, {"AudioAcierto"}, "/actividades/fx/acierto.ogg");
    CargarSonido(SonidoSacando, file, {"AudioSacando"}, "/actividades/fx/Boing.ogg");
    AvisarClavesAjenas(file, Nombre, {"FontSize", "Pregunta*", "AudioAcierto", "AudioSacando"});
    return CCtrlImagen::Init();
}

// "Pregunta(q)" with q from 0 to 3 and a text: question q owns cards 4q to 4q + 3. The name is
// read as scanf reads it, so the number's prefix is matched as written.
void CCtrlCartas::LeerPreguntas(const CIniFile& file) {
    LeerClavesNombradas(file, Nombre, "Pregunta", [this](const char* nombre, const char* valor) {
        // "Pregunta(2)" gives q = 2 and cards 8 to 11. An empty text or a number out of range is
        // skipped.
        std::vector<SScanField> f = ScanPattern(nombre, "Pregunta(%i");
        int q = f.empty() ? -1 : f[0].Value;
        if (!valor[0] || q < 0 || q >= NUM_FILAS_CARTAS) return;
        SPreguntaCartas* pregunta = new SPreguntaCartas;
        pregunta->Texto = valor;
        pregunta->PrimeraCarta = 4 * q;
        pregunta->UltimaCarta = 4 * q + 3;
        LstPreguntas.Add(pregunta);
    });
}

// Every card once, at random, face down; a card the list refuses leaves its place empty.
void CCtrlCartas::Repartir(CIniFile& file) {
    bool repartida[NUM_CARTAS] = {};
    bool sinImagen[NUM_CARTAS] = {};
    for (int f = 0; f < NUM_FILAS_CARTAS; f++) {
        for (int p = 0; p < NUM_PLAZAS_FILA; p++) {
            // A random start, then moving forward to the next card not yet dealt; if card 5 is
            // taken and card 6 is free, card 6 is dealt.
            int k = EngineRandom(0, NUM_CARTAS - 1);
            while (repartida[k]) k = (k + 1) % NUM_CARTAS;
            repartida[k] = true;
            char seccion[16];
            // Two digits, so k = 3 names section CARTA_03.
            snprintf(seccion, sizeof seccion, "CARTA_%02i", k);
            SPlazaCarta& plaza = Mazos[f][p];
            auto* carta = new CCtrlImagenCartas(&file, seccion, this, plaza.X, plaza.Y, plaza.Z + ZOrder, k);
            // A card with no image bank is noted for the warning below.
            sinImagen[k] = carta->LstBancos.Count == 0;
            AvisarClavesAjenas(file, seccion, {});
            // A refused card leaves a null place, which CartaEn reports as empty.
            plaza.pCarta = InsertarPieza(carta) ? carta : nullptr;
        }
    }
    std::string lista;
    for (int k = 0; k < NUM_CARTAS; k++)
        if (sinImagen[k])
            lista += (lista.empty() ? "CARTA_" : ", CARTA_") + std::string(k < 10 ? "0" : "") + std::to_string(k);
    if (!lista.empty())
        AvisarFaltas({"cards without a picture (" + lista + "; a card is a section CARTA_00 to CARTA_15 with the "
                      "pictures default and BocaAbajo)"},
                     "those cannot be seen or clicked");
}

// Idle means nothing travels, the state is rest, and the pause is over.
bool CCtrlCartas::Ocioso() const { return !pCartaTransito && Estado == REPOSO && Retardo <= 0; }

// Liveness is cached per place. PiezaViva and the cast are repeated only when the place's card or
// the generation changes, so repeated calls within one generation cost a comparison.
CCtrlImagenCartas* CCtrlCartas::CartaEn(int fila, int plaza, const SGeneracion& ahora) const {
    CCtrlImagenCartas* carta = Mazos[fila][plaza].pCarta;
    SCartaVerificada& v = Verificadas[fila][plaza];
    if (v.Carta != carta || !(v.Generacion == ahora)) {
        v.Carta = carta;
        v.Generacion = ahora;
        v.Viva = PiezaViva(carta) && dynamic_cast<CCtrlImagenCartas*>(static_cast<CControlador*>(carta));
    }
    return v.Viva ? carta : nullptr;
}

intptr_t CCtrlCartas::Mensajes(int code, intptr_t, CControlador* sender) {
    // Hover and click are ignored while a card travels or a pause runs, and from pieces that are
    // not this activity's own.
    if (!Ocioso() || !EsPiezaPropia(sender)) return 0;
    if (code == EV_ENCIMA) {
        SolicitarCursor(*this, "SentenceClick");
    } else if (code == EV_PULSADA) {
        // Only a live hand card that is the sender can start a trip. It leaves its hand place
        // empty, turns face down and heads for row 1.
        for (int p = 0; p < NUM_PLAZAS_FILA; p++) {
            CCtrlImagenCartas* carta = CartaEn(0, p);
            if (!carta || carta != sender) continue;
            Mazos[0][p].pCarta = nullptr;
            pCartaTransito = carta;
            carta->SetIndBocaArriba(false);
            FilaTransito = 1;
            Estado = EN_TRANSITO;
            break;
        }
    }
    return 0;
}

int CCtrlCartas::SetTextScumm(const char* texto, int r, int g, int b, float segundos) {
    // Without a text box nothing is shown; the reply is 1 either way.
    if (CCajaTexto* caja = CajaTexto()) {
        caja->SetFont(nullptr, FontSize);
        caja->SetText(texto, r, g, b, segundos, CENTRO, CENTRO);
    }
    return 1;
}

int CCtrlCartas::SetColorScumm(int r, int g, int b) {
    if (CCajaTexto* caja = CajaTexto()) caja->SetColorText(r, g, b);
    return 1;
}

EControladorResult CCtrlCartas::Update() {
    if (PasoComun()) return CTRL_ELIMINARME;
    // The pause holds back both a travel step and the answer check.
    if (EnPausa(Retardo)) return CTRL_CONTINUAR;
    if (Estado == EN_TRANSITO) {
        PasoTransito();
        return CTRL_CONTINUAR;
    }
    return PasoReposo();
}

// The travelling card lies down in the next row: in its empty place, or in a random place whose
// card travels on.
void CCtrlCartas::PasoTransito() {
    // A travelling card removed from outside ends the trip and brings the activity back to rest.
    CCtrlImagenCartas* viajera = PiezaViva(pCartaTransito) ? pCartaTransito : nullptr;
    if (!viajera) {  // removed from outside: nothing travels any more
        pCartaTransito = nullptr;
        Estado = REPOSO;
        return;
    }
    SonidoSacando.Play(false);
    Retardo = PASO_TRANSITO;
    SPlazaCarta* fila = Mazos[FilaTransito];
    int libre = -1;
    // The first empty place in the row takes the card and ends the trip.
    for (int p = 0; p < NUM_PLAZAS_FILA && libre < 0; p++)
        if (!CartaEn(FilaTransito, p)) libre = p;
    int destino;
    if (libre >= 0) {
        destino = libre;
        pCartaTransito = nullptr;
        Estado = REPOSO;
    } else {
        // A full row pushes a random card out, and that card travels on in the next step.
        destino = EngineRandom(0, NUM_PLAZAS_FILA - 1);
        pCartaTransito = fila[destino].pCarta;
    }
    fila[destino].pCarta = viajera;
    // The move lasts twice the step, 0.4 s against 0.2 s, so the next card starts before this one
    // has landed.
    viajera->Mover(fila[destino].X, fila[destino].Y, fila[destino].Z + ZOrder, 2 * Retardo);
    // Rows wrap, so a card pushed out of row 3 goes to the hand, where the clicked card left a
    // place empty.
    FilaTransito = (FilaTransito + 1) % NUM_FILAS_CARTAS;
}

EControladorResult CCtrlCartas::PasoReposo() {
    if (PreguntaAct == -1) {
        // A negative reply means every question is answered; with no question at all, the activity
        // ends at once.
        PreguntaAct = EntradaLibreAleatoria(NumPreguntas, [this](int i) { return LstPreguntas[i].IndAsignada; });
        if (PreguntaAct < 0) return CTRL_ELIMINARME;
        SetTextScumm(LstPreguntas[PreguntaAct].Texto, COLOR_PREGUNTA.R, COLOR_PREGUNTA.G, COLOR_PREGUNTA.B, 0);
        SetColorScumm(COLOR_PREGUNTA.R, COLOR_PREGUNTA.G, COLOR_PREGUNTA.B);
    }
    SPreguntaCartas& pregunta = LstPreguntas[PreguntaAct];
    int propias = 0;
    const SGeneracion ahora = Generacion();
    for (int p = 0; p < NUM_PLAZAS_FILA; p++) {
        CCtrlImagenCartas* carta = CartaEn(0, p, ahora);
        if (!carta) continue;
        // Turned face up every step, because a card that travelled into the hand arrives face
        // down.
        carta->SetIndBocaArriba(true);
        if (carta->Numero >= pregunta.PrimeraCarta && carta->Numero <= pregunta.UltimaCarta) propias++;
    }
    // An empty or dead hand place keeps the question unanswered.
    if (propias == NUM_PLAZAS_FILA) {
        pregunta.IndAsignada = true;
        PreguntaAct = -1;
        Retardo = PAUSA_ACIERTO;
        SonidoAcierto.Play(false);
    }
    return CTRL_CONTINUAR;
}

// ---------------------------------------------------------------------------------------------
// A card

CCtrlImagenCartas::CCtrlImagenCartas(CIniFile* file, const char* section, CControlador* actividad, int x, int y, int z,
                                     int numero)
    : CCtrlImagen(file, section, 0, 0, 300),
      InicioX(0),
      InicioY(0),
      InicioZ(0),
      DestinoX(0),
      DestinoY(0),
      DestinoZ(0),
      Duracion(0),
      Restante(0),
      pActividad(actividad),
      Numero(numero),
      IndBocaArriba(false) {
    X = x;
    Y = y;
    ZOrder = z;
    // Every card starts face down.
    Imagen.Pedir(*this, "BocaAbajo");
}

void CCtrlImagenCartas::Mover(int x, int y, int z, float segundos) {
    InicioX = X;
    InicioY = Y;
    // The starting depth is two above the current one; the card then moves towards the place's
    // depth.
    ZOrder += 2;
    InicioZ = ZOrder;
    DestinoX = x;
    DestinoY = y;
    DestinoZ = z;
    Duracion = Restante = segundos;
}

EControladorResult CCtrlImagenCartas::Update() {
    CCtrlImagen::Update();
    if (Restante > 0) {
        Restante -= TiempoDeFrame(pSystem);
        // A zero duration, or time used up, puts the card straight on its target.
        if (Restante <= 0 || Duracion <= 0) {
            X = DestinoX;
            Y = DestinoY;
            ZOrder = DestinoZ;
            Restante = 0;
        } else {
            // parte falls from 1 to 0. With start 100, target 200, Duracion 0.4 and Restante 0.1,
            // parte is 0.25 and X is 175.
            double parte = (double)Restante / Duracion;
            X = (int)(DestinoX - ((double)DestinoX - InicioX) * parte);
            Y = (int)(DestinoY - ((double)DestinoY - InicioY) * parte);
            ZOrder = (int)(DestinoZ - ((double)DestinoZ - InicioZ) * parte);
        }
    }
    // Only face-up cards still owned by their activity report the mouse.
    if (!IndBocaArriba || !pActividad || pActividad != pPadre) return CTRL_CONTINUAR;
    int mx, my;
    SDL_GetMouseState(&mx, &my);
    // Edges do not count, and the sums are made in long long to avoid overflow.
    if ((long long)X < mx && mx < (long long)X + Ancho && (long long)Y < my && my < (long long)Y + Alto) {
        bool pulsado = pSystem->pInput && pSystem->pInput->IndLeftDown;
        pActividad->Mensajes(pulsado ? CCtrlCartas::EV_PULSADA : CCtrlCartas::EV_ENCIMA, 0, this);
    }
    return CTRL_CONTINUAR;
}
