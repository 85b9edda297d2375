// Feeds arbitrary keys and values to the two readers of dialogue data in definition files: the
// dialogue redirection table (section "DIALOGOS" of "MgrDialogos.SetTbl") and the helper's
// sentences (section "HelperSentences"); then turns each sentence text into a dialogue argument
// and builds a dialogue from it, as a hint would.
#include "Ayudante.h"
#include "Dialogos.h"
#include "IniFile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "FuzzSupport.h"

namespace {

using fuzz::Check;
using fuzz::LlenarSeccion;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    CIniFile tabla, frases;
    LlenarSeccion(input, tabla, "DIALOGOS");
    LlenarSeccion(input, frases, "HelperSentences");

    CCtrlDialogo::CargarTabla(tabla);
    for (int i = 0; i < CCtrlDialogo::LstDlg.Count; i++) {
        const CCtrlDialogo::CElemEscenas& escena = CCtrlDialogo::LstDlg[i];
        // One entry per group, one row per number within it.
        for (int j = i + 1; j < CCtrlDialogo::LstDlg.Count; j++)
            Check(!EqualsNoCase(escena.Grupo.str(), CCtrlDialogo::LstDlg[j].Grupo.c_str()));
        for (int a = 0; a < escena.Dlgs.Count; a++)
            for (int b = a + 1; b < escena.Dlgs.Count; b++) Check(escena.Dlgs[a].Numero != escena.Dlgs[b].Numero);
    }

    CCtrlAyudante ayudante(nullptr, nullptr);
    ayudante.LeerFrases(frases);
    for (int i = 0; i < ayudante.Frases.Count; i++) {
        const CCtrlAyudante::SFrase& frase = ayudante.Frases[i];
        Check(!frase.Condicion.IsEmpty());
        for (const CString* parte : {&frase.Id, &frase.Texto, &frase.Asignacion, &frase.Condicion})
            Check(parte->str().find(' ') == std::string::npos);
        CCtrlDialogo dialogo("New", CString(CCtrlAyudante::ArgumentoDialogo(frase.Texto.c_str())));
    }
    CCtrlDialogo::CargarTabla(CIniFile());
    Check(CCtrlDialogo::LstDlg.Count == 0);
    return 0;
}
