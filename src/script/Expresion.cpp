#include "Expresion.h"

#include "ComandoYArgumentos.h"
#include "Log.h"
#include "Random.h"
#include "System.h"
#include "Variables.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <strings.h>

SExpresionContext CExpresion::Context;

namespace {

using Text = std::string_view;
const size_t npos = Text::npos;
const char* const kArithmeticChars = "+,-*/";  // the scan class "+--*//": '+' to '-', '*', '/'
const char* const kComparisonChars = "=><!";

// Arithmetic runs in 64 bits and keeps the low 32, as 32-bit integers would.
int Truncate(long long value) { return (int)(int32_t)(uint32_t)(uint64_t)value; }

void RemoveBlanks(std::string& text) {
    size_t out = 0;
    for (char c : text)
        if (c != ' ') text[out++] = c;
    text.resize(out);
}

// As strcasecmp on the two texts.
bool EqualNoCase(Text a, Text b) { return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0; }
bool Equal(Text a, const char* b) { return EqualNoCase(a, Text(b)); }

const SVariable* FindVariable(Text name) {
    CLstVariables* table = CExpresion::Context.LstVariables;
    return table ? table->Buscar(name) : nullptr;
}

bool IsQuoted(Text text) {
    return text.size() >= 2 && (text[0] == '\'' || text[0] == '"') && text.back() == text[0];
}

// The operands below come without blanks.
bool IsTextOperand(Text text) {
    if (IsQuoted(text)) return true;
    const SVariable* variable = FindVariable(text);
    return variable && variable->Texto;
}

// A view into the text or into the variable's text: valid until the table changes.
Text OperandText(Text text) {
    if (IsQuoted(text)) return text.substr(1, text.size() - 2);
    const SVariable* variable = FindVariable(text);
    if (variable && variable->Texto) return *variable->Texto;
    return text;
}

// A scan "%[^set]%[set]rest" over the text: a non-empty part free of the set, the run of set
// characters after it, and the rest from there. False when any of the three is missing.
bool SplitAtOperator(Text text, const char* set, Text& left, Text& op, size_t& restStart) {
    size_t opStart = text.find_first_of(set);
    if (opStart == 0 || opStart == npos) return false;
    size_t opEnd = text.find_first_not_of(set, opStart);
    if (opEnd == npos) return false;
    left = text.substr(0, opStart);
    op = text.substr(opStart, opEnd - opStart);
    restStart = opEnd;
    return true;
}

// The rest as "%s" reads it: white space skipped, then up to the next white space.
Text ScanWord(Text text, size_t start) {
    while (start < text.size() && isspace((unsigned char)text[start])) start++;
    size_t end = start;
    while (end < text.size() && !isspace((unsigned char)text[end])) end++;
    return text.substr(start, end - start);
}

int KeyDown(Text key) {
    if (Equal(key, "CTRL")) return SDL_GetModState() & KMOD_CTRL;
    if (Equal(key, "ALT")) return SDL_GetModState() & KMOD_ALT;
    int symbol = Equal(key, "ESCAPE")     ? SDLK_ESCAPE
                 : Equal(key, "0")        ? SDLK_0
                 : Equal(key, "KP_MINUS") ? SDLK_KP_MINUS
                 : Equal(key, "KP_PLUS")  ? SDLK_KP_PLUS
                 : Equal(key, "KP_ENTER") ? SDLK_KP_ENTER
                                          : -1;
    SSystem* system = CExpresion::Context.System;
    const SInputInfo* input = system ? system->pInput : nullptr;
    if (symbol < 0 || !input || !input->IndKeyDown) return 0;
    return input->KeySym.sym == symbol ? 1 : 0;
}

int RandomUpTo(const std::string& argument) {
    size_t pos = 0;
    long long limit = 0;
    if (!ScanInt(argument.c_str(), pos, limit) || limit < 0) return 0;
    return EngineRandom(0, (int)limit);
}

// One evaluation with its guards; each GetValue makes a fresh one. Expressions are evaluated
// every frame, so the parts are views into the text: only a text with blanks or groups, and a
// long variable text, is copied.
class CEvaluador {
public:
    int Value(Text text);

private:
    bool ResolveFirstGroup(std::string& text);
    bool TruthWord(Text text, int& value);
    bool Number(Text text, int& value);
    bool Variable(Text text, int& value);
    bool Logic(Text text, int& value);
    bool Arithmetic(Text text, int& value);
    bool Comparison(Text text, int& value);
    bool Method(Text text, int& value);
    bool OutOfBudget() { return ++Steps > CExpresion::MaxSteps; }

    int Nesting = 0;
    int VariableDepth = 0;
    long Steps = 0;
};

int CEvaluador::Value(Text text) {
    if (OutOfBudget() || Nesting >= CExpresion::MaxNesting) return 0;
    struct SNest {
        int& Level;
        explicit SNest(int& level) : Level(level) { Level++; }
        ~SNest() { Level--; }
    } nest(Nesting);

    std::string rewritten;
    if (text.find_first_of(" (") != npos) {
        rewritten = text;
        RemoveBlanks(rewritten);
        // Groups are resolved one per pass, from the left; each pass starts the rules afresh.
        while (rewritten.find('(') != npos) {
            if (!ResolveFirstGroup(rewritten) || OutOfBudget()) return 0;
        }
        text = rewritten;
    }
    int value = 0;
    if (TruthWord(text, value)) return value;
    if (!text.empty() && text[0] == '-') return Truncate(-(long long)Value(text.substr(1)));
    if (Number(text, value)) return value;
    if (Variable(text, value)) return value;
    if (Logic(text, value)) return value;
    if (!text.empty() && text[0] == '!') return Value(text.substr(1)) == 0 ? 1 : 0;
    if (Arithmetic(text, value)) return value;
    if (Comparison(text, value)) return value;
    if (Method(text, value)) return value;
    return 0;
}

// A group holding + - | & becomes its value; any other group becomes "[inside]", text that only
// the method rule reads back as arguments. False for an unclosed group.
bool CEvaluador::ResolveFirstGroup(std::string& text) {
    size_t open = text.find('(');
    size_t close = open + 1;
    for (int depth = 1;; close++) {
        if (close >= text.size()) return false;
        if (text[close] == '(') depth++;
        else if (text[close] == ')' && --depth == 0) break;
    }
    std::string inside = text.substr(open + 1, close - open - 1);
    std::string replacement = inside.find_first_of("+-|&") != npos
                                  ? std::to_string(Value(inside))
                                  : "[" + inside + "]";
    text = text.substr(0, open) + replacement + text.substr(close + 1);
    return true;
}

bool CEvaluador::TruthWord(Text text, int& value) {
    if (Equal(text, "TRUE")) value = 1;
    else if (Equal(text, "FALSE")) value = 0;
    else return false;
    return true;
}

bool CEvaluador::Number(Text text, int& value) {
    if (text.find_first_not_of("0123456789") != npos) return false;
    long long number = 0;
    for (char digit : text) {
        number = number * 10 + (digit - '0');
        if (number > INT_MAX) number = INT_MAX;  // strtol saturates
    }
    value = (int)number;
    return true;
}

bool CEvaluador::Variable(Text text, int& value) {
    const SVariable* variable = FindVariable(text);
    if (!variable) return false;
    if (Equal(text, "ExeCount")) {
        // Reading the counter flags the running script so that its next start counts.
        long long count = variable->Valor;
        CExpresion::Context.LstVariables->Set("zzzIndModExeCount", 1);
        value = Truncate(count + 1);
        return true;
    }
    // Copied out: evaluating may change the table.
    int integer = variable->Valor;
    std::string held = variable->Texto ? *variable->Texto : std::to_string(integer);
    if (EqualNoCase(held, text)) {
        value = integer;
    } else if (VariableDepth >= CExpresion::MaxVariableDepth) {
        value = 0;
    } else {
        VariableDepth++;
        value = Value(held);
        VariableDepth--;
    }
    return true;
}

// "||" is looked for first, so it binds more loosely than "&&"; both sides are always evaluated.
bool CEvaluador::Logic(Text text, int& value) {
    bool isOr = true;
    size_t at = text.find("||");
    if (at == npos) {
        isOr = false;
        at = text.find("&&");
    }
    if (at == npos) return false;
    int left = Value(text.substr(0, at));
    int right = Value(text.substr(at + 2));
    value = isOr ? (left || right) : (left && right);
    return true;
}

// Cut at the first operator; the rest is evaluated whole, so operators group to the right.
bool CEvaluador::Arithmetic(Text text, int& value) {
    Text left, op;
    size_t restStart = 0;
    if (!SplitAtOperator(text, kArithmeticChars, left, op, restStart)) return false;
    size_t restEnd = text.find('\n', restStart);
    if (restEnd == restStart) return false;
    long long a = Value(left);
    long long b = Value(text.substr(restStart, restEnd == npos ? npos : restEnd - restStart));
    if (op == "+") value = Truncate(a + b);
    else if (op == "-") value = Truncate(a - b);
    else if (op == "*") value = Truncate(a * b);
    else if (op == "/") value = b == 0 ? 0 : Truncate(a / b);
    else value = 0;
    return true;
}

bool CEvaluador::Comparison(Text text, int& value) {
    Text left, op;
    size_t restStart = 0;
    if (!SplitAtOperator(text, kComparisonChars, left, op, restStart)) return false;
    Text rest = ScanWord(text, restStart);
    if (rest.empty()) return false;
    bool equality = op == "==" || op == "!=";
    if (equality && (IsTextOperand(left) || IsTextOperand(rest))) {
        bool same = EqualNoCase(OperandText(left), OperandText(rest));
        value = (op == "==") == same ? 1 : 0;
        return true;
    }
    int a = Value(left);
    int b = Value(rest);
    if (op == "==") value = a == b;
    else if (op == ">") value = a > b;
    else if (op == "<") value = a < b;
    else if (op == ">=") value = a >= b;
    else if (op == "<=") value = a <= b;
    else if (op == "<>" || op == "!=") value = a != b;
    else value = 0;
    return true;
}

bool CEvaluador::Method(Text text, int& value) {
    size_t dot = text.find('.');
    if (dot == 0 || dot == npos) return false;
    Text object = text.substr(0, dot);
    std::string call(ScanWord(text, dot + 1));
    for (char& c : call) {
        if (c == '[') c = '(';
        else if (c == ']') c = ')';
    }
    std::string method, arguments;
    GetComandoYArgumentos(call.c_str(), method, arguments);

    const SExpresionContext& context = CExpresion::Context;
    value = 0;
    if (Equal(object, "Variables")) {
        if (!Equal(method, "IsDefine")) value = 1;
        else value = context.LstVariables && context.LstVariables->Is(arguments.c_str()) ? 1 : 0;
    } else if (Equal(object, "MediaSystem")) {
        if (Equal(method, "GetMusicVolume")) value = context.MusicVolume ? context.MusicVolume() : 0;
        else if (Equal(method, "GetMusicMute")) value = context.MusicMute && context.MusicMute() ? 1 : 0;
    } else if (Equal(object, "SoundSystem")) {
        if (Equal(method, "GetVolume")) value = context.System ? context.System->MasterVolume : 0;
    } else if (Equal(object, "KeySystem")) {
        if (Equal(method, "IsKeyDown")) value = KeyDown(arguments);
    } else if (Equal(object, "General")) {
        if (Equal(method, "Random")) value = RandomUpTo(arguments);
    } else if (Equal(object, "CajaTexto")) {
        // A chapter's button can stay off while a line or a choice waits for its click.
        if (Equal(method, "IsEmpty")) value = !context.TextBoxEmpty || context.TextBoxEmpty() ? 1 : 0;
    }
    return true;
}

}  // namespace

int CExpresion::GetValue() {
    Expresion.BorraEspacios();
    return CEvaluador().Value(Expresion.c_str());
}

int CExpresion::Evaluate(const char* text) { return CEvaluador().Value(text ? text : ""); }

int CExpresion::ParentesisAbiertos(const char* text, bool* cierreSuelto) {
    int abiertos = 0;
    bool suelto = false;
    char comilla = 0;
    for (const char* p = text ? text : ""; *p; p++) {
        if (comilla) {
            if (*p == comilla) comilla = 0;
        } else if (*p == '\'' || *p == '"') {
            comilla = *p;
        } else if (*p == '(') {
            abiertos++;
        } else if (*p == ')') {
            if (abiertos > 0) abiertos--;
            else suelto = true;
        }
    }
    if (cierreSuelto) *cierreSuelto = suelto;
    return abiertos;
}

const char* CExpresion::BracketFault(const char* text) {
    bool suelto = false;
    const int abiertos = ParentesisAbiertos(text, &suelto);
    if (suelto) return "a \")\" that closes no \"(\", so it is not read as written";
    return abiertos > 0 ? "a \"(\" without its \")\", so it always gives 0 (false)" : nullptr;
}

void CExpresion::LogBracketFault(const char* fichero, const char* seccion, const char* clave, const char* texto) {
    if (const char* fault = BracketFault(texto))
        LogDesde(LOG_WARNING, SOrigenLog::Seccion(fichero, seccion), "%s=%s has %s", clave, texto, fault);
}

CString CExpresion::GetString() {
    Expresion.BorraEspacios();
    return CString(std::string(OperandText(Expresion.str())));
}

bool CExpresion::IsText() {
    Expresion.BorraEspacios();
    return IsTextOperand(Expresion.str());
}
