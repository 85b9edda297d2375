/*
 * Fills an SGameCfg and the log settings from an ini-style game resource, reading languages,
 * volumes, eight paths and the log entries in a fixed order through one shared text buffer. Fonts
 * gets "/fonts/" before the file is opened, so that default holds even when the file is missing.
 * The optional flags logFileGiven and logFileTooLong are cleared first, and fileFound reports
 * whether the open succeeded.
 */
#include "GameCfg.h"

#include <cstdio>

#include "IniFile.h"

namespace {

// snprintf truncates to size - 1 characters and always terminates; a size of 0 writes nothing.
void CopyText(char* target, size_t size, const char* text) {
    if (size > 0) snprintf(target, size, "%s", text);
}

}  // namespace

SGameCfg::SGameCfg() : NumLanguajes(0), Languajes(true), Default(0), Music(0), Voice(0) {
    char* paths[] = {Fonts, Media, Menus, Levels, Dialogs, Players, CommonSounds, CommonImages};
    // sizeof(Fonts) serves for all eight arrays because each one is 255 chars.
    for (char* path : paths) memset(path, 0, sizeof(Fonts));
}

bool LoadGameCfg(SGameCfg& cfg, int& logLevel, char* logFile, size_t logFileSize, const char* fileName,
                 bool* logFileGiven, bool* fileFound, bool* logFileTooLong) {
    CopyText(cfg.Fonts, sizeof(cfg.Fonts), "/fonts/");
    if (logFileGiven) *logFileGiven = false;
    if (logFileTooLong) *logFileTooLong = false;
    CIniFile ini;
    bool found = ini.FileOpen(fileName, TIPO_RECURSO);
    if (fileFound) *fileFound = found;
    if (!found) return true;

    // One buffer is the default and the result of every text read, in this order: an absent key
    // takes the value of the text key read just before it.
    char buffer[255] = "";
    cfg.NumLanguajes = ini.ReadInteger("LANGUAJES", "NumLanguajes", 0);
    // At most 64 entries are read; a negative count reads none but is kept as given.
    if (cfg.NumLanguajes > SGameCfg::MAX_LANGUAJES) cfg.NumLanguajes = SGameCfg::MAX_LANGUAJES;
    cfg.Languajes.Clear();
    for (int i = 1; i <= cfg.NumLanguajes; i++) {
        SLanguajeElement* element = new SLanguajeElement();
        ini.ReadString("LANGUAJES", ("LanguajeID" + std::to_string(i)).c_str(), buffer);
        element->ID[0] = buffer[0];
        // With an empty ID both characters become '\0', so no stale byte left in the buffer by an
        // earlier read leaks in. "es" gives 'e' and 's'.
        element->ID[1] = buffer[0] ? buffer[1] : '\0';
        ini.ReadString("LANGUAJES", ("LanguajeName" + std::to_string(i)).c_str(), buffer);
        CopyText(element->Name, sizeof(element->Name), buffer);
        cfg.Languajes.Add(element);
    }
    cfg.Default = ini.ReadInteger("LANGUAJES", "Default", 0);
    cfg.Music = ini.ReadInteger("VOLUME", "Music", 0);
    cfg.Voice = ini.ReadInteger("VOLUME", "Voice", 0);

    struct SPath { const char* key; char* field; };
    const SPath paths[] = {
        {"Fonts", cfg.Fonts},     {"Media", cfg.Media},     {"Menus", cfg.Menus},
        {"Levels", cfg.Levels},   {"Dialogs", cfg.Dialogs}, {"Players", cfg.Players},
        {"CommonSounds", cfg.CommonSounds}, {"CommonImages", cfg.CommonImages},
    };
    // The buffer is seeded with "/fonts/", so a missing Fonts key keeps that value. Each later
    // missing path key repeats the path read before it: if Fonts is "/f/" and Media is absent,
    // Media becomes "/f/".
    CopyText(buffer, sizeof(buffer), cfg.Fonts);
    for (const SPath& path : paths) {
        ini.ReadString("PATHS", path.key, buffer);
        CopyText(path.field, sizeof(cfg.Fonts), buffer);
    }

    logLevel = ini.ReadInteger("LOG", "LogLevel", 0);
    // An absent LogFile key takes CommonImages' value from the buffer, which is why logFileGiven
    // checks the key itself.
    ini.ReadString("LOG", "LogFile", buffer);
    if (logFile) CopyText(logFile, logFileSize, buffer);
    if (logFileGiven) *logFileGiven = ini.HasKey("LOG", "LogFile");
    // One byte is needed for the terminator, so with logFileSize 16 a 16-character value already
    // counts as too long.
    if (logFileTooLong) *logFileTooLong = ini.GetString("LOG", "LogFile").size() >= logFileSize;
    ini.FileClose();
    return true;
}
