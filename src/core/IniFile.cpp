#include "IniFile.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Log.h"

CMgrRecursos* CIniFile::pMgrRecursos = nullptr;
CMgrRecursos* COutputIniFile::pMgrRecursos = nullptr;

namespace {

// Open readers by handle. Handles are never reused, so a stale number finds nothing.
std::map<int, CIniFile*>& Registro() {
    static std::map<int, CIniFile*> registry;
    return registry;
}
int g_NextHandle = 1;

std::string Trim(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsSpace(text[begin])) begin++;
    while (end > begin && IsSpace(text[end - 1])) end--;
    return text.substr(begin, end - begin);
}

// scanf's " " directive: any C white space.
const char* SkipBlanks(const char* text) {
    while (*text && isspace((unsigned char)*text)) text++;
    return text;
}

// Cuts the text in place after its last character that is not trimmed away; gives its first one.
char* TrimInPlace(char* text) {
    while (IsSpace(*text)) text++;
    char* end = text + strlen(text);
    while (end > text && IsSpace(end[-1])) end--;
    *end = '\0';
    return text;
}

// " [ %[^]] ] ": the name is everything after "[" and its white space up to the first "]"
// (or the end of the line, line end included); at least one character.
bool ParseHeader(const char* line, std::string& name) {
    const char* text = SkipBlanks(line);
    if (*text != '[') return false;
    text = SkipBlanks(text + 1);
    const char* close = strchr(text, ']');
    size_t length = close ? (size_t)(close - text) : strlen(text);
    if (length == 0) return false;
    name.assign(text, length);
    return true;
}

// "#include", white space, a double quote, white space, then the name up to the next quote
// (the closing quote may be missing); trailing white space is not part of the name.
bool ParseInclude(const char* line, std::string& name) {
    static const char kInclude[] = "#include";
    if (strncmp(line, kInclude, sizeof(kInclude) - 1) != 0) return false;
    const char* text = SkipBlanks(line + sizeof(kInclude) - 1);
    if (*text != '"') return false;
    text = SkipBlanks(text + 1);
    const char* close = strchr(text, '"');
    name = Trim(std::string(text, close ? (size_t)(close - text) : strlen(text)));
    return !name.empty();
}

// " %[^=] = %[^\n] " with both parts present, then both trimmed. The line is cut in place where
// the key and the value end, so both are read where they stand.
bool ParseKey(char* line, char*& key, char*& value) {
    char* begin = (char*)SkipBlanks(line);
    char* eq = strchr(begin, '=');
    if (!eq || eq == begin) return false;
    char* text = (char*)SkipBlanks(eq + 1);
    if (!*text) return false;
    char* lineEnd = strchr(text, '\n');
    if (lineEnd) *lineEnd = '\0';
    *eq = '\0';
    key = TrimInPlace(begin);
    value = TrimInPlace(text);
    return *key && *value;
}

// Whether a value looks like one followed by a comment: "//" after a blank, outside the double
// quotes that hold a text. Script lines are left out: their compiler drops such comments itself.
bool ComentarioTrasValor(const char* key, const char* value) {
    if (strncmp(key, "Script(", 7) == 0 || strncmp(key, "Script.", 7) == 0) return false;
    const char* lastQuote = strrchr(value, '"');
    for (const char* slash = strstr(lastQuote ? lastQuote : value, "//"); slash; slash = strstr(slash + 2, "//"))
        if (slash > value && (slash[-1] == ' ' || slash[-1] == '\t')) return true;
    return false;
}

unsigned g_UltimaLectura = 0;

// Numbers each reading of one file; 0 is left for "none".
unsigned NuevaLectura() {
    if (++g_UltimaLectura == 0) ++g_UltimaLectura;
    return g_UltimaLectura;
}

// The folder of a file name; a name without any separator lies in the top folder.
std::string FolderOf(const char* fileName) {
    std::string name = fileName;
    size_t cut = name.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : name.substr(0, cut);
}

void CopyToBuffer(char* buffer, size_t size, const char* text) {
    if (size == 0) return;
    size_t length = strlen(text);
    if (length > size - 1) length = size - 1;
    memcpy(buffer, text, length);
    buffer[length] = '\0';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Parser: one object per file read; includes make nested parsers on the same reader.

class CIniFileParser {
public:
    CIniFileParser(CIniFile& ini, FILE* file, const char* fileName, ETipoDeArchivo tipo, int depth,
                   int& filesLeft)
        : Ini(ini), File(file), FileName(fileName), Tipo(tipo), Depth(depth), FilesLeft(filesLeft),
          Lectura(NuevaLectura()) {}
    // The sections this reading headed go back to the marks of the readings that include it.
    ~CIniFileParser() {
        for (auto mark = MarcasAjenas.rbegin(); mark != MarcasAjenas.rend(); ++mark) {
            mark->Seccion->Lectura = mark->Lectura;
            mark->Seccion->LineaCabecera = mark->Linea;
        }
    }
    CIniFileParser(const CIniFileParser&) = delete;
    CIniFileParser& operator=(const CIniFileParser&) = delete;

    void Run() {
        std::string header;
        bool unterminated = false;
        if (!FindFirstHeader(header, unterminated)) return;
        // Each round holds a header just read; a section reading ends at the next one.
        while (header != "****" && !unterminated) {
            CIniFile::CSeccion* section = Ini.SeccionParaCabecera(header);
            NoteSectionAgain(*section);
            if (!ReadSection(*section, header, unterminated)) return;
        }
    }

private:
    struct SMarca {
        CIniFile::CSeccion* Seccion;
        unsigned Lectura;
        int Linea;
    };

    CIniFile& Ini;
    FILE* File;
    const char* FileName;
    ETipoDeArchivo Tipo;
    int Depth;
    int& FilesLeft;
    const unsigned Lectura;
    int Linea = 0;              // of the text last read
    bool LineaAcabada = true;   // the last read ended its line
    char Texto[CIniFile::MAX_LINE + 1];  // the text last read, up to its first NUL
    size_t Largo = 0;
    // Header marks of other readings this one replaced.
    std::vector<SMarca> MarcasAjenas;

    // An include may join a section on purpose; the same file writing it twice is worth a note.
    void NoteSectionAgain(CIniFile::CSeccion& section) {
        if (section.Lectura == Lectura) {
            Log(LOG_INFO, "%s, line %d: section [%s] is written again (first at line %d); both are read as one "
                "section, and a key written in both keeps the later value", FileName, Linea, section.Nombre.c_str(),
                section.LineaCabecera);
            return;
        }
        if (section.Lectura != 0) MarcasAjenas.push_back({&section, section.Lectura, section.LineaCabecera});
        section.Lectura = Lectura;
        section.LineaCabecera = Linea;
    }

    // One read of at most MAX_LINE bytes into Texto. 'unterminated' tells a last line without a
    // line end.
    bool NextLine(bool& unterminated) {
        if (!fgets(Texto, sizeof(Texto), File)) return false;
        Largo = strlen(Texto);
        if (LineaAcabada) Linea++;
        LineaAcabada = Largo > 0 && Texto[Largo - 1] == '\n';
        unterminated = false;
        if (!LineaAcabada) {
            int next = getc(File);
            if (next == EOF) unterminated = true;
            else ungetc(next, File);
        }
        return true;
    }

    bool FindFirstHeader(std::string& header, bool& unterminated) {
        while (NextLine(unterminated))
            if (ParseHeader(Texto, header)) return true;
        return false;
    }

    // Reads the lines of a section. True with the next header when one ends it; false when the
    // file (or its readable part) ends.
    bool ReadSection(CIniFile::CSeccion& section, std::string& header, bool& unterminated) {
        bool lastLine = false;
        char *key, *value;
        while (NextLine(lastLine)) {
            if (memchr(Texto, '[', Largo)) {
                unterminated = lastLine;
                return ParseHeader(Texto, header);
            }
            if (Largo == 0) return false;  // first byte NUL
            if (Texto[0] == '#') {
                std::string name;
                if (ParseInclude(Texto, name)) {
                    Include(name);
                    continue;
                }
            }
            if (Texto[0] == '/' && Texto[1] == '/') continue;
            if (!ParseKey(Texto, key, value)) continue;
            if (strcmp(value, "*{{{") == 0) {
                ReadBlock(section, key);
                continue;
            }
            if (strstr(value, "//") && ComentarioTrasValor(key, value))
                Log(LOG_INFO, "%s, section [%s], line %d: %s=%s holds \"//\" after a blank; a comment must stand on "
                    "a line of its own, so the text from \"//\" on is read as part of the value", FileName,
                    section.Nombre.c_str(), Linea, key, value);
            Define(section, key, value);
        }
        return false;
    }

    // Every non-empty trimmed line up to "}}}*" becomes key(0), key(1), ...
    void ReadBlock(CIniFile::CSeccion& section, const char* key) {
        std::string name = std::string(key) + "(";
        const size_t stem = name.size();
        bool lastLine = false;
        int number = 0;
        while (NextLine(lastLine)) {
            if (Largo == 0) return;
            const char* text = TrimInPlace(Texto);
            if (strcmp(text, "}}}*") == 0) return;
            if (!*text) continue;
            name.resize(stem);
            name += std::to_string(number++);
            name += ')';
            Define(section, name.c_str(), text);
        }
    }

    void Include(const std::string& name) {
        // Deeper nesting, and with it any include cycle, is ignored; so are includes beyond a
        // total, which a file including itself several times would otherwise multiply.
        if (Depth + 1 > CIniFile::MAX_INCLUDE_DEPTH || FilesLeft <= 0) return;
        FilesLeft--;
        CString path = ComposeFileName(FolderOf(FileName).c_str(), name.c_str());
        if (!Ini.AddFileAt(path.c_str(), Tipo, Depth + 1, FilesLeft))
            Log(LOG_WARNING, "%s, line %d: #include \"%s\" finds no file %s; the sections and keys it would bring "
                "are missing", FileName, Linea, name.c_str(), path.c_str());
    }

    void Define(CIniFile::CSeccion& section, const char* key, const char* value) {
        int earlier = section.Define(key, value, Lectura, Linea);
        if (earlier > 0)
            Log(LOG_INFO, "%s, section [%s], line %d: %s is written again in the section (earlier at line %d); "
                "the later value counts", FileName, section.Nombre.c_str(), Linea, key, earlier);
    }
};

// ---------------------------------------------------------------------------------------------
// CIniFile::CSeccion

void CIniFile::CSeccion::ActualizarIndice() const {
    if (!Indice.Covers(Idents.Count)) Indice.Rebuild(Idents);
}

int CIniFile::CSeccion::Find(const char* key) const {
    ActualizarIndice();
    return Indice.Find(Idents, key);
}

// The redefinition rule: the old key goes, the new one comes last.
int CIniFile::CSeccion::Define(const char* key, const char* value, unsigned lectura, int linea) {
    ActualizarIndice();
    SIdent* ident = new SIdent(key, value);
    ident->Lectura = lectura;
    ident->Linea = linea;
    int existing = Indice.Append(Idents, Idents.Add(ident));
    if (existing < 0) return 0;
    SIdent* earlier = Idents.Lista[existing];
    int earlierLine = earlier->Lectura == lectura ? earlier->Linea : 0;
    Idents.Lista[existing] = nullptr;
    delete earlier;
    if (++Huecos * 2 > Idents.Count) QuitarHuecos();
    return earlierLine;
}

void CIniFile::CSeccion::QuitarHuecos() {
    if (Huecos == 0) return;
    int kept = 0;
    for (int i = 0; i < Idents.Count; i++)
        if (Idents.Lista[i]) Idents.Lista[kept++] = Idents.Lista[i];
    Idents.Count = kept;
    Idents.Ajustar();
    Huecos = 0;
    Indice.Clear();
}

CIniFile::CIniFile(CMgrRecursos* mgr) : TipoArchivo(TIPO_RECURSO), Id(0) {
    if (mgr) pMgrRecursos = mgr;
    Register();
}

CIniFile::CIniFile(const char* fileName, ETipoDeArchivo tipo) : TipoArchivo(tipo), Id(0) {
    Register();
    FileOpen(fileName, tipo);
}

CIniFile::~CIniFile() { Registro().erase(Id); }

void CIniFile::Register() {
    ENGINE_ASSERT(g_NextHandle < INT_MAX);
    Id = g_NextHandle++;
    Registro()[Id] = this;
}

CIniFile* CIniFile::FromHandle(int handle) {
    auto found = Registro().find(handle);
    return found == Registro().end() ? nullptr : found->second;
}

bool CIniFile::FileOpen(const char* fileName, ETipoDeArchivo tipo) {
    NombreArchivo = fileName ? fileName : "";
    TipoArchivo = tipo;
    return AddFile(fileName, tipo);
}

bool CIniFile::AddFile(const char* fileName, ETipoDeArchivo tipo) {
    int filesLeft = MAX_INCLUDED_FILES;
    bool opened = AddFileAt(fileName, tipo, 0, filesLeft);
    for (int i = 0; i < Secciones.Count; i++) Secciones[i].QuitarHuecos();
    return opened;
}

bool CIniFile::AddFileAt(const char* fileName, ETipoDeArchivo tipo, int depth, int& filesLeft) {
    if (!fileName || !pMgrRecursos) return false;
    FILE* file = pMgrRecursos->fopen(fileName, tipo);
    if (!file) return false;
    CIniFileParser(*this, file, fileName, tipo, depth, filesLeft).Run();
    fclose(file);
    return true;
}

int CIniFile::IndiceSeccion(const char* name) const {
    if (!IndiceSecciones.Covers(Secciones.Count)) IndiceSecciones.Rebuild(Secciones);
    return IndiceSecciones.Find(Secciones, name);
}

CIniFile::CSeccion* CIniFile::SeccionParaCabecera(const std::string& name) {
    int existing = IndiceSeccion(name.c_str());
    if (existing >= 0) return &Secciones[existing];
    CSeccion* section = new CSeccion();
    section->Nombre = name;
    IndiceSecciones.Append(Secciones, Secciones.Add(section));
    return section;
}

const CIniFile::CSeccion* CIniFile::FindSection(const char* section) const {
    int index = IndiceSeccion(section);
    return index < 0 ? nullptr : &Secciones[index];
}

const char* CIniFile::FindValue(const char* section, const char* key) const {
    const CSeccion* found = FindSection(section);
    if (!found) return nullptr;
    int index = found->Find(key);
    return index < 0 ? nullptr : found->Idents[index].Valor.c_str();
}

void CIniFile::ReadString(const char* section, const char* key, char* buffer, size_t size) const {
    ENGINE_ASSERT(buffer);
    if (const char* value = FindValue(section, key)) CopyToBuffer(buffer, size, value);
}

void CIniFile::ReadString(const char* section, const char* key, CString& value) const {
    if (const char* found = FindValue(section, key)) value = found;
}

void CIniFile::ReadString(const char* section, const char* key, std::string& value) const {
    if (const char* found = FindValue(section, key)) value = found;
}

std::string CIniFile::GetString(const char* section, const char* key, const char* def) const {
    const char* found = FindValue(section, key);
    return found ? found : (def ? def : "");
}

int CIniFile::ReadInteger(const char* section, const char* key, int def) const {
    const char* value = FindValue(section, key);
    if (!value) return def;
    long number = strtol(value, nullptr, 10);
    if (number > INT_MAX) return INT_MAX;
    if (number < INT_MIN) return INT_MIN;
    return (int)number;
}

float CIniFile::ReadFloat(const char* section, const char* key, float def) const {
    // The default goes through the same text form as a stored value.
    char printed[1024];
    snprintf(printed, sizeof(printed), "%2.3f", (double)def);
    const char* value = FindValue(section, key);
    return strtof(value ? value : printed, nullptr);
}

const char* CIniFile::SectionName(int index) const {
    return Secciones.Is(index) ? Secciones[index].Nombre.c_str() : nullptr;
}

int CIniFile::NumIdents(const char* section) const {
    const CSeccion* found = FindSection(section);
    return found ? found->Idents.Count : 0;
}

const char* CIniFile::IdentName(const char* section, int index) const {
    const CSeccion* found = FindSection(section);
    if (!found || !found->Idents.Is(index)) return nullptr;
    return found->Idents[index].Nombre.c_str();
}

char* CIniFile::GetSection(int index, char* buffer, size_t size) const {
    ENGINE_ASSERT(buffer);
    CopyToBuffer(buffer, size, "");
    const char* name = SectionName(index);
    if (!name || size == 0) return nullptr;
    CopyToBuffer(buffer, size, name);
    return buffer;
}

char* CIniFile::GetIdent(const char* section, int index, char* buffer, size_t size) const {
    ENGINE_ASSERT(buffer && "Ident");
    CopyToBuffer(buffer, size, "");
    const char* name = IdentName(section, index);
    if (!name || size == 0) return nullptr;
    CopyToBuffer(buffer, size, name);
    return buffer;
}

CString CIniFile::GetFullFileName() const {
    if (!pMgrRecursos) return CString();
    char* path = pMgrRecursos->GetFile(NombreArchivo.c_str(), TipoArchivo);
    if (!path) return CString();
    CString result(path);
    free(path);
    return result;
}

char* CIniFile::ReadMem(const char* section, const char* key, int& size) const {
    size = 0;
    if (!key) return nullptr;
    int declared = ReadInteger(section, (std::string(key) + ".Size").c_str(), 0);
    if (declared <= 0 || declared > MAX_MEM_SIZE) return nullptr;
    size = declared;
    char* block = (char*)calloc((size_t)declared + 10, 1);
    ENGINE_ASSERT(block);
    const CSeccion* found = FindSection(section);
    std::string prefix = std::string(key) + ".Mem(";
    for (int i = 0; found && i < found->Idents.Count; i++) {
        const SIdent& ident = found->Idents[i];
        if (strncasecmp(ident.Nombre.c_str(), prefix.c_str(), prefix.size()) != 0) continue;
        size_t pos = prefix.size();
        long long offset = 0;
        if (!ScanInt(ident.Nombre.c_str(), pos, offset) || offset < 0 || offset >= declared) continue;
        for (const char* hex = ident.Valor.c_str(); offset < declared; hex += 2) {
            int high = HexDigit(hex[0]);
            int low = high < 0 ? -1 : HexDigit(hex[1]);
            if (low < 0) break;
            block[offset++] = (char)(high * 16 + low);
        }
    }
    return block;
}

// ---------------------------------------------------------------------------------------------
// COutputIniFile

namespace {

// Text as it must be written so that it reads back as one key line of its section.
std::string Sanitize(const char* text, const char* from, const char* to) {
    std::string result = text ? text : "";
    for (char& c : result) {
        if (c == '\r' || c == '\n') c = ' ';
        for (size_t k = 0; from[k]; k++)
            if (c == from[k]) c = to[k];
    }
    return result;
}

}  // namespace

COutputIniFile::COutputIniFile(CMgrRecursos* mgr) {
    if (mgr) pMgrRecursos = mgr;
}

COutputIniFile::~COutputIniFile() {}

int COutputIniFile::SSeccion::Find(const char* key) const {
    if (!Indice.Covers(Idents.Count)) Indice.Rebuild(Idents);
    return Indice.Find(Idents, key);
}

// A key already there keeps its place and takes the new value; a new one comes last.
void COutputIniFile::SSeccion::Define(const std::string& key, const std::string& value) {
    int existing = Find(key.c_str());
    if (existing >= 0) {
        Idents[existing].Valor = value;
        return;
    }
    SIdent* ident = new SIdent();
    ident->Nombre = key;
    ident->Valor = value;
    Indice.Append(Idents, Idents.Add(ident));
}

COutputIniFile::SSeccion* COutputIniFile::FindSection(const char* section) const {
    if (!IndiceSecciones.Covers(Secciones.Count)) IndiceSecciones.Rebuild(Secciones);
    int index = IndiceSecciones.Find(Secciones, section);
    return index < 0 ? nullptr : &Secciones[index];
}

COutputIniFile::SSeccion* COutputIniFile::SeccionParaEscribir(const std::string& name) {
    if (SSeccion* found = FindSection(name.c_str())) return found;
    SSeccion* section = new SSeccion();
    section->Nombre = name;
    IndiceSecciones.Append(Secciones, Secciones.Add(section));
    return section;
}

void COutputIniFile::WriteString(const char* section, const char* key, const char* value) {
    std::string sectionName = Sanitize(section, "[]", "()");
    std::string keyName = Sanitize(key, "[", "(");
    std::string text = Sanitize(value, "[", "(");
    // A value that reads back as the start of a multi-line block would swallow what follows.
    if (Trim(text) == "*{{{") text[text.rfind('{')] = '(';
    // "key=value" within one line read.
    if (keyName.size() > (size_t)CIniFile::MAX_LINE - 1) keyName.resize(CIniFile::MAX_LINE - 1);
    size_t room = CIniFile::MAX_LINE - keyName.size() - 1;
    if (text.size() > room) text.resize(room);
    SeccionParaEscribir(sectionName)->Define(keyName, text);
}

void COutputIniFile::WriteInteger(const char* section, const char* key, int value) {
    WriteString(section, key, std::to_string(value).c_str());
}

void COutputIniFile::WriteMem(const char* section, const char* key, const void* data, int size) {
    std::string name = key ? key : "";
    if (!data || size < 0) size = 0;
    WriteInteger(section, (name + ".Size").c_str(), size);
    const unsigned char* bytes = (const unsigned char*)data;
    static const char kHex[] = "0123456789ABCDEF";
    for (int offset = 0; offset < size; offset += 64) {
        std::string line;
        for (int i = offset; i < size && i < offset + 64; i++) {
            line += kHex[bytes[i] >> 4];
            line += kHex[bytes[i] & 15];
        }
        WriteString(section, (name + ".Mem(" + std::to_string(offset) + ")").c_str(), line.c_str());
    }
}

const char* COutputIniFile::FindValue(const char* section, const char* key) const {
    SSeccion* found = section ? FindSection(section) : nullptr;
    int index = found && key ? found->Find(key) : -1;
    return index < 0 ? nullptr : found->Idents[index].Valor.c_str();
}

void COutputIniFile::Clear() {
    Secciones.Clear();
    IndiceSecciones.Clear();
}

// Every failure is logged with the file's name in the game folder.
bool COutputIniFile::Save(const char* fileName, ETipoDeArchivo tipo) const {
    if (!NombreAdmitido(fileName, tipo)) return false;
    std::string nombre, mostrado, motivo;
    CDescriptor carpeta = Destino(fileName, tipo, nombre, mostrado, motivo);
    if (carpeta.Valido() && EscribirSustituyendo(carpeta.Get(), nombre, Texto(), motivo)) return true;
    return Fallo(mostrado, motivo);
}

bool COutputIniFile::NombreAdmitido(const char* fileName, ETipoDeArchivo tipo) {
    return tipo != TIPO_GUARDADO || CMgrRecursos::NombreDeGuardadoAdmitido(fileName);
}

bool COutputIniFile::Fallo(const std::string& mostrado, const std::string& motivo) {
    Log(LOG_ERROR, "cannot save %s: %s; nothing is written", mostrado.c_str(), motivo.c_str());
    return false;
}

// Saved files go to the saved folder; a resource is written only over one that is on disk.
CDescriptor COutputIniFile::Destino(const char* fileName, ETipoDeArchivo tipo, std::string& nombre,
                                    std::string& mostrado, std::string& motivo) const {
    mostrado = fileName ? fileName : "";
    if (!pMgrRecursos || !fileName) {
        motivo = "no game folder is open";
        return CDescriptor();
    }
    if (tipo == TIPO_GUARDADO) {
        mostrado = std::string("saved/") + fileName;
        return pMgrRecursos->CarpetaDeGuardado(fileName, nombre, motivo);
    }
    char* path = pMgrRecursos->GetFile(fileName, tipo);
    if (!path) {
        motivo = "there is no such file in the game's resources";
        return CDescriptor();
    }
    const std::string base = pMgrRecursos->DirBase ? pMgrRecursos->DirBase : "";
    mostrado = path;
    free(path);
    if (mostrado.compare(0, base.size(), base) == 0) mostrado.erase(0, base.size());
    return pMgrRecursos->CarpetaDeArchivoDelJuego(mostrado.c_str(), nombre, motivo);
}

std::string COutputIniFile::Texto() const {
    std::string texto;
    for (int s = 0; s < Secciones.Count; s++) {
        const SSeccion& section = Secciones[s];
        texto += "[" + section.Nombre.str() + "]\n";
        for (int k = 0; k < section.Idents.Count; k++) {
            const char* key = section.Idents[k].Nombre.c_str();
            // A blank keeps such a key from reading back as a comment or an include.
            if (key[0] == '#' || (key[0] == '/' && key[1] == '/')) texto += ' ';
            texto += key;
            texto += '=';
            texto += section.Idents[k].Valor.c_str();
            texto += '\n';
        }
        texto += '\n';
    }
    return texto;
}
