// Expressions of the script language: a text rewritten by a fixed cascade of rules into an
// integer, non-zero meaning true. There is no precedence: the first rule that applies decides
// and splits the text into parts that are evaluated again as whole expressions. Game data relies
// on the resulting quirks (right grouping, bracketed groups, name-based text comparisons).
#pragma once

#include "GeneralFuntions.h"

#include <functional>

class CLstVariables;
struct SSystem;

// What evaluation reads from the running engine. The controller list points it at its own
// tables at start-up; tests fill it by hand. Every member may stay empty: without a table no
// name is a variable, without a system record no key is down and the volume is 0, without
// the music queries "MediaSystem" reads 0, and without the text box query every box is empty.
struct SExpresionContext {
    CLstVariables* LstVariables = nullptr;  // the one variable table
    SSystem* System = nullptr;              // the frame's input record and the master volume
    std::function<int()> MusicVolume;       // volume of the music track
    std::function<bool()> MusicMute;        // whether the music track is muted
    std::function<bool()> TextBoxEmpty;     // the text box holds no line, as the scene judges it
};

class CExpresion {
public:
    CString Expresion;

    CExpresion() = default;
    explicit CExpresion(const char* text) : Expresion(text) {}

    // Evaluates the text; never fails. Removes the blanks of the text in place first.
    int GetValue();
    // The text value of an operand: the inside of a quoted text, else the text of the variable
    // so named when it has one, else the text itself.
    CString GetString();
    // Whether comparisons treat the text as a text: quoted, or naming a variable with a text.
    bool IsText();

    // As GetValue on a copy of the text (null reads as the empty text).
    static int Evaluate(const char* text);

    // The "(" a text leaves open, counted as the script reader counts them: quoted texts ('...' or
    // "...") aside, and a ")" that closes nothing passed over (*cierreSuelto, when given, then true).
    static int ParentesisAbiertos(const char* text, bool* cierreSuelto = nullptr);
    // What keeps the brackets of a text from pairing up, counted as above: a "(" never closed (the
    // whole text then gives 0) or a ")" that closes nothing; null when they pair up.
    static const char* BracketFault(const char* text);
    // Logs a definition key whose expression has a bracket fault; nothing otherwise.
    static void LogBracketFault(const char* fichero, const char* seccion, const char* clave, const char* texto);

    static SExpresionContext Context;

    // Guards against data that would never finish: a variable standing for itself inside a larger
    // expression, long chains of nested parts, or variables that double the work at every level.
    static const int MaxVariableDepth = 64;
    static const int MaxNesting = 1000;
    static const long MaxSteps = 10000;
};
