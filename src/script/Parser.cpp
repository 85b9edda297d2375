// CScript::Init with a definition file: the script compiler's entry point.
#include "Parser.h"

#include "IniFile.h"
#include "Log.h"

#include <strings.h>

namespace {

// The hot area key is read into a 256-byte buffer.
constexpr size_t MAX_HOTAREA_TEXT = 255;

std::string ValueOf(CIniFile& file, const char* section, const char* key) {
    std::string value;
    file.ReadString(section, key, value);
    return value;
}

}  // namespace

void CScript::ReadAttributes(CIniFile& file, const char* section) {
    std::string area = ValueOf(file, section, "HotArea(0)").substr(0, MAX_HOTAREA_TEXT);
    std::vector<SScanField> corners = ScanPattern(area, "( %i , %i , %i , %i )");
    int* fields[] = {&HotArea.left, &HotArea.top, &HotArea.right, &HotArea.bottom};
    for (size_t i = 0; i < corners.size(); i++) *fields[i] = corners[i].Value;
    file.ReadString(section, "Enabled", Enabled);
    file.ReadString(section, "AcceptObjects", AcceptObjectsExpr);
    file.ReadString(section, "DefaultObject", DefaultObject);
    file.ReadString(section, "Cursor", Cursor);
    file.ReadString(section, "IsTransparent", IsTransparentExpr);
}

void CScript::Init(CIniFile& file, const char* section, const char* name, bool withOnCancel) {
    if (!section) section = "";
    bool named = name && *name;
    FileName = file.NombreArchivo;
    Name = named ? std::string(section) + "." + name : std::string(section);
    Id = ValueOf(file, "FileInfo", "Main") + "." + Name.str();
    PC = 0;
    ReadAttributes(file, section);

    CScriptLines lines(named ? name : nullptr);
    if (const CIniFile::CSeccion* found = file.FindSection(section))
        for (int i = 0; i < found->Idents.Count; i++)
            lines.AddKey(found->Idents[i].Nombre.c_str(), found->Idents[i].Valor.c_str());
    CScriptCompiler compiler(LstTokens);
    for (const auto& line : lines.Lines()) {
        compiler.Linea = line.first;
        if (!compiler.CompileLine(line.second))
            Log(LOG_WARNING, "%s, script %s, line %d: \"%s\" is no keyword, label, assignment or call; it is skipped",
                FileName.c_str(), Id.c_str(), line.first, line.second.c_str());
    }

    if (withOnCancel && !OnCancel && !(named && strcasecmp(name, "OnCancel") == 0)) {
        OnCancel = new CScript();
        std::string cancelName = named ? std::string(name) + ".OnCancel" : std::string("OnCancel");
        OnCancel->Init(file, section, cancelName.c_str(), false);
    }
}
