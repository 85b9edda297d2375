// CScript::Init with a definition file: the script compiler's entry point.
#include "Parser.h"

#include "Expresion.h"
#include "IniFile.h"
#include "Log.h"

#include <cctype>
#include <cstring>
#include <strings.h>

namespace {

// The hot area key is read into a 256-byte buffer.
constexpr size_t MAX_HOTAREA_TEXT = 255;

// value starts empty, so a key that ReadString does not fill reads as empty.
std::string ValueOf(CIniFile& file, const char* section, const char* key) {
    std::string value;
    file.ReadString(section, key, value);
    return value;
}

// A value with a single double quote loses what follows it.
bool LosesTextAfterQuote(const char* value) {
    // Examples: `say "hi` gives true; `say "hi"` has two quotes and gives false; a lone quote
    // followed only by blanks gives false.
    const char* quote = strchr(value, '"');
    if (!quote || strchr(quote + 1, '"')) return false;
    for (const char* p = quote + 1; *p; p++)
        if (!isspace((unsigned char)*p)) return true;
    return false;
}

// This text ends the warning for a value left ending in an operator.
const char EFECTO_OPERADOR_FINAL[] = "the missing operand counts as 0";

// The operator an expression ends in, or 0.
char TrailingOperator(const std::string& expression) {
    // Examples: "Puntos +" gives '+', "a ==" gives '=', "a + 1" gives 0, and an all-blank text
    // gives 0.
    size_t last = expression.find_last_not_of(" \t");
    if (last == std::string::npos) return 0;
    char c = expression[last];
    return strchr("+-*/%<>=&|!", c) ? c : 0;
}

}  // namespace

void CScript::ReadAttributes(CIniFile& file, const char* section) {
    // The key is cut to 255 characters, as in the 256-byte buffer. Corners are filled in left,
    // top, right, bottom order, and only as many as were scanned; the rest keep their earlier
    // values.
    std::string area = ValueOf(file, section, "HotArea(0)").substr(0, MAX_HOTAREA_TEXT);
    std::vector<SScanField> corners = ScanPattern(area, "( %i , %i , %i , %i )");
    int* fields[] = {&HotArea.left, &HotArea.top, &HotArea.right, &HotArea.bottom};
    for (size_t i = 0; i < corners.size(); i++) *fields[i] = corners[i].Value;
    file.ReadString(section, "Enabled", Enabled);
    file.ReadString(section, "AcceptObjects", AcceptObjectsExpr);
    file.ReadString(section, "DefaultObject", DefaultObject);
    file.ReadString(section, "Cursor", Cursor);
    file.ReadString(section, "IsTransparent", IsTransparentExpr);
    // A bracket fault is logged for each of the three expression keys that the section has.
    for (const char* key : {"Enabled", "AcceptObjects", "IsTransparent"})
        if (const char* value = file.FindValue(section, key))
            CExpresion::LogBracketFault(file.NombreArchivo.c_str(), section, key, value);
}

SOrigenLog CScript::Origen(int linea) const { return SOrigenLog::Script(FileName.c_str(), Id.c_str(), linea); }

// Compiles the lines, naming each line that is lost or does not do what it seems to.
void CScript::Compile(const CScriptLines& lines) {
    // The compiler appends tokens to LstTokens and keeps the block depth. abiertos works as a
    // stack of the lines that opened blocks.
    CScriptCompiler compiler(LstTokens);
    std::vector<std::pair<int, std::string>> abiertos;  // IF lines whose "}" has not come yet
    for (const auto& line : lines.Lines()) {
        // The token count and depth before each line mark which tokens the line added and whether
        // it opened or closed a block.
        int primero = LstTokens.Count, profundidad = compiler.Depth();
        compiler.Linea = line.first;
        if (!compiler.CompileLine(line.second))
            LogDesde(LOG_WARNING, Origen(line.first), "\"%s\" is no keyword, label, assignment or call; it is skipped",
                     line.second.c_str());
        LogUnfinishedLine(primero, line.first, line.second);
        for (int i = primero; i < LstTokens.Count; i++) {
            const SIf* si = LstTokens[i].GetIf();
            const char* fault = si ? CExpresion::BracketFault(si->Condicion.c_str()) : nullptr;
            if (fault)
                LogDesde(LOG_WARNING, Origen(line.first), "the condition %s has %s", si->Condicion.c_str(), fault);
        }
        if (compiler.Depth() > profundidad) abiertos.push_back(line);
        else if (compiler.Depth() < profundidad && !abiertos.empty()) abiertos.pop_back();
    }
    for (const auto& abierto : abiertos)
        LogDesde(LOG_WARNING, Origen(abierto.first), "\"%s\" has no closing }; when its condition is false, the rest "
                 "of the script is skipped", abierto.second.c_str());
}

// A call left open runs as if its ")" ended the line; a variable's value that ends in an operator
// is still evaluated. Conditions have their own note.
void CScript::LogUnfinishedLine(int firstToken, int lineNumber, const std::string& text) {
    // Only a line that compiled into tokens and begins with a call is checked, and each line gets
    // at most one of the two notes.
    if (firstToken >= LstTokens.Count) return;
    const SFunc* func = LstTokens[firstToken].GetFunc();
    if (!func) return;
    if (CExpresion::ParentesisAbiertos(text.c_str()) > 0) {
        LogDesde(LOG_WARNING, Origen(lineNumber), "\"%s\" has a \"(\" without its \")\"; it runs as if the \")\" "
                 "ended the line", text.c_str());
        return;
    }
    // An assignment compiles to verb "Set". It counts as a variable assignment when the first '.'
    // comes after the '=', or there is no '.', since npos is larger. "Puntos = Puntos +"
    // qualifies; "Obj.Set = 3" does not.
    const bool toVariable = strcmp(func->Verbo.c_str(), "Set") == 0 && text.find('=') != std::string::npos &&
                            text.find('.') > text.find('=');
    char op = toVariable ? TrailingOperator(func->Argumentos.str()) : 0;
    if (op)
        LogDesde(LOG_WARNING, Origen(lineNumber), "\"%s\" ends in the operator %c, with nothing after it; %s",
                 text.c_str(), op, EFECTO_OPERADOR_FINAL);
}

void CScript::Init(CIniFile& file, const char* section, const char* name, bool withOnCancel) {
    // A null section is read as "".
    if (!section) section = "";
    bool named = name && *name;
    FileName = file.NombreArchivo;
    // Example: with Main "M1", section "ESC1" and name "Click", Name is "ESC1.Click" and Id is
    // "M1.ESC1.Click".
    Name = named ? std::string(section) + "." + name : std::string(section);
    Id = ValueOf(file, "FileInfo", "Main") + "." + Name.str();
    PC = 0;
    ReadAttributes(file, section);

    CScriptLines lines(named ? name : nullptr);
    if (const CIniFile::CSeccion* found = file.FindSection(section))
        for (int i = 0; i < found->Idents.Count; i++) {
            const char* key = found->Idents[i].Nombre.c_str();
            const char* value = found->Idents[i].Valor.c_str();
            lines.AddKey(key, value);
            // Only keys that are script lines, and whose value loses text after a lone quote, are
            // warned about.
            if (lines.LineNumber(key) < 0 || !LosesTextAfterQuote(value)) continue;
            std::string kept = CScriptLines::LineText(value);
            const SOrigenLog origen = Origen(lines.LineNumber(key));
            if (kept.empty())
                LogDesde(LOG_WARNING, origen, "%s has no closing double quote; the line is skipped", value);
            else
                LogDesde(LOG_WARNING, origen, "%s has no closing double quote; only %s, before the quote, is run",
                         value, kept.c_str());
        }
    Compile(lines);

    // An OnCancel script is made only when asked, when none exists yet, and when this script is
    // not itself an OnCancel. The child is built with false so it makes no OnCancel of its own.
    // Its name becomes "Click.OnCancel", or just "OnCancel" when this script has no name.
    if (withOnCancel && !OnCancel && !(named && strcasecmp(name, "OnCancel") == 0)) {
        OnCancel = new CScript();
        std::string cancelName = named ? std::string(name) + ".OnCancel" : std::string("OnCancel");
        OnCancel->Init(file, section, cancelName.c_str(), false);
    }
}
