/*
 * Reads a definition file and the files it includes into sections of key/value pairs, then answers
 * lookups by section and key. CLectorDeReferencia opens each file through the resource manager and
 * hands it to CParserDeReferencia, which reads lines, opens or reuses a section at each header and
 * stores every key through Define. An include parses the named file recursively into the same
 * reader, under a depth limit and a file budget shared by the whole read. Only after every file is
 * read does the constructor drop entries that a later definition replaced.
 */
#include "LectorDeReferencia.h"

#include <cctype>
#include <cstdio>

#include "IniFile.h"

namespace {

std::string Trim(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsSpace(text[begin])) begin++;
    while (end > begin && IsSpace(text[end - 1])) end--;
    return text.substr(begin, end - begin);
}

size_t SkipBlanks(const std::string& text, size_t i) {
    while (i < text.size() && isspace((unsigned char)text[i])) i++;
    return i;
}

// Skips blanks before and after '[' and keeps text up to ']' or to the end of the line; an empty
// name is rejected.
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

// Splits at the first '=' and trims both sides; "  Ancho = 80\n" gives key "Ancho" and value "80".
// A line with no key or no value is rejected.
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

// "menus/main.ini" gives "menus"; a name with no separator gives an empty folder.
std::string FolderOf(const char* fileName) {
    std::string name = fileName;
    size_t cut = name.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : name.substr(0, cut);
}

}  // namespace

class CParserDeReferencia {
public:
    CParserDeReferencia(CLectorDeReferencia& ini, FILE* file, const char* fileName, ETipoDeArchivo tipo, int depth,
                        int& filesLeft)
        : Ini(ini), File(file), FileName(fileName), Tipo(tipo), Depth(depth), FilesLeft(filesLeft) {}

    void Run() {
        std::string header;
        bool unterminated = false;
        if (!FindFirstHeader(header, unterminated)) return;
        // "****" ends the file, as does a last line with no newline.
        while (header != "****" && !unterminated) {
            CLectorDeReferencia::SSeccion* section = Ini.SeccionParaCabecera(header);
            if (!ReadSection(*section, header, unterminated)) return;
        }
    }

private:
    CLectorDeReferencia& Ini;
    FILE* File;
    const char* FileName;
    ETipoDeArchivo Tipo;
    int Depth;
    int& FilesLeft;

    // A line longer than MAX_LINE comes back in pieces. The one-character peek tells a piece that
    // happens to end the file from the true final line without a newline.
    bool NextLine(std::string& line, bool& unterminated) {
        char buffer[CIniFile::MAX_LINE + 1];
        if (!fgets(buffer, sizeof(buffer), File)) return false;
        line.assign(buffer);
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

    bool ReadSection(CLectorDeReferencia::SSeccion& section, std::string& header, bool& unterminated) {
        std::string line, key, value;
        bool lastLine = false;
        while (NextLine(line, lastLine)) {
            // Any line holding '[' anywhere ends the section; when it does not parse as a header,
            // reading of this file stops.
            if (line.find('[') != std::string::npos) {
                unterminated = lastLine;
                return ParseHeader(line, header);
            }
            if (line.empty()) return false;
            if (line[0] == '#' && ParseInclude(line, key)) {
                Include(key);
            } else if (line.compare(0, 2, "//") == 0) {
                continue;
            } else if (ParseKey(line, key, value)) {
                // "*{{{" opens a block of lines under one key, read by ReadBlock.
                if (value == "*{{{") ReadBlock(section, key);
                else CLectorDeReferencia::Define(section, key, value);
            }
        }
        return false;
    }

    // Each non-blank line up to "}}}*" becomes key(n), counting from 0; blank lines use no number.
    // Lines "a", "", "b" under Texto give Texto(0)=a and Texto(1)=b.
    void ReadBlock(CLectorDeReferencia::SSeccion& section, const std::string& key) {
        std::string line;
        bool lastLine = false;
        int number = 0;
        while (NextLine(line, lastLine)) {
            if (line.empty()) return;
            std::string text = Trim(line);
            if (text == "}}}*") return;
            if (text.empty()) continue;
            CLectorDeReferencia::Define(section, key + "(" + std::to_string(number++) + ")", text);
        }
    }

    // The budget is spent before the file is opened, so a missing include still uses one file. The
    // path is taken relative to the folder of the including file.
    void Include(const std::string& name) {
        if (Depth + 1 > CIniFile::MAX_INCLUDE_DEPTH || FilesLeft <= 0) return;
        FilesLeft--;
        CString path = ComposeFileName(FolderOf(FileName).c_str(), name.c_str());
        Ini.AddFileAt(path.c_str(), Tipo, Depth + 1, FilesLeft);
    }
};

CLectorDeReferencia::CLectorDeReferencia(const char* fileName, ETipoDeArchivo tipo) {
    int filesLeft = CIniFile::MAX_INCLUDED_FILES;
    AddFileAt(fileName, tipo, 0, filesLeft);
    // Redefined entries are removed only here, once every include has been read.
    for (int i = 0; i < Secciones.Count; i++) QuitarRedefinidas(Secciones[i]);
}

bool CLectorDeReferencia::AddFileAt(const char* fileName, ETipoDeArchivo tipo, int depth, int& filesLeft) {
    FILE* file = CIniFile::pMgrRecursos ? CIniFile::pMgrRecursos->fopen(fileName, tipo) : nullptr;
    if (!file) return false;
    CParserDeReferencia(*this, file, fileName, tipo, depth, filesLeft).Run();
    fclose(file);
    return true;
}

// A header that was already seen reuses its section, so a section split over several headers or
// files is merged. The index is rebuilt whenever it no longer covers every section.
CLectorDeReferencia::SSeccion* CLectorDeReferencia::SeccionParaCabecera(const std::string& name) {
    if (!IndiceSecciones.Covers(Secciones.Count)) IndiceSecciones.Rebuild(Secciones);
    int existing = IndiceSecciones.Find(Secciones, name.c_str());
    if (existing >= 0) return &Secciones[existing];
    SSeccion* section = new SSeccion();
    section->Nombre = name;
    IndiceSecciones.Append(Secciones, Secciones.Add(section));
    return section;
}

void CLectorDeReferencia::Define(SSeccion& section, const std::string& key, const std::string& value) {
    if (!section.Indice.Covers(section.Idents.Count)) section.Indice.Rebuild(section.Idents);
    SIdent* ident = new SIdent();
    ident->Nombre = key;
    ident->Valor = value;
    // A non-negative result from Append is recorded as redefined, and that entry is removed later
    // by QuitarRedefinidas.
    int existing = section.Indice.Append(section.Idents, section.Idents.Add(ident));
    if (existing >= 0) section.Redefinidas.push_back(existing);
}

// Compacts the list in place and deletes the marked entries, keeping order. For [A, B, A'] with
// {0} marked, it leaves [B, A'] and Count 2. The cleared index is rebuilt on the next lookup.
void CLectorDeReferencia::QuitarRedefinidas(SSeccion& section) {
    if (section.Redefinidas.empty()) return;
    std::vector<bool> gone((size_t)section.Idents.Count, false);
    for (int index : section.Redefinidas) gone[(size_t)index] = true;
    section.Redefinidas.clear();
    int kept = 0;
    for (int i = 0; i < section.Idents.Count; i++) {
        if (gone[(size_t)i]) delete section.Idents.Lista[i];
        else section.Idents.Lista[kept++] = section.Idents.Lista[i];
    }
    section.Idents.Count = kept;
    section.Idents.Ajustar();
    section.Indice.Clear();
}

const char* CLectorDeReferencia::FindValue(const char* section, const char* key) {
    if (!IndiceSecciones.Covers(Secciones.Count)) IndiceSecciones.Rebuild(Secciones);
    int s = IndiceSecciones.Find(Secciones, section);
    if (s < 0) return nullptr;
    SSeccion& found = Secciones[s];
    if (!found.Indice.Covers(found.Idents.Count)) found.Indice.Rebuild(found.Idents);
    int k = found.Indice.Find(found.Idents, key);
    // Returns null when the section or the key is missing; otherwise the pointer is into the
    // stored value, so it stays valid only while the reader does.
    return k < 0 ? nullptr : found.Idents[k].Valor.c_str();
}
