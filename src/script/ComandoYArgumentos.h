// Splits a script line or an expression's method call into its command and its arguments.
#pragma once

#include <string>

// command := the text before the first "(" (leading white space skipped), arguments := what stands
// inside the outer parentheses; text after the closing parenthesis is dropped, and with unbalanced
// parentheses only a final ")" is removed. When the line holds no "(", or begins with one, the
// buffer that cannot be filled keeps what the caller put there. Leading blanks of both are removed.
// Always returns 1.
int GetComandoYArgumentos(const char* line, std::string& command, std::string& arguments);
