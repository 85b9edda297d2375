/*
 * Turns a section's script lines into tokens. CScriptLines gathers the "Script(n)" or
 * "Script.name(n)" keys into lines keyed by number, with quotes, // comments and trailing blanks
 * stripped. CScriptCompiler then sends each line through CompileLine, which tries a keyword from
 * the Keywords table, then a ':' label, then an assignment, then an object.verb call. Each keyword
 * expands into IF, GOTO, label or call tokens through the Emit methods, which append to Tokens.
 * Block keywords pair an IF with a "$" label, which a jump looks for from the current PC onward.
 * Profundidad numbers nested IF blocks, and Linea and Fuente tag each call with its source line.
 */
#include "ScriptCompiler.h"

#include "ComandoYArgumentos.h"
#include "PatternScan.h"

#include <cstring>
#include <strings.h>

namespace {

// Every text stored in a token is cut to MAX_TEXTO_SCRIPT characters.
CString Built(const std::string& text) { return CString(text.substr(0, MAX_TEXTO_SCRIPT)); }

std::string Number(long long value) { return std::to_string(value); }

std::string LocalLabel(long long n) { return "$" + Number(n); }

bool IsWord(const std::string& text, const char* word) { return strcasecmp(text.c_str(), word) == 0; }

std::string TrueIfYes(const std::string& answer) { return IsWord(answer, "SI") ? "true" : "false"; }

std::string Idle(const std::string& element) { return "IDLE_" + element; }

// Script directions count from 1, characters from 0; a missing direction (0) becomes -1.
std::string Position(int x, int y, int direction) {
    // (100, 200, 3) gives "100,200,2". The cast keeps direction - 1 from overflowing when the
    // direction is INT_MIN.
    return Number(x) + "," + Number(y) + "," + Number((long long)direction - 1);
}

// "SiEsCiertoQue" spells its comparison in capital words; any other spelling stays as written.
std::string ComparisonOperator(const std::string& op) {
    // The match is case-sensitive, so "mayor" passes through unchanged.
    if (op == "MAYOR") return ">";
    if (op == "MENOR") return "<";
    if (op == "IGUAL") return "==";
    if (op == "DISTINTO") return "!=";
    return op;
}

template <class T>
void AppendTo(CLst<CToken>& tokens, T* datos) {
    CToken* token = new CToken;
    token->Set(datos);
    tokens.Add(token);
}

bool IsTrailingSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Gathering the lines

CScriptLines::CScriptLines(const char* name) {
    // A name "Open" gives the prefix "Script.Open("; a null or empty name gives "Script(".
    Prefijo = (name && *name) ? std::string("Script.") + name + "(" : std::string("Script(");
}

int CScriptLines::LineNumber(const char* key) const {
    // The prefix must match exactly, case included; any other key is not a script line.
    if (!key || strncmp(key, Prefijo.c_str(), Prefijo.size()) != 0) return -1;
    // The number is read as scanf's %i reads it; what follows it is not looked at.
    size_t pos = Prefijo.size();
    long long number = 0;
    // "Script(12)" gives 12. Negative or unreadable numbers give -1, and AddKey skips them.
    if (!ScanInt(key, pos, number) || number < 0) return -1;
    return (int)number;
}

std::string CScriptLines::LineText(const char* value) {
    std::string text = std::string(value ? value : "").substr(0, MAX_LINEA_SCRIPT);
    size_t last = text.rfind('"');
    // Only the text between the first and the last quote is kept: the value "Player.Wait()" in
    // quotes, followed by a comment, becomes Player.Wait(). With a single quote, everything from
    // it onward is dropped.
    if (last != std::string::npos) {
        text.erase(last);
        size_t first = text.find('"');
        if (first != std::string::npos) text.erase(0, first + 1);
    }
    size_t comment = text.find("//");
    // Comments are cut after the quotes are stripped, so a "//" inside the quotes also ends the
    // line.
    if (comment != std::string::npos) text.erase(comment);
    while (!text.empty() && IsTrailingSpace(text.back())) text.pop_back();
    return text;
}

void CScriptLines::AddKey(const char* key, const char* value) {
    int number = LineNumber(key);
    if (number < 0) return;
    std::string text = LineText(value);
    // A later key with the same number replaces the earlier text, and one whose text comes out
    // empty removes it.
    if (text.empty()) Lineas.erase(number);
    else Lineas[number] = text;
}

// ---------------------------------------------------------------------------------------------
// Compiling one line

const CScriptCompiler::SKeyword CScriptCompiler::Keywords[] = {
    {"SiEsCiertoQue", &CScriptCompiler::SiEsCiertoQue},
    {"FinSi", &CScriptCompiler::FinSi},
    {"If_ObjectCursor", &CScriptCompiler::IfObjectCursor},
    {"EndIf_ObjectCursor", &CScriptCompiler::EndIfObjectCursor},
    {"If_ObjectAsCursor", &CScriptCompiler::IfObjectAsCursor},
    {"EndIf_ObjectAsCursor", &CScriptCompiler::EndIfObjectAsCursor},
    {"GotoLabel", &CScriptCompiler::GotoLabel},
    {"IF", &CScriptCompiler::If},
    {"}", &CScriptCompiler::CloseBlock},
    {"BreakScript", &CScriptCompiler::BreakScript},
    {"PauseEngine", &CScriptCompiler::PauseEngine},
    {"ShowIdle", &CScriptCompiler::ShowIdle},
    {"HideIdle", &CScriptCompiler::HideIdle},
    {"ChangeIdleAnimation", &CScriptCompiler::ChangeIdleAnimation},
    {"ChangeIdleControl", &CScriptCompiler::ChangeIdleControl},
    {"DoIdleLoop", &CScriptCompiler::DoIdleLoop},
    {"DoIdleFXLoop", &CScriptCompiler::DoIdleFXLoop},
    {"EnableClickScript", &CScriptCompiler::EnableClickScript},
    {"DisableClickScript", &CScriptCompiler::DisableClickScript},
    {"ChangeCursorClickScript", &CScriptCompiler::ChangeCursorClickScript},
    {"PlayerMove", &CScriptCompiler::PlayerMove},
    {"PlayerTalk", &CScriptCompiler::PlayerTalk},
    {"PlayerSpeak", &CScriptCompiler::PlayerSpeak},
    {"PlayerControl", &CScriptCompiler::PlayerControl},
    {"PlayerAnimation", &CScriptCompiler::PlayerAnimation},
    {"SetPlayerInSceneName", &CScriptCompiler::SetPlayerInSceneName},
    {"SetPlayer", &CScriptCompiler::SetPlayer},
    {"HidePlayer", &CScriptCompiler::HidePlayer},
    {"HelperTalk", &CScriptCompiler::HelperTalk},
    {"SetVariable", &CScriptCompiler::SetVariable},
    {"IncVariable", &CScriptCompiler::IncVariable},
    {"DecVariable", &CScriptCompiler::DecVariable},
    {"PlaySound", &CScriptCompiler::PlaySound},
    {"exit", &CScriptCompiler::Exit},
    {"DeleteCtrl", &CScriptCompiler::DeleteCtrl},
    {"InsertCtrlFromIniFile", &CScriptCompiler::InsertCtrlFromIniFile},
    {"Delay", &CScriptCompiler::Delay},
    {"FADEOUT", &CScriptCompiler::FadeOut},
    {"FADEIN", &CScriptCompiler::FadeIn},
};

bool CScriptCompiler::CompileLine(const std::string& line) {
    // Fuente keeps the line as written, for the calls that carry it; matching uses the compacted
    // copy.
    Fuente = line;
    CString compact(line.substr(0, MAX_LINEA_SCRIPT));
    // With blanks removed, "Player . Wait ( )" is matched like "Player.Wait()".
    compact.BorraEspacios();
    std::string command, arguments;
    GetComandoYArgumentos(compact.c_str(), command, arguments);
    // Keywords come first, so a keyword wins over a reading of the same line as a label, an
    // assignment or a call.
    if (CompileKeyword(command, arguments)) return true;
    if (!command.empty() && command[0] == ':') {
        EmitLabel(command.substr(1));
        return true;
    }
    if (CompileAssignment(compact.str())) return true;
    // False when the line matches none of the four forms.
    return CompileCall(command, arguments);
}

bool CScriptCompiler::CompileKeyword(const std::string& command, const std::string& arguments) {
    for (const SKeyword& keyword : Keywords) {
        // Keyword names are matched ignoring case, and the first one in table order wins.
        if (!IsWord(command, keyword.Nombre)) continue;
        (this->*keyword.Funcion)(arguments);
        return true;
    }
    return false;
}

bool CScriptCompiler::CompileAssignment(const std::string& line) {
    // The line is split at its first '='; the value is everything after it.
    std::vector<SScanField> assignment = ScanPattern(line, "%[^=]=%[^\n]");
    if (assignment.size() < 2) return false;
    const std::string& target = assignment[0].Text;
    const std::string& value = assignment[1].Text;
    std::vector<SScanField> dotted = ScanPattern(target, "%[^.].%[^\n]");
    // "Player.visible=false" becomes Player Set "visible=false"; "Score=3" becomes Score Set "3".
    // The target splits at its first '.'.
    if (dotted.size() == 2) EmitFunc(dotted[0].Text, "Set", dotted[1].Text + "=" + value);
    else EmitFunc(target, "Set", value);
    return true;
}

bool CScriptCompiler::CompileCall(const std::string& command, const std::string& arguments) {
    // "Fade.Wait" gives object "Fade" and verb "Wait"; a command with no dot is not a call.
    std::vector<SScanField> call = ScanPattern(command, "%[^.].%s");
    if (call.size() < 2) return false;
    // Empty parentheses make the verb an attribute to set: "Fade.Wait()" does not wait.
    if (arguments.empty()) EmitFunc(call[0].Text, "Set", call[1].Text);
    else EmitFunc(call[0].Text, call[1].Text, arguments);
    return true;
}

void CScriptCompiler::EmitIf(const std::string& condition, const std::string& label) {
    SIf* datos = new SIf;
    datos->Condicion = Built(condition);
    datos->Label = Built(label);
    AppendTo(Tokens, datos);
}

void CScriptCompiler::EmitGoTo(const std::string& label) {
    SGoTo* datos = new SGoTo;
    datos->Label = Built(label);
    AppendTo(Tokens, datos);
}

void CScriptCompiler::EmitLabel(const std::string& name) {
    SLabel* datos = new SLabel;
    datos->Nombre = Built(name);
    AppendTo(Tokens, datos);
}

void CScriptCompiler::EmitFunc(const std::string& object, const std::string& verb, const std::string& arguments) {
    SFunc* datos = new SFunc;
    datos->Objeto = Built(object);
    datos->Verbo = Built(verb);
    datos->Argumentos = Built(arguments);
    datos->Linea = Linea;
    // The source text is attached only to the calls AsignaValorSuelto picks out.
    if (AsignaValorSuelto(verb.c_str(), arguments.c_str())) datos->Fuente = Fuente;
    AppendTo(Tokens, datos);
}

// ---------------------------------------------------------------------------------------------
// Keywords: blocks and labels

void CScriptCompiler::SiEsCiertoQue(const std::string& a) {
    std::vector<SScanField> f = ScanPattern(a, "%[^,],%[^,],%[^,],%i");
    // "a,MAYOR,3,2" becomes IF "a>3" with label "$2", which pairs with "FinSi 2".
    EmitIf(ScanText(f, 0) + ComparisonOperator(ScanText(f, 1)) + ScanText(f, 2), LocalLabel(ScanNumber(f, 3)));
}

void CScriptCompiler::FinSi(const std::string& a) { EmitLabel(LocalLabel(ScanNumber(ScanPattern(a, " %i "), 0))); }

void CScriptCompiler::IfObjectCursor(const std::string& a) {
    // "none" (any case) tests for an empty object cursor.
    std::string object = IsWord(a, "none") ? "" : a;
    EmitIf("ObjCursor=='" + object + "'", "$EndIfObjectCursor");
}

void CScriptCompiler::EndIfObjectCursor(const std::string&) { EmitLabel("$EndIfObjectCursor"); }

void CScriptCompiler::IfObjectAsCursor(const std::string&) { EmitIf("ObjCursor!=''", "$EndIfObjectAsCursor"); }

void CScriptCompiler::EndIfObjectAsCursor(const std::string&) { EmitLabel("$EndIfObjectAsCursor"); }

void CScriptCompiler::GotoLabel(const std::string& a) { EmitGoTo(a); }

void CScriptCompiler::If(const std::string& a) {
    // The depth is raised before it names the label, so the outer block gets "$1" and a nested one
    // "$2". The closing brace emits the same number and then lowers it, so sibling blocks reuse a
    // label, and the search from PC onward finds the nearest one ahead.
    Profundidad++;
    EmitIf(a, LocalLabel(Profundidad));
}

void CScriptCompiler::CloseBlock(const std::string&) {
    EmitLabel(LocalLabel(Profundidad));
    Profundidad--;
}

// EndScript is not a "$" label, so it is searched from the first token, and without such a label
// PC goes to the end.
void CScriptCompiler::BreakScript(const std::string&) { EmitGoTo("EndScript"); }

// ---------------------------------------------------------------------------------------------
// Keywords: idle elements and click scripts

void CScriptCompiler::PauseEngine(const std::string&) {
    // Player control is turned off before the chapter pauses.
    EmitFunc("Player", "Set", "ControlEnabled=false");
    EmitFunc("Chapter", "PauseEngine", "");
}

// Idle("Door") names the controller "IDLE_Door".
void CScriptCompiler::ShowIdle(const std::string& a) { EmitFunc(Idle(a), "Set", "visible=true"); }

void CScriptCompiler::HideIdle(const std::string& a) { EmitFunc(Idle(a), "Set", "visible=false"); }

void CScriptCompiler::ChangeIdleAnimation(const std::string& a) {
    std::vector<SScanField> f = ScanPattern(a, "%[^,],%i");
    EmitFunc(Idle(ScanText(f, 0)), "Set", "Image=" + Number(ScanNumber(f, 1)));
}

void CScriptCompiler::ChangeIdleControl(const std::string& a) {
    std::vector<SScanField> f = ScanPattern(a, "%[^,],%s");
    // A missing second field leaves the mode as "default".
    EmitFunc(Idle(ScanText(f, 0)), "Set", "Mode=" + ScanText(f, 1, "default"));
}

void CScriptCompiler::DoIdleLoop(const std::string& a) {
    // Only the element name is used; the number after the comma is read but ignored.
    std::string element = Idle(ScanText(ScanPattern(a, "%[^,],%i"), 0));
    EmitFunc(element, "Set", "Loop=1");
    EmitFunc(element, "Wait", "");
}

void CScriptCompiler::DoIdleFXLoop(const std::string& a) {
    std::vector<SScanField> f = ScanPattern(a, "%[^,],%i,%s");
    // The sound starts before the loop is set and waited on, so it plays along with it.
    EmitFunc("SoundSystem", "Play", ScanText(f, 2));
    EmitFunc(Idle(ScanText(f, 0)), "Set", "Loop=1");
    EmitFunc(Idle(ScanText(f, 0)), "Wait", "");
}

void CScriptCompiler::EnableClickScript(const std::string& a) { EmitFunc(a, "Set", "enabled=true"); }

void CScriptCompiler::DisableClickScript(const std::string& a) { EmitFunc(a, "Set", "enabled=false"); }

void CScriptCompiler::ChangeCursorClickScript(const std::string& a) {
    std::vector<SScanField> f = ScanPattern(a, "%[^,],%s");
    EmitFunc(ScanText(f, 0), "Set", "cursor=" + ScanText(f, 1));
}

// ---------------------------------------------------------------------------------------------
// Keywords: player, helper and dialogue

void CScriptCompiler::PlayerMove(const std::string& a) {
    std::vector<SScanField> f = ScanPattern(a, " %i , %i , %i ");
    // "10,20,3" becomes GoTo "10,20,2", and the Wait that follows holds the script until the walk
    // is done.
    EmitFunc("Player", "GoTo", Position(ScanNumber(f, 0), ScanNumber(f, 1), ScanNumber(f, 2)));
    EmitFunc("Player", "Wait", "");
}

void CScriptCompiler::PlayerTalk(const std::string& a) {
    // The line's catalogue code between the dialogue's markers: "%E" code "%%".
    std::string text = ScanText(ScanPattern(a, "%i,%[^,],%[^,]"), 1);
    // The second comma field is the catalogue code placed between the markers.
    EmitFunc("Dialogo", "new", "Talk(Player,%E" + text + "%%)");
    EmitFunc("Dialogo", "Wait", "");
}

void CScriptCompiler::PlayerSpeak(const std::string& a) {
    EmitFunc("Dialogo", "new", "Speak(" + Number(ScanNumber(ScanPattern(a, "%i"), 0)) + ")");
    EmitFunc("Dialogo", "Wait", "");
}

void CScriptCompiler::PlayerControl(const std::string& a) {
    // Only "SI", in any case, turns control on; any other answer turns it off.
    EmitFunc("Player", "Set", "ControlEnabled=" + TrueIfYes(a));
}

void CScriptCompiler::PlayerAnimation(const std::string& a) {
    EmitFunc("Player", "Set", "Image=" + ScanText(ScanPattern(a, "%[^,],%i"), 0, "default"));
    EmitFunc("Player", "Wait", "Quieto");
}

void CScriptCompiler::SetPlayerInSceneName(const std::string& a) {
    std::vector<SScanField> f =
        ScanPattern(a, " %i , %i , %i , %i , %i , %[^,)],%[^,)],%[^,)]");
    std::string scene = ScanText(f, 5);
    // A second character '_' is dropped, so "E_12" becomes "E12".
    if (scene.size() >= 2 && scene[1] == '_') scene.erase(1, 1);
    // The eighth field defaults to "NO", and "NO" gives "true"; any other value gives "false".
    std::string fade = IsWord(ScanText(f, 7, "NO"), "NO") ? "true" : "false";
    EmitFunc("this", "EliminarCtrl", "FADE");
    EmitFunc("SoundSystem", "StopAll", "");
    // The fifth number is the direction, shifted by Position like every other direction.
    EmitFunc("Player", "Set", "POS=(" + Position(ScanNumber(f, 0), ScanNumber(f, 1), ScanNumber(f, 4)) + ")");
    EmitFunc("Scene", "GoTo", scene + "," + fade);
}

void CScriptCompiler::SetPlayer(const std::string& a) {
    std::vector<SScanField> f = ScanPattern(a, " %i , %i , %i ,%i , %i , %i , %i ");
    // Here the seventh number is the direction; the four between are read and not used.
    EmitFunc("Player", "Set", "POS=(" + Position(ScanNumber(f, 0), ScanNumber(f, 1), ScanNumber(f, 6)) + ")");
}

void CScriptCompiler::HidePlayer(const std::string&) { EmitFunc("Player", "Set", "visible=false"); }

void CScriptCompiler::HelperTalk(const std::string& a) {
    // Only the first comma field is passed on to the helper.
    EmitFunc("Helper", "Talk", ScanText(ScanPattern(a, "%[^,],%[^,],%s"), 0));
}

// ---------------------------------------------------------------------------------------------
// Keywords: variables, sounds, controllers, delays and fades

void CScriptCompiler::SetVariable(const std::string& a) {
    std::vector<SScanField> f = ScanPattern(a, "%[^,],%[^,]");
    EmitFunc(ScanText(f, 0), "Set", ScanText(f, 1));
}

void CScriptCompiler::IncVariable(const std::string& a) { EmitFunc(ScanText(ScanPattern(a, "%[^,]"), 0), "Add", "1"); }

void CScriptCompiler::DecVariable(const std::string& a) { EmitFunc(ScanText(ScanPattern(a, "%[^,]"), 0), "Add", "-1"); }

void CScriptCompiler::PlaySound(const std::string& a) {
    std::vector<SScanField> f = ScanPattern(a, " %[^,] , %s ");
    // "door,SI" becomes "door, true"; a missing second field counts as "NO" and gives false.
    EmitFunc("SoundSystem", "Play", ScanText(f, 0) + ", " + TrueIfYes(ScanText(f, 1, "NO")));
}

void CScriptCompiler::Exit(const std::string&) { EmitFunc("this", "return", "Exit"); }

void CScriptCompiler::DeleteCtrl(const std::string& a) { EmitFunc("this", "EliminarCtrl", a); }

void CScriptCompiler::InsertCtrlFromIniFile(const std::string& a) { EmitFunc("this", "InsertarCtrlFromIniFile", a); }

// Durations are tenths of a second in scripts and milliseconds in the tokens.
void CScriptCompiler::Delay(const std::string& a) {
    // A missing count defaults to 20 tenths, that is 2000 ms; "5" gives 500.
    EmitFunc("this", "Delay", Number(ScanNumber(ScanPattern(a, "%i"), 0, 20) * 100LL));
}

void CScriptCompiler::FadeOut(const std::string& a) { Fade("OUT", a); }

void CScriptCompiler::FadeIn(const std::string& a) { Fade("IN", a); }

void CScriptCompiler::Fade(const char* direction, const std::string& a) {
    // "FADEOUT 10" emits Fade new "OUT,1000,470,2000", after player control is turned off and
    // before the Wait.
    long long milliseconds = ScanNumber(ScanPattern(a, "%i"), 0, 20) * 100LL;
    EmitFunc("Player", "Set", "ControlEnabled=false");
    EmitFunc("Fade", "new", std::string(direction) + "," + Number(milliseconds) + ",470,2000");
    EmitFunc("Fade", "Wait", "");
}
