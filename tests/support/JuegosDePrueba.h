// Start files of fixture games written in a test: a menu or a chapter whose AutoRun runs some
// script lines and then ends the program.
#pragma once

#include <string>
#include <vector>

// The AutoRun keys of the lines, then "exit".
inline std::string AutoRun(const std::vector<std::string>& lines) {
    std::string keys;
    int n = 1;
    for (const std::string& line : lines) keys += "Script.AutoRun(" + std::to_string(n++) + ")=\"" + line + "\"\n";
    return keys + "Script.AutoRun(" + std::to_string(n) + ")=\"exit\"\n";
}

inline std::string Menu(const std::vector<std::string>& lines, const std::string& sections = "") {
    return "[FILEINFO]\nMain=Start\n[Start]\nCtrl=MENU\n" + AutoRun(lines) + sections;
}

inline std::string Chapter(const std::string& keys, const std::vector<std::string>& lines = {},
                           const std::string& sections = "") {
    return "[FILEINFO]\nMain=Start\n[Start]\nCtrl=CAPITULO\n" + keys + AutoRun(lines) + sections;
}

// A SCRIPT section named "autorun" takes a checkpoint when it starts: after "Armed=1" and one
// frame, the game has one.
const char* const CHECKPOINT_SECTION = "[autorun]\nCtrl=SCRIPT\nEnabled=Armed==1\nScript(1)=\"Armed=0\"\n";

// A menu section of saved-game slots whose one slot is slot1.sav.
const char* const SLOTS = "[Slots]\nCtrl=SELMATCH\nBox(1)=(10,20,100,80,slot1.sav )\n";
