// The voice-line catalogue: every spoken line with its subtitle, actor, colour and voice file,
// kept once per language slot so a line can be shown in one language and spoken in another.
#pragma once

#include <cstdio>
#include <string>

#include "GeneralFuntions.h"
#include "Log.h"

struct SSystem;
class CIniFile;

// One line of a catalogue file.
class ElemLocucion {
public:
    CString Grupo;
    CString Codigo;
    CString Texto;
    CString Actor;
    CString Audio;  // voice file, already joined to the catalogue file's folder
    bool IndVozNombrada = false;  // the line's voice field is not empty
    CString Catalogo;  // the catalogue file, as the chapter or script named it
    int Rojo = -1;  // -1 in all three: the line has no colour of its own
    int Verde = -1;
    int Azul = -1;
    CString IndFinal;
    CString Sentencia;
    CString SiguienteVez;
};

class CMgrLocuciones {
public:
    static const int NUM_IDIOMAS = 2;

    SSystem* pSystem = nullptr;
    CLst<ElemLocucion> Locuciones[NUM_IDIOMAS];
    int IdiomaDefecto = 0;
    bool AceptaRamas = true;

    CMgrLocuciones() = default;
    CMgrLocuciones(const CMgrLocuciones&) = delete;
    CMgrLocuciones& operator=(const CMgrLocuciones&) = delete;
    ~CMgrLocuciones();

    void Init(SSystem* system);
    void Clear();
    // Reads the file into both slots, each through that slot's language folders. A file found in
    // neither is logged after its origin and what named it there (a key or a call), when given.
    void AddFile(const CString& fileName, const SOrigenLog& origen = SIN_ORIGEN, const char* nombradoPor = nullptr);

    CString GetText(const CString& code, int slot);
    CString GetAudio(const CString& code, int slot);
    CString GetActor(const CString& code, int slot);
    void GetColor(const CString& code, int& r, int& g, int& b, int slot);
    CString GetIndFinal(const CString& code, int slot);
    CString GetSentencia(const CString& code, int slot);
    CString GetSiguienteVez(const CString& code, int slot);
    ElemLocucion* BuscarCodigo(const CString& code, int slot);

    void SetSentencia(const CString& code, const CString& value);
    void SetIndFinal(const CString& code, const CString& value);
    void SetSiguienteVez(const CString& code, const CString& value);

    // Applies the "Set..." overrides of section "DIALOGOS".
    void SetFromIniFile(CIniFile* file);
    // Rewrites group `target` from the dialogue table of `tableFile`, taking lines of `source`.
    void SetTbl(const CString& target, const CString& source, const CString& tableFile);
    void SetTbl(const CString& target, const CString& source, const CIniFile& table);
    // Codes of the slot that match the pattern ('?' matches any character); the caller deletes it.
    CLst<CString>* GetCoincidencias(const CString& pattern, int slot);

    // Appends the lines of an open catalogue stream to `out`; voice files are joined to
    // `fileName`'s folder. Returns the number of lines stored. Reads up to the end mark, the
    // stream's end or a NUL byte where a line should start (the padding after a pak member).
    static int LeerCatalogo(FILE* file, const CString& fileName, CLst<ElemLocucion>& out);

private:
    int Slot(int slot) const { return slot == 0 || slot == 1 ? slot : IdiomaDefecto; }
    template <class Setter>
    void SetEnAmbos(const CString& code, Setter set);
    void ReescribirFila(const CString& target, const CString& source, const std::string& nameA,
                        int numA, const std::string& nameB, int numB);
};
