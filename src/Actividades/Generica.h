// Generic activity ("GENERICA"): a scripted screen of a cursor, push buttons and animated layers
// described by sections of its file, and one script, "AutoRun", that the script manager runs when
// the activity starts. The activity ends 2 s after its end condition, an expression of its file,
// has held (the pause counts only frames in which it holds).
#pragma once

#include "Actividad.h"
#include "Script.h"

class CCtrlActGenerica : public CCtrlActividad {
public:
    static constexpr float PAUSA_FINAL = 2.0f;

    CScript AutoRun;
    CString FinActividad;  // expression; "false" until read
    float Retardo;

    CCtrlActGenerica(const char* fichero, const char* seccion);
    ~CCtrlActGenerica() override;

    EControladorResult Init() override;
    EControladorResult Update() override;

    // Whether the end condition holds now; the literals "true" and "false" are not evaluated.
    bool Fin() const;

private:
    void CrearPiezas(CIniFile& file);
};
