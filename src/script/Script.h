// A compiled script: its tokens, its hot area, the attributes a scene reads for hotspots, and the
// run state (program counter, wait list) that each running copy carries.
#pragma once

#include "GeneralFuntions.h"
#include "HotArea.h"
#include "Token.h"

class CIniFile;
class CLstVariables;
class SOrigenLog;
class CScriptLines;
class CControlador;

// Controllers one running script can wait for at once.
constexpr int MAXCTRLESPERA = 5;

class CScript {
public:
    CHotArea HotArea;             // (0, 0, 0, 0) until set
    CString Name;                 // section, "." and the script's name for a named script
    CLst<CToken> LstTokens;       // in program order
    CLstVariables* pVariables;    // not owned; null when none is attached
    CString Id;                   // FileInfo/Main, ".", Name: prefix of the lasting attributes
    bool ModExeCountFlag;         // a run of this script read "ExeCount"
    CString IsTransparentExpr;    // expression
    CString FileName;             // definition file the script was compiled from
    CString DefaultObject;
    CString Enabled;              // expression
    CString AcceptObjectsExpr;    // expression
    CString Cursor;               // cursor image over the hot area
    int ExeCount;
    CScript* OnCancel;            // owned; run when the script is cancelled while it waits
    int PC;                       // index of the next token
    CControlador* LstEspera[MAXCTRLESPERA];  // identities only, never called through
    int NumEspera;
    bool IndEsperaTodos;          // wait for all, not for the first
    unsigned long long NumCopia;  // given by the script manager to the copy it pushes; 0 otherwise

    CScript();
    // Compiles the section's unnamed script (and its "OnCancel") and attaches the table.
    CScript(CIniFile& file, const char* section, CLstVariables* table, CHotArea* area);
    // The copy a run works on: tokens, OnCancel and run state included, the wait-all flag not.
    CScript(const CScript& other);
    CScript& operator=(const CScript&) = delete;
    ~CScript();

    // The compiler: appends the tokens of script `name` (null: the unnamed one) of the section.
    void Init(CIniFile& file, const char* section, const char* name, bool withOnCancel);
    // Attaches the variable table (also null) and refreshes the lasting attributes from it.
    void Init(CLstVariables* table);

    bool IsInside(int x, int y);  // enabled and inside the hot area, edges included
    bool AcceptObjects();         // enabled and accepting objects
    bool IsTransparent();
    bool IsScript() const { return LstTokens.Count > 0; }
    // Nothing is left to run from PC on: only labels and jumps that lead to the end.
    bool Terminado() const;

    // "key=value" for the keys of Atributos.
    void Set(const char* assignment);
    // Whether the first `length` characters of `key` name one of Atributos, ignoring case.
    static bool EsAtributo(const char* key, size_t length);
    void IncExeCount();
    void IndModExeCount(bool value);

    // Moves PC to the label named (ignoring case): a "$" label is looked for from PC onward (the
    // compiler's block labels, local and forward), any other from the first token. Without such a
    // label PC goes to the end, which ends the script.
    void JumpTo(const char* label);

    // Wait list kept by the script manager.
    void AddEspera(CControlador* ctrl);
    void RemoveEspera(int index);

    // "file, script id, line n": where a log line about that line of this script comes from.
    SOrigenLog Origen(int linea) const;

private:
    // The attributes a script's Set takes, each kept in the variable table under Id + Sufijo.
    struct SAtributo {
        const char* Clave;
        CString CScript::*Campo;
        const char* Sufijo;
    };
    static const SAtributo Atributos[4];

    void Defaults();
    void StoreText(const char* suffix, const CString& value);
    void StoreNumber(const char* suffix, int value);
    void Restore();
    void CountRun();
    void ReadAttributes(CIniFile& file, const char* section);
    void Compile(const CScriptLines& lines);
    // One line for a call left open or a variable's value that ends in an operator.
    void LogUnfinishedLine(int firstToken, int lineNumber, const std::string& text);
    // Where a jump from `from` to the label lands; the token count when there is no such label.
    int JumpTarget(const char* label, int from) const;
};
