/*
 * Builds and runs the generic activity. Init opens the definition, makes the pieces, reads the end
 * condition and starts the AutoRun script; after that, Update polls the condition each frame.
 * Sections with any other Ctrl and unknown main-section keys are only reported to the log.
 */
#include "Generica.h"

#include "CLstControladores.h"
#include "CtrlBoton.h"
#include "Expresion.h"
#include "Idle.h"
#include "Log.h"
#include "WidgetComun.h"

CCtrlActGenerica::CCtrlActGenerica(const char* fichero, const char* seccion)
    : CCtrlActividad(fichero, seccion), FinActividad("false"), Retardo(PAUSA_FINAL) {}

CCtrlActGenerica::~CCtrlActGenerica() { CCtrlImagen::Release(); }

EControladorResult CCtrlActGenerica::Init() {
    CIniFile file;
    AbrirDefinicion(file);
    CrearPiezas(file);
    std::string ajenos = CtrlAjenos(file, {"CURSOR", "BOTON", "LAYER"});
    if (!ajenos.empty())
        LogDesde(LOG_WARNING, OrigenEnLog(), "the %s activity makes nothing of a section whose Ctrl is none of CURSOR, "
                 "BOTON and LAYER: %s", TipoActividad.c_str(), ajenos.c_str());
    // Reset before reading, so a file without the key leaves the literal "false". Fin answers that
    // without evaluating it, and the activity never ends by itself.
    FinActividad = "false";
    file.ReadString(Nombre, "FinActividad", FinActividad);
    // An activity without the script hands the manager an empty one.
    AutoRun.Init(file, Nombre, "AutoRun", true);
    EjecutarScript(*this, AutoRun);
    AvisarClavesAjenas(file, Nombre, {"FinActividad"}, true);
    return CCtrlImagen::Init();
}

// Cursor, push buttons and idle layers, in file order; other sections make nothing.
void CCtrlActGenerica::CrearPiezas(CIniFile& file) {
    for (int i = 0; i < file.NumSections(); i++) {
        const char* seccion = file.SectionName(i);
        std::string ctrl = file.GetString(seccion, "Ctrl");
        if (EqualsNoCase(ctrl, "CURSOR")) {
            // The cursor section is used only when the list accepted the piece.
            if (InsertarPieza(new CCtrlCursor(&file, seccion))) UsarCursor(seccion);
        } else if (EqualsNoCase(ctrl, "BOTON")) {
            InsertarPieza(new CCtrlBoton(&file, seccion));
        } else if (EqualsNoCase(ctrl, "LAYER")) {
            InsertarPieza(new CCtrlIdle(&file, seccion));
        }
    }
}

bool CCtrlActGenerica::Fin() const {
    if (EqualsNoCase("false", FinActividad)) return false;
    if (EqualsNoCase("true", FinActividad)) return true;
    // Any other text is evaluated as an expression, and a nonzero result counts as holding.
    return CExpresion::Evaluate(FinActividad) != 0;
}

// The activity's own image never animates.
EControladorResult CCtrlActGenerica::Update() {
    if (Saltar()) return CTRL_ELIMINARME;
    if (!Fin()) return CTRL_CONTINUAR;
    // Reached only in frames where Fin holds, so the final pause runs down only then and the
    // activity is removed once EnPausa reports it over.
    return EnPausa(Retardo) ? CTRL_CONTINUAR : CTRL_ELIMINARME;
}
