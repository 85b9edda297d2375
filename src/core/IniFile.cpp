#include "IniFile.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <unordered_map>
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
size_t SkipBlanks(const std::string& text, size_t i) {
    while (i < text.size() && isspace((unsigned char)text[i])) i++;
    return i;
}

// " [ %[^]] ] ": the name is everything after "[" and its white space up to the first "]"
// (or the end of the line, line end included); at least one character.
bool ParseHeader(const std::string& line, std::string& name) {
    size_t i = SkipBlanks(line, 0);
    if (i >= line.size() || line[i] != '[') return false;
    i = SkipBlanks(line, i + 1);
    size_t close = line.find(']', i);
    std::string text = line.substr(i, close == std::string::npos ? std::string::npos : close - i);
    if (text.empty()) return false;
    name = text;
    return true;
}

// "#include", white space, a double quote, white space, then the name up to the next quote
// (the closing quote may be missing); trailing white space is not part of the name.
bool ParseInclude(const std::string& line, std::string& name) {
    static const char kInclude[] = "#include";
    if (line.compare(0, sizeof(kInclude) - 1, kInclude) != 0) return false;
    size_t i = SkipBlanks(line, sizeof(kInclude) - 1);
    if (i >= line.size() || line[i] != '"') return false;
    i = SkipBlanks(line, i + 1);
    size_t close = line.find('"', i);
    std::string text = line.substr(i, close == std::string::npos ? std::string::npos : close - i);
    if (text.empty()) return false;
    name = Trim(text);
    return !name.empty();
}

// " %[^=] = %[^\n] " with both parts present, then both trimmed.
bool ParseKey(const std::string& line, std::string& key, std::string& value) {
    size_t i = SkipBlanks(line, 0);
    size_t eq = line.find('=', i);
    if (eq == std::string::npos || eq == i) return false;
    size_t j = SkipBlanks(line, eq + 1);
    if (j >= line.size()) return false;
    size_t lineEnd = line.find('\n', j);
    key = Trim(line.substr(i, eq - i));
    value = Trim(line.substr(j, lineEnd == std::string::npos ? std::string::npos : lineEnd - j));
    return !key.empty() && !value.empty();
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
        : Ini(ini), File(file), FileName(fileName), Tipo(tipo), Depth(depth), FilesLeft(filesLeft) {}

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
    CIniFile& Ini;
    FILE* File;
    const char* FileName;
    ETipoDeArchivo Tipo;
    int Depth;
    int& FilesLeft;
    int Linea = 0;              // of the text last read
    bool LineaAcabada = true;   // the last read ended its line
    // Sections headed in this file, with the line of their first header.
    std::unordered_map<const CIniFile::CSeccion*, int> Cabeceras;
    // Keys defined by this file (includes apart), with their line: a key written twice in one
    // file is worth a note, one an include redefines is not.
    std::unordered_map<const CIniFile::SIdent*, int> Claves;

    // An include may join a section on purpose; the same file writing it twice is worth a note.
    void NoteSectionAgain(const CIniFile::CSeccion& section) {
        auto seen = Cabeceras.emplace(&section, Linea);
        if (seen.second) return;
        Log(LOG_INFO, "%s, line %d: section [%s] is written again (first at line %d); both are read as one "
            "section, and a key written in both keeps the later value", FileName, Linea, section.Nombre.c_str(),
            seen.first->second);
    }

    // One read of at most MAX_LINE bytes. 'unterminated' tells a last line without a line end.
    bool NextLine(std::string& line, bool& unterminated) {
        char buffer[CIniFile::MAX_LINE + 1];
        if (!fgets(buffer, sizeof(buffer), File)) return false;
        line.assign(buffer);
        if (LineaAcabada) Linea++;
        LineaAcabada = !line.empty() && line.back() == '\n';
        unterminated = false;
        if (line.empty() || line.back() != '\n') {
            int next = getc(File);
            if (next == EOF) unterminated = true;
            else ungetc(next, File);
        }
        return true;
    }

    bool FindFirstHeader(std::string& header, bool& unterminated) {
        std::string line;
        while (NextLine(line, unterminated))
            if (ParseHeader(line, header)) return true;
        return false;
    }

    // Reads the lines of a section. True with the next header when one ends it; false when the
    // file (or its readable part) ends.
    bool ReadSection(CIniFile::CSeccion& section, std::string& header, bool& unterminated) {
        std::string line, key, value;
        bool lastLine = false;
        while (NextLine(line, lastLine)) {
            if (line.find('[') != std::string::npos) {
                unterminated = lastLine;
                return ParseHeader(line, header);
            }
            if (line.empty()) return false;  // first byte NUL
            if (line[0] == '#' && ParseInclude(line, key)) {
                Include(key);
            } else if (line.compare(0, 2, "//") == 0) {
                continue;
            } else if (ParseKey(line, key, value)) {
                if (value == "*{{{") ReadBlock(section, key);
                else Define(section, key, value);
            }
        }
        return false;
    }

    // Every non-empty trimmed line up to "}}}*" becomes key(0), key(1), ...
    void ReadBlock(CIniFile::CSeccion& section, const std::string& key) {
        std::string line;
        bool lastLine = false;
        int number = 0;
        while (NextLine(line, lastLine)) {
            if (line.empty()) return;
            std::string text = Trim(line);
            if (text == "}}}*") return;
            if (text.empty()) continue;
            Define(section, key + "(" + std::to_string(number++) + ")", text);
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

    void Define(CIniFile::CSeccion& section, const std::string& key, const std::string& value) {
        const CIniFile::SIdent* earlier = nullptr;
        const CIniFile::SIdent& ident = section.Define(key, value, earlier);
        Claves.emplace(&ident, Linea);
        auto mine = earlier ? Claves.find(earlier) : Claves.end();
        if (mine != Claves.end())
            Log(LOG_INFO, "%s, section [%s], line %d: %s is written again in the section (earlier at line %d); "
                "the later value counts", FileName, section.Nombre.c_str(), Linea, key.c_str(), mine->second);
    }
};

// ---------------------------------------------------------------------------------------------
// CIniFile

// ---------------------------------------------------------------------------------------------
// CIniFile::CSeccion

void CIniFile::CSeccion::ActualizarIndice() const {
    if (!Indice.Covers(Idents.Count)) Indice.Rebuild(Idents);
}

int CIniFile::CSeccion::Find(const char* key) const {
    ActualizarIndice();
    return Indice.Find(Idents, key);
}

// The redefinition rule: the old key goes, the new one comes last. The old one is only marked
// here and dropped by QuitarRedefinidas when the read ends.
const CIniFile::SIdent& CIniFile::CSeccion::Define(const std::string& key, const std::string& value,
                                                  const SIdent*& earlier) {
    ActualizarIndice();
    SIdent* ident = new SIdent();
    ident->Nombre = key;
    ident->Valor = value;
    int existing = Indice.Append(Idents, Idents.Add(ident));
    earlier = nullptr;
    if (existing >= 0) {
        Redefinidas.push_back(existing);
        earlier = &Idents[existing];
    }
    return *ident;
}

void CIniFile::CSeccion::QuitarRedefinidas() {
    if (Redefinidas.empty()) return;
    std::vector<bool> gone((size_t)Idents.Count, false);
    for (int index : Redefinidas) gone[(size_t)index] = true;
    Redefinidas.clear();
    int kept = 0;
    for (int i = 0; i < Idents.Count; i++) {
        if (gone[(size_t)i]) delete Idents.Lista[i];
        else Idents.Lista[kept++] = Idents.Lista[i];
    }
    Idents.Count = kept;
    Idents.Ajustar();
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
    for (int i = 0; i < Secciones.Count; i++) Secciones[i].QuitarRedefinidas();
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
