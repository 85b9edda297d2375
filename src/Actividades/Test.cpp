/*
 * A test screen that makes one text box from its definition file and writes "hola" into it every
 * frame. It keeps doing so until the common step asks for removal.
 */
#include "Test.h"

#include "CtrlScumm.h"

CCtrlTest::CCtrlTest(const char* fichero, const char* seccion)
    : CCtrlActividad(fichero, seccion), pCajaTexto(nullptr) {}

CCtrlTest::~CCtrlTest() { CCtrlImagen::Release(); }

EControladorResult CCtrlTest::Init() {
    CIniFile file;
    AbrirDefinicion(file);
    // A box made of no section would only ask for a default font: the missing section is the one line.
    if (file.FindSection("CAJATEXTO2")) {
        auto* caja = new CCtrlScumm(&file, "CAJATEXTO2");
        // A piece the list rejects leaves the pointer null, so Caja finds no box.
        pCajaTexto = InsertarPieza(caja) ? caja : nullptr;
    } else {
        AvisarFaltas({"no text box (no section CAJATEXTO2)"}, "it shows nothing");
    }
    AvisarClavesAjenas(file, Nombre, {});
    return CCtrlImagen::Init();
}

CCtrlScumm* CCtrlTest::Caja() const { return PiezaViva(pCajaTexto) ? pCajaTexto : nullptr; }

EControladorResult CCtrlTest::Update() {
    if (PasoComun()) return CTRL_ELIMINARME;
    // Rewritten every frame; with no live box, nothing is drawn.
    if (CCtrlScumm* caja = Caja()) caja->SetText("hola", COLOR_PREGUNTA.R, COLOR_PREGUNTA.G, COLOR_PREGUNTA.B, 0, 0, 0);
    return CTRL_CONTINUAR;
}

intptr_t CCtrlTest::Mensajes(int, intptr_t, CControlador*) { return 0; }
