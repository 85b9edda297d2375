// The script language's line compiler: gathers the numbered lines of one script from the keys of a
// section and turns each line into tokens. Works on plain texts; CScript::Init feeds it from a
// definition file.
#pragma once

#include "Token.h"

#include <map>
#include <string>

// Texts the compiler builds (labels, conditions, argument texts) hold at most this many characters.
constexpr size_t MAX_TEXTO_SCRIPT = 255;
// A script line holds at most this many characters.
constexpr size_t MAX_LINEA_SCRIPT = 999;

// The lines of one script, by line number. Keys are "Script(" n ")" for the unnamed script and
// "Script." name "(" n ")" for a named one; the prefix must be spelt letter for letter.
class CScriptLines {
public:
    explicit CScriptLines(const char* name);

    // Keeps the value as a line when the key is one of this script's line keys; a later key with
    // the same number replaces the earlier line.
    void AddKey(const char* key, const char* value);
    // Non-empty lines in the order of their numbers.
    const std::map<int, std::string>& Lines() const { return Lineas; }

    // The line number of a key, or -1 when the key is no line of this script.
    int LineNumber(const char* key) const;
    // The text of a line from its stored value: between the first and the last double quote, cut
    // at its first "//", without trailing white space.
    static std::string LineText(const char* value);

private:
    std::string Prefijo;
    std::map<int, std::string> Lineas;
};

// Appends the tokens of script lines to a token list, keeping the block depth between lines.
class CScriptCompiler {
public:
    explicit CScriptCompiler(CLst<CToken>& tokens) : Tokens(tokens), Profundidad(0) {}

    // False when the line is no keyword, label, assignment or call: it is dropped.
    bool CompileLine(const std::string& line);
    // The number of the line being compiled, kept with its calls for the log.
    int Linea = 0;
    int Depth() const { return Profundidad; }

    typedef void (CScriptCompiler::*Handler)(const std::string& arguments);

private:
    CLst<CToken>& Tokens;
    int Profundidad;
    std::string Fuente;  // the line being compiled

    bool CompileKeyword(const std::string& command, const std::string& arguments);
    bool CompileAssignment(const std::string& line);
    bool CompileCall(const std::string& command, const std::string& arguments);

    void EmitIf(const std::string& condition, const std::string& label);
    void EmitGoTo(const std::string& label);
    void EmitLabel(const std::string& name);
    void EmitFunc(const std::string& object, const std::string& verb, const std::string& arguments);

    // Keyword handlers; each receives the argument text of its line.
    void SiEsCiertoQue(const std::string& a);
    void FinSi(const std::string& a);
    void IfObjectCursor(const std::string& a);
    void EndIfObjectCursor(const std::string& a);
    void IfObjectAsCursor(const std::string& a);
    void EndIfObjectAsCursor(const std::string& a);
    void GotoLabel(const std::string& a);
    void If(const std::string& a);
    void CloseBlock(const std::string& a);
    void BreakScript(const std::string& a);
    void PauseEngine(const std::string& a);
    void ShowIdle(const std::string& a);
    void HideIdle(const std::string& a);
    void ChangeIdleAnimation(const std::string& a);
    void ChangeIdleControl(const std::string& a);
    void DoIdleLoop(const std::string& a);
    void DoIdleFXLoop(const std::string& a);
    void EnableClickScript(const std::string& a);
    void DisableClickScript(const std::string& a);
    void ChangeCursorClickScript(const std::string& a);
    void PlayerMove(const std::string& a);
    void PlayerTalk(const std::string& a);
    void PlayerSpeak(const std::string& a);
    void PlayerControl(const std::string& a);
    void PlayerAnimation(const std::string& a);
    void SetPlayerInSceneName(const std::string& a);
    void SetPlayer(const std::string& a);
    void HidePlayer(const std::string& a);
    void HelperTalk(const std::string& a);
    void SetVariable(const std::string& a);
    void IncVariable(const std::string& a);
    void DecVariable(const std::string& a);
    void PlaySound(const std::string& a);
    void Exit(const std::string& a);
    void DeleteCtrl(const std::string& a);
    void InsertCtrlFromIniFile(const std::string& a);
    void Delay(const std::string& a);
    void FadeOut(const std::string& a);
    void FadeIn(const std::string& a);
    void Fade(const char* direction, const std::string& a);

    struct SKeyword {
        const char* Nombre;
        Handler Funcion;
    };
    static const SKeyword Keywords[];
};
