/*
 * Shows the dial's number through the image named after it, and steps that number toward a target
 * one at a time. Mensajes takes the target from a "Set" command whose argument names "image".
 * Update moves Actual by one toward it each time the pause has run out.
 */
#include "Dial.h"

#include <string>
#include <vector>

#include "Expresion.h"
#include "PatternScan.h"
#include "SDLTimer.h"
#include "System.h"

CCtrlAstrolabio::CCtrlAstrolabio(CIniFile* file, const char* section)
    : CCtrlImagen(file, section, 0, 0, 300), Actual(4), Objetivo(4), Espera(0), IndArrancado(false) {
    Mostrar(4);
}

void CCtrlAstrolabio::Mostrar(int numero) { SetImagen(std::to_string(numero).c_str(), false, true); }

EControladorResult CCtrlAstrolabio::Update() {
    IndArrancado = true;
    // The pause runs down only while one is pending and a timer exists. Example: Espera 0.07 with
    // 0.05 elapsed leaves 0.02, so no step is taken this frame.
    if (Espera > 0 && pSystem && pSystem->pTimer) Espera -= pSystem->pTimer->GetElapsedTime();
    if (Espera <= 0 && Objetivo != Actual) {
        Actual += Objetivo > Actual ? 1 : -1;
        Mostrar(Actual);
        Espera = PAUSA_ENTRE_PASOS;
    }
    return CCtrlImagen::Update();
}

intptr_t CCtrlAstrolabio::Mensajes(int code, intptr_t param, CControlador*) {
    if (code != MSG_COMANDO) return 1;
    SCommand command = SplitCommand(ParamATexto(param));
    if (!command.Is("Set")) return 1;
    std::vector<SScanField> f = ScanPattern(command.Args, "%[^= ] = %[^]]");
    if (f.size() < 2 || !EqualsNoCase(f[0].Text, "image")) return 1;
    Objetivo = CExpresion::Evaluate(f[1].Text.c_str());
    // Before the first update the dial jumps; afterwards it turns.
    if (!IndArrancado) {
        Actual = Objetivo;
        Mostrar(Actual);
    }
    return 1;
}
