// The game configuration record and its reading from game.cfg.
#pragma once

#include <cstddef>

#include "GeneralFuntions.h"

// One language entry: two id characters (not terminated), then the name.
struct SLanguajeElement {
    char ID[2];
    char Name[255];
};

struct SGameCfg {
    static constexpr int MAX_LANGUAJES = 64;  // language entries read at most

    int NumLanguajes;
    CLst<SLanguajeElement> Languajes;
    int Default;
    int Music;
    int Voice;
    char Fonts[255];
    char Media[255];
    char Menus[255];
    char Levels[255];
    char Dialogs[255];
    char Players[255];
    char CommonSounds[255];
    char CommonImages[255];

    SGameCfg();  // zero-filled, empty language list
};

// Reads the configuration file (a game resource, through the registered definition-file reader's
// resource manager) into cfg and the log settings. A missing file leaves the record as it was but
// for Fonts ("/fonts/"). Always true; CApp::LoadFromFile forwards to it. logFileGiven tells
// whether the file holds a "LogFile" key of its own (absent, the field takes a path's value);
// fileFound whether the file could be read at all; logFileTooLong whether that key's value did not
// fit in logFile.
bool LoadGameCfg(SGameCfg& cfg, int& logLevel, char* logFile, size_t logFileSize,
                 const char* fileName = "game.cfg", bool* logFileGiven = nullptr, bool* fileFound = nullptr,
                 bool* logFileTooLong = nullptr);
