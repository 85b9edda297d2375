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

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

void LlenarSeccion(FuzzedDataProvider& input, CIniFile& file, const char* nombre) {
    CIniFile::CSeccion* seccion = new CIniFile::CSeccion();
    seccion->Nombre = nombre;
    int claves = input.ConsumeIntegralInRange(0, 8);
    for (int i = 0; i < claves; i++) {
        CIniFile::SIdent* ident = new CIniFile::SIdent();
        ident->Nombre = input.ConsumeRandomLengthString(300);
        ident->Valor = input.ConsumeRandomLengthString(300);
        seccion->Idents.Add(ident);
    }
    file.Secciones.Add(seccion);
}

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
