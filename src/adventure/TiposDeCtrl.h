// The "Ctrl" kinds some part of the engine reads, so that a section of any other kind (a
// misspelt one) is reported instead of silently making nothing.
#pragma once

#include <string>

class CIniFile;

// True when a maker or a reader of the engine takes sections of that kind (ignoring case).
bool EsTipoDeCtrlConocido(const std::string& ctrl);

// Logs a warning naming the file and the section when its kind is unknown.
void AvisarSiTipoDeCtrlDesconocido(const CIniFile& file, const char* seccion, const std::string& ctrl);
