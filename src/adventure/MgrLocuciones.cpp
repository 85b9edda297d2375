/*
 * Loads voice-line catalogues into one list per language slot and answers lookups by code. Each
 * catalogue line holds ten quoted fields, read by a bounded character reader and turned into an
 * element with its colour split into channels and its audio path joined to the catalogue's folder.
 * A dialogue section can override single fields by code. A table can move a source group's
 * dialogues into a target group, rewriting their codes. Small scanners replace scanf patterns with
 * fixed widths, so catalogue or key text never acts as a format.
 */
#include "MgrLocuciones.h"

#include <cctype>
#include <climits>

#include "IniFile.h"
#include "Log.h"
#include "MgrRecursos.h"

namespace {

const int NUM_CAMPOS = 10;
// Capacity of each field in characters; longer texts are cut, never overrun.
const size_t CAPACIDADES[NUM_CAMPOS] = {2999, 2999, 2999, 2999, 255, 255, 255, 2999, 2999, 255};
// What one read of a line's rest takes; a longer rest goes on as the next line.
const size_t RESTO_DE_LINEA = 2999;
// Names, codes and values of the overrides and the dialogue table.
const size_t CAPACIDAD_TABLA = 255;
const char* const SECCION_DIALOGOS = "DIALOGOS";

// The position of each field in a line. IGNORADO is read but never stored.
enum ECampo { GRUPO, CODIGO, TEXTO, ACTOR, FINAL, SENTENCIA, COLOR, AUDIO, IGNORADO, SIGUIENTE };

// Reads a catalogue character by character: ten double-quoted fields a line, separated by ';'.
class CLectorCatalogo {
public:
    explicit CLectorCatalogo(FILE* file) : File(file) {}

    bool Eof() const { return IndEof; }

    // Every field is cleared first, so a short line leaves its missing fields empty. Reading stops
    // at the first missing separator, and the rest of the line is then discarded.
    void LeerLinea(std::string (&campos)[NUM_CAMPOS]) {
        for (std::string& campo : campos) campo.clear();
        LeerCampo(campos[0], CAPACIDADES[0]);
        for (int i = 1; i < NUM_CAMPOS; i++) {
            if (!SaltarSeparador()) break;
            LeerCampo(campos[i], CAPACIDADES[i]);
        }
        DescartarResto();
    }

private:
    // Reaching EOF sets IndEof, so Eof can report it after the line that hit it.
    int Get() {
        int c = getc(File);
        if (c == EOF) IndEof = true;
        return c;
    }

    // Anything before the opening quote but ';' and NUL is skipped; a ';' there means an empty
    // field and stays for the next separator.
    bool LeerCampo(std::string& campo, size_t capacidad) {
        campo.clear();
        for (;;) {
            int c = Get();
            // Hitting the end of the file or a NUL before the opening quote leaves the field
            // empty.
            if (c == EOF || c == '\0') return false;
            if (c == ';') {
                ungetc(c, File);
                return false;
            }
            if (c == '"') break;
        }
        bool cortado = false;  // a NUL ends the text as C strings see it
        for (int c = Get(); c != EOF && c != '"'; c = Get()) {
            // Newlines inside quotes are dropped, and after a NUL the remaining text up to the
            // closing quote is consumed but not kept.
            if (cortado || c == '\n') continue;
            if (c == '\0') cortado = true;
            else if (c == '\r') Anadir(campo, " ", capacidad);
            else if (c == 0x85) Anadir(campo, "...", capacidad);
            else Anadir(campo, std::string(1, (char)c), capacidad);
        }
        return !campo.empty();
    }

    // Appends only up to the capacity. At 254 of 255 characters, "..." adds just one dot.
    static void Anadir(std::string& campo, const std::string& texto, size_t capacidad) {
        if (campo.size() < capacidad) campo.append(texto, 0, capacidad - campo.size());
    }

    // False at EOF or NUL, which ends the line's fields.
    bool SaltarSeparador() {
        for (;;) {
            int c = Get();
            if (c == EOF || c == '\0') return false;
            if (c == ';') return true;
        }
    }

    void DescartarResto() {
        for (size_t n = 0; n < RESTO_DE_LINEA; n++) {
            int c = Get();
            if (c == EOF || c == '\n') return;
        }
    }

    FILE* File;
    bool IndEof = false;
};

// A group that is empty or starts with X or x rejects the line, and so does an empty code or text.
// LeerCatalogo stops at the first rejected line.
bool LineaValida(const std::string (&campos)[NUM_CAMPOS]) {
    const std::string& grupo = campos[GRUPO];
    if (grupo.empty() || grupo[0] == 'X' || grupo[0] == 'x') return false;
    return !campos[CODIGO].empty() && !campos[TEXTO].empty();
}

// Decimal, leading blanks and a sign allowed; values beyond int are clamped.
int LeerColor(const std::string& texto) {
    long long valor = strtoll(texto.c_str(), nullptr, 10);
    if (valor > INT_MAX) return INT_MAX;
    if (valor < INT_MIN) return INT_MIN;
    return (int)valor;
}

// Zero or less means no colour and becomes -1 in every channel. Red is the low byte, so 16744512
// gives red 64, green 128 and blue 255.
void AsignarColor(ElemLocucion& elem, int color) {
    if (color <= 0) {
        elem.Rojo = elem.Verde = elem.Azul = -1;
        return;
    }
    elem.Rojo = color % 256;
    elem.Verde = color / 256 % 256;
    elem.Azul = color / 65536 % 256;
}

// The folder voice files are relative to. A bare file name has none.
CString CarpetaDe(const CString& fileName) {
    if (!strchr(fileName.c_str(), '/') && !strchr(fileName.c_str(), '\\')) return CString();
    return fileName.GetPath();
}

// IndVozNombrada records whether the line named an audio file at all, since Audio is built from
// the folder as well.
ElemLocucion* NuevaLocucion(const std::string (&campos)[NUM_CAMPOS], const CString& catalogo, const CString& carpeta) {
    ElemLocucion* elem = new ElemLocucion();
    elem->Grupo = campos[GRUPO];
    elem->Codigo = campos[CODIGO];
    elem->Texto = campos[TEXTO];
    elem->Actor = campos[ACTOR];
    elem->IndFinal = campos[FINAL];
    elem->Sentencia = campos[SENTENCIA];
    AsignarColor(*elem, LeerColor(campos[COLOR]));
    elem->Audio = ComposeFileName(carpeta, CString(campos[AUDIO]));
    elem->IndVozNombrada = !campos[AUDIO].empty();
    elem->Catalogo = NombreDeRecurso(catalogo.c_str());
    elem->SiguienteVez = campos[SIGUIENTE];
    return elem;
}

// ---------------------------------------------------------------------------------------------
// Bounded stand-ins for the scanf patterns of the override and table keys. Literal text is
// matched as scanf does (a blank matches any run of white space), but data is never a format.
class CScanner {
public:
    explicit CScanner(const char* texto) : Texto(texto ? texto : "") {}

    void Blancos() {
        while (Texto[Pos] && isspace((unsigned char)Texto[Pos])) Pos++;
    }

    // A blank in the literal matches any run of white space, including none, so " : " matches ":"
    // and "  :  " alike.
    bool Literal(const std::string& literal) {
        for (char c : literal) {
            if (isspace((unsigned char)c)) {
                Blancos();
            } else {
                if (Texto[Pos] != c) return false;
                Pos++;
            }
        }
        return true;
    }

    // %[^stops] with a width: at least one character.
    bool Conjunto(const char* stops, size_t ancho, std::string& out) {
        size_t inicio = Pos;
        while (Texto[Pos] && !strchr(stops, Texto[Pos]) && Pos - inicio < ancho) Pos++;
        out.assign(Texto + inicio, Pos - inicio);
        return Pos > inicio;
    }

    // %Ns: white space skipped, then up to `ancho` non-blank characters, at least one.
    bool Palabra(size_t ancho, std::string& out) {
        Blancos();
        size_t inicio = Pos;
        while (Texto[Pos] && !isspace((unsigned char)Texto[Pos]) && Pos - inicio < ancho) Pos++;
        out.assign(Texto + inicio, Pos - inicio);
        return Pos > inicio;
    }

    bool Entero(int& valor) {
        long long leido = 0;
        if (!ScanInt(Texto, Pos, leido)) return false;
        // The value read is cast to int as it stands.
        valor = (int)leido;
        return true;
    }

private:
    const char* Texto;
    size_t Pos = 0;
};

// The number is padded to at least two digits: 7 gives "07" and 123 gives "123".
std::string DosCifras(int numero) {
    char buffer[16];
    snprintf(buffer, sizeof buffer, "%02i", numero);
    return buffer;
}

// A code of dialogue `numero` of `nombre`: nombre "_" actor(1-3) "_" number tail(1-2).
bool EncajaDialogo(const char* codigo, const std::string& nombre, int numero, std::string& actor,
                   std::string& cola) {
    // With nombre "Intro" and numero 3, the code "Intro_ANA_03b" gives actor "ANA" and tail "b".
    // "Intro_ANA_03" fails, because the tail needs at least one character.
    CScanner scanner(codigo);
    return scanner.Literal(nombre + "_") && scanner.Palabra(3, actor) &&
           scanner.Literal("_" + DosCifras(numero)) && scanner.Palabra(2, cola);
}

// "name : number" as the table's keys and values hold it.
bool LeerFila(const char* texto, std::string& nombre, int& numero) {
    CScanner scanner(texto);
    // "Intro:3" gives the name "Intro" and the number 3. The name runs up to the colon, so blanks
    // before the colon stay in it.
    return scanner.Conjunto(":", CAPACIDAD_TABLA, nombre) && scanner.Literal(" : ") &&
           scanner.Entero(numero);
}

// "(code, field, value)" of an override key.
bool LeerAjuste(const char* texto, std::string& codigo, std::string& campo, std::string& valor) {
    CScanner scanner(texto);
    // "(L01, Sentencia, x>1)" gives code "L01", field "Sentencia" and value "x>1". Only the value
    // may hold commas, because it ends at ')'.
    return scanner.Literal(" ( ") && scanner.Conjunto(",", CAPACIDAD_TABLA, codigo) &&
           scanner.Literal(" , ") && scanner.Conjunto(",", CAPACIDAD_TABLA, campo) &&
           scanner.Literal(" , ") && scanner.Conjunto(")", CAPACIDAD_TABLA, valor);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

CMgrLocuciones::~CMgrLocuciones() { Clear(); }

void CMgrLocuciones::Init(SSystem* system) { pSystem = system; }

// Empties each slot's list, while the lists themselves stay.
void CMgrLocuciones::Clear() {
    for (CLst<ElemLocucion>& lista : Locuciones) lista.Clear();
}

// The same name is opened in each language slot, and each copy found is appended to that slot's
// list. The warning appears only when no slot has it, prefixed by nombradoPor and ": " when that
// is given.
void CMgrLocuciones::AddFile(const CString& fileName, const SOrigenLog& origen, const char* nombradoPor) {
    CMgrRecursos* recursos = CIniFile::pMgrRecursos;
    if (!recursos) return;
    bool hallado = false;
    for (int slot = 0; slot < NUM_IDIOMAS; slot++) {
        FILE* file = recursos->fopen(fileName.c_str(), slot, TIPO_RECURSO);
        if (!file) continue;
        hallado = true;
        LeerCatalogo(file, fileName, Locuciones[slot]);
        fclose(file);
    }
    if (hallado) return;
    const char* que = nombradoPor ? nombradoPor : "";
    LogDesde(LOG_WARNING, origen, "%s%svoice-line catalogue %s not found in the language folders", que,
             *que ? ": " : "", fileName.c_str());
}

// Returns the number of lines added. Reading ends at the first rejected line or after the line
// that reached the end of the file, so a last line without a newline still counts.
int CMgrLocuciones::LeerCatalogo(FILE* file, const CString& fileName, CLst<ElemLocucion>& out) {
    if (!file) return 0;
    CLectorCatalogo lector(file);
    CString carpeta = CarpetaDe(fileName);
    int leidas = 0;
    for (;;) {
        std::string campos[NUM_CAMPOS];
        lector.LeerLinea(campos);
        if (!LineaValida(campos)) break;
        out.Add(NuevaLocucion(campos, fileName, carpeta));
        leidas++;
        if (lector.Eof()) break;
    }
    return leidas;
}

ElemLocucion* CMgrLocuciones::BuscarCodigo(const CString& code, int slot) {
    // The slot goes through Slot before indexing. The first element with an equal code wins, so an
    // earlier duplicate hides later ones.
    CLst<ElemLocucion>& lista = Locuciones[Slot(slot)];
    for (int i = 0; i < lista.Count; i++)
        if (lista.Lista[i]->Codigo == code) return lista.Lista[i];
    return nullptr;
}

CString CMgrLocuciones::GetText(const CString& code, int slot) {
    ElemLocucion* elem = BuscarCodigo(code, slot);
    return elem ? elem->Texto : CString("Error");
}

CString CMgrLocuciones::GetAudio(const CString& code, int slot) {
    ElemLocucion* elem = BuscarCodigo(code, slot);
    return elem ? elem->Audio : CString();
}

CString CMgrLocuciones::GetActor(const CString& code, int slot) {
    ElemLocucion* elem = BuscarCodigo(code, slot);
    return elem ? elem->Actor : CString();
}

// A missing code gives grey 128, while a found line without a colour gives -1.
void CMgrLocuciones::GetColor(const CString& code, int& r, int& g, int& b, int slot) {
    ElemLocucion* elem = BuscarCodigo(code, slot);
    r = elem ? elem->Rojo : 128;
    g = elem ? elem->Verde : 128;
    b = elem ? elem->Azul : 128;
}

CString CMgrLocuciones::GetIndFinal(const CString& code, int slot) {
    ElemLocucion* elem = BuscarCodigo(code, slot);
    return elem ? elem->IndFinal : CString("false");
}

CString CMgrLocuciones::GetSentencia(const CString& code, int slot) {
    ElemLocucion* elem = BuscarCodigo(code, slot);
    return elem ? elem->Sentencia : CString();
}

CString CMgrLocuciones::GetSiguienteVez(const CString& code, int slot) {
    ElemLocucion* elem = BuscarCodigo(code, slot);
    return elem ? elem->SiguienteVez : CString();
}

// The setter reaches the first element with the code in every slot, so an override applies to all
// languages at once.
template <class Setter>
void CMgrLocuciones::SetEnAmbos(const CString& code, Setter set) {
    for (int slot = 0; slot < NUM_IDIOMAS; slot++) {
        ElemLocucion* elem = BuscarCodigo(code, slot);
        if (elem) set(*elem);
    }
}

void CMgrLocuciones::SetSentencia(const CString& code, const CString& value) {
    SetEnAmbos(code, [&](ElemLocucion& elem) { elem.Sentencia = value; });
}

void CMgrLocuciones::SetIndFinal(const CString& code, const CString& value) {
    SetEnAmbos(code, [&](ElemLocucion& elem) { elem.IndFinal = value; });
}

void CMgrLocuciones::SetSiguienteVez(const CString& code, const CString& value) {
    SetEnAmbos(code, [&](ElemLocucion& elem) { elem.SiguienteVez = value; });
}

// In each slot, target rows for dialogue nameA/numA are dropped and source rows for nameB/numB are
// moved into target with their actor and tail kept. With "Intro",3 and "Alt",7, the code
// "Alt_ANA_07b" becomes "Intro_ANA_03b".
void CMgrLocuciones::ReescribirFila(const CString& target, const CString& source,
                                    const std::string& nameA, int numA, const std::string& nameB,
                                    int numB) {
    std::string actor, cola;
    for (CLst<ElemLocucion>& lista : Locuciones) {
        for (int i = 0; i < lista.Count;) {
            ElemLocucion& elem = *lista.Lista[i];
            if (elem.Grupo == target && EncajaDialogo(elem.Codigo, nameA, numA, actor, cola)) {
                lista.Delete(i);
                // The index stays put after a deletion, so the element that moves into this
                // position is checked next.
                continue;
            }
            if (elem.Grupo == source && EncajaDialogo(elem.Codigo, nameB, numB, actor, cola)) {
                elem.Grupo = target;
                elem.Codigo = nameA + "_" + actor + "_" + DosCifras(numA) + cola;
            }
            i++;
        }
    }
}

void CMgrLocuciones::SetFromIniFile(CIniFile* file) {
    if (!file) return;
    for (int i = 0;; i++) {
        const char* clave = file->IdentName(SECCION_DIALOGOS, i);
        if (!clave) break;
        // Only keys starting with "Set" are overrides. Values that do not parse and unknown field
        // names are skipped.
        if (!StartsWithNoCase(clave, "Set")) continue;
        std::string codigo, campo, valor;
        if (!LeerAjuste(file->FindValue(SECCION_DIALOGOS, clave), codigo, campo, valor)) continue;
        if (EqualsNoCase(campo, "Sentencia")) SetSentencia(codigo, valor);
        else if (EqualsNoCase(campo, "IndFinal")) SetIndFinal(codigo, valor);
        else if (EqualsNoCase(campo, "SiguienteVez")) SetSiguienteVez(codigo, valor);
    }
}

void CMgrLocuciones::SetTbl(const CString& target, const CString& source, const CString& tableFile) {
    CIniFile tabla(tableFile.c_str(), TIPO_RECURSO);
    SetTbl(target, source, tabla);
}

// Each key names a target dialogue and its value the source dialogue that replaces it. Rows that
// fail to parse are skipped.
void CMgrLocuciones::SetTbl(const CString& target, const CString& source, const CIniFile& tabla) {
    for (int i = 0;; i++) {
        const char* clave = tabla.IdentName(SECCION_DIALOGOS, i);
        if (!clave) break;
        std::string nombreA, nombreB;
        int numA = 0, numB = 0;
        if (!LeerFila(clave, nombreA, numA) || !LeerFila(tabla.FindValue(SECCION_DIALOGOS, clave), nombreB, numB))
            continue;
        ReescribirFila(target, source, nombreA, numA, nombreB, numB);
    }
    // Source rows that no table entry moved are removed, so after SetTbl the source group is gone
    // from every slot.
    for (CLst<ElemLocucion>& lista : Locuciones) {
        for (int i = 0; i < lista.Count;) {
            if (lista.Lista[i]->Grupo == source) lista.Delete(i);
            else i++;
        }
    }
}

// Returns a new list of copied codes. '?' matches any one character, and the pattern only has to
// match the start of a code, so "L0?" matches both "L01" and "L02x".
CLst<CString>* CMgrLocuciones::GetCoincidencias(const CString& pattern, int slot) {
    CLst<CString>* result = new CLst<CString>(true);
    const char* patron = pattern.c_str();
    size_t largo = strlen(patron);
    CLst<ElemLocucion>& lista = Locuciones[Slot(slot)];
    for (int i = 0; i < lista.Count; i++) {
        const char* codigo = lista.Lista[i]->Codigo.c_str();
        // Codes shorter than the pattern are skipped, so the comparison never reads past a code's
        // end.
        if (strlen(codigo) < largo) continue;
        bool encaja = true;
        for (size_t k = 0; k < largo && encaja; k++) encaja = patron[k] == '?' || patron[k] == codigo[k];
        if (encaja) result->Add(new CString(codigo));
    }
    return result;
}
