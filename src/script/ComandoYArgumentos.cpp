#include "ComandoYArgumentos.h"

#include <cctype>

namespace {

bool IsScanSpace(char c) { return isspace((unsigned char)c) != 0; }

void DropLeadingBlanks(std::string& text) { text.erase(0, text.find_first_not_of(' ')); }

// Keeps the inside of one balanced outer pair; "(" is at position 0 of the text.
std::string InsideOuterParentheses(const std::string& text) {
    int depth = 1;
    size_t end = 1;
    while (end < text.size() && depth > 0) {
        if (text[end] == '(') depth++;
        else if (text[end] == ')') depth--;
        end++;
    }
    if (end >= 2 && text[end - 1] == ')') end--;
    return text.substr(1, end - 1);
}

}  // namespace

int GetComandoYArgumentos(const char* line, std::string& command, std::string& arguments) {
    if (!line) return 1;
    const char* p = line;
    while (*p && IsScanSpace(*p)) p++;
    // The command runs up to the first "(" and must hold at least one character; when it cannot,
    // neither part is read.
    size_t commandLength = 0;
    while (p[commandLength] && p[commandLength] != '(') commandLength++;
    if (commandLength > 0) {
        command.assign(p, commandLength);
        p += commandLength;
        while (*p && IsScanSpace(*p)) p++;
        size_t argumentsLength = 0;
        while (p[argumentsLength] && p[argumentsLength] != '\n') argumentsLength++;
        if (argumentsLength > 0) arguments.assign(p, argumentsLength);
    }
    if (!arguments.empty() && arguments[0] == '(') arguments = InsideOuterParentheses(arguments);
    DropLeadingBlanks(arguments);
    DropLeadingBlanks(command);
    return 1;
}
