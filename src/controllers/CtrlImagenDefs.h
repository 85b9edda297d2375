// Small readers shared by the image controller's definition code: key names, token lists, number
// lists and load types, all bounded and without format strings.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "CtrlImagen.h"
#include "PatternScan.h"

namespace CtrlImagenDefs {

// Clamps a wide value into int, so arithmetic on data never overflows.
int Saturar(long long value);
// Float to int truncating toward zero, clamped into int (NaN gives 0).
int Truncar(double value);

// "DefCarga" of a section: "PRECARGA", "LIBERABLE", anything else NOLIBERABLE.
CCtrlImagen::TIPOCARGA CargaPorDefecto(const char* word);
// "Carga" token of an animation: "PRECARGA", "NOLIBERABLE", anything else LIBERABLE.
CCtrlImagen::TIPOCARGA CargaDeAnimacion(const char* word);

// The non-empty text after prefix (compared ignoring case) up to the next ")" or the end.
bool NombreEntreParentesis(const char* key, const char* prefix, std::string& nombre);
// The non-empty text between the first two double quotes, blanks before them skipped.
bool TextoEntreComillas(const char* value, std::string& text);

// Box and alignment words of a font: numbers X, Y, W, H then the horizontal and vertical words
// (both "CENTER" when missing).
void LeerCajaDeTexto(const std::vector<SScanField>& fields, CCtrlImagen::SElemFont& font);
int AlineacionHorizontal(const std::string& word);
int AlineacionVertical(const std::string& word);

// Calls fn(name, arguments) for each token "name(arguments)" of a comma-separated list; stops
// at the first item that is not such a token.
void RecorrerTokens(const char* list, const std::function<void(const std::string&, const std::string&)>& fn);
bool EsToken(const std::string& token, const char* name, const char* other = nullptr);

// Appends the numbers of "n, n, ..." to a list that holds at most CCtrlImagen::MAX_LISTA numbers;
// numbers beyond that are dropped.
void LeerListaDeNumeros(const std::string& args, std::vector<int>& list);
void LeerListaDeNumeros(const std::string& args, int* list, int& count);

}  // namespace CtrlImagenDefs
