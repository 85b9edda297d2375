/*
 * Builds the floor of a scene from one ini section and answers queries about it. DefineFromIniFile
 * reads the size, the cell offset, the walk and snap masks and the depth table. Until a size has
 * been read, Width and Height are 0 and every mask query answers false. Pixels become mask cells
 * by dividing by CELDA and subtracting the offset. GetScale interpolates the sorted depth table,
 * and Update and AddPosPersonaje keep recent character positions oldest first in reused slots.
 */
#include "MgrSuelo.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "IniFile.h"
#include "PatternScan.h"

namespace {

// Used by GetScale while no definition has given at least two depth rows.
const CMgrSuelo::ElemFactorEscala TABLA_POR_DEFECTO[2] = {{450, 450, 100}, {310, 300, 80}};

// A row value as the mask reads it: at most MAX_FILA characters, a leading double quote keeps
// only the text up to the next one, and blanks are dropped.
std::string TextoDeFila(const char* valor) {
    // Example: a value of "0 0+1" in double quotes followed by x keeps only the quoted text, then
    // drops the blank, giving "00+1".
    std::string texto(valor, strnlen(valor, CMgrSuelo::MAX_FILA));
    if (!texto.empty() && texto[0] == '"') {
        size_t fin = texto.find('"', 1);
        // Without a closing quote, everything after the opening one is kept.
        texto = texto.substr(1, fin == std::string::npos ? std::string::npos : fin - 1);
    }
    texto.erase(std::remove(texto.begin(), texto.end(), ' '), texto.end());
    return texto;
}

// World cell of a pixel: integer division truncating toward zero, as the floor always did.
int64_t CeldaMundo(int pixel) { return (int64_t)pixel / CMgrSuelo::CELDA; }

bool CabeEnInt(int64_t v) { return v >= INT_MIN && v <= INT_MAX; }

}  // namespace

CMgrSuelo::CMgrSuelo() = default;

CMgrSuelo::~CMgrSuelo() {
    Release();
    Huellas.clear();
    NumVivas = 0;
    FactorEscala.clear();
}

// Swapping with an empty vector gives the memory back, where clear would keep the capacity. With
// Width and Height at 0, HayMascara is false, so HaySuelo, HaySueloCELL and GetCoorSuelo all
// answer false.
void CMgrSuelo::Release() {
    std::vector<unsigned char>().swap(MascaraPaso);
    std::vector<unsigned char>().swap(MascaraSnap);
    Width = 0;
    Height = 0;
}

int CMgrSuelo::pCmp(const ElemFactorEscala* a, const ElemFactorEscala* b) {
    if (a->y > b->y) return -1;
    return a->y < b->y ? 1 : 0;
}

// Release runs first. A Width or Height below 1, or a product above MAX_CELDAS, therefore leaves
// no mask, while the offset and the depth table are still read. A null file or section resets both
// of them.
void CMgrSuelo::DefineFromIniFile(CIniFile* file, const char* seccion, const char* modo) {
    Release();
    if (!modo) modo = "default";
    if (file && seccion) {
        const int64_t ancho = file->ReadInteger(seccion, "Width", 0);
        const int64_t alto = file->ReadInteger(seccion, "Height", 0);
        if (ancho >= 1 && alto >= 1 && ancho * alto <= MAX_CELDAS) {
            Width = (int)ancho;
            Height = (int)alto;
        }
        // Numbers the scan does not reach are 0, as in the default "(0,0)".
        std::vector<SScanField> despl = ScanPattern(file->GetString(seccion, "Despl", "(0,0)"), " ( %i , %i ) ");
        DesplX = ScanNumber(despl, 0, 0);
        DesplY = ScanNumber(despl, 1, 0);
        LeerMascara(*file, seccion, modo);
        LeerFactorEscala(*file, seccion);
    } else {
        DesplX = DesplY = 0;
        FactorEscala.clear();
    }
    if (FactorEscala.size() < 2) FactorEscala.assign(std::begin(TABLA_POR_DEFECTO), std::end(TABLA_POR_DEFECTO));
    // Any result with fewer than two rows takes the two default rows. The stable sort keeps rows
    // of equal y in file order, and GetScale relies on the highest y coming first.
    std::stable_sort(FactorEscala.begin(), FactorEscala.end(),
                     [](const ElemFactorEscala& a, const ElemFactorEscala& b) { return pCmp(&a, &b) < 0; });
}

// Both masks start fully blocked, so a missing row, or the cells past a short row, stay blocked.
// Characters beyond Width are ignored. Rows are keyed "Mask.<mode>(i)"; only the default mode
// falls back to "Mask(i)".
void CMgrSuelo::LeerMascara(const CIniFile& file, const char* seccion, const char* modo) {
    const size_t celdas = (size_t)Width * (size_t)Height;
    MascaraPaso.assign(celdas, 1);
    MascaraSnap.assign(celdas, 1);
    const bool porDefecto = strcasecmp(modo, "default") == 0;
    const std::string claveModo = std::string("Mask.") + modo + "(";
    for (int i = 0; i < Height; i++) {
        const std::string indice = std::to_string(i) + ")";
        const char* valor = file.FindValue(seccion, (claveModo + indice).c_str());
        if (!valor && porDefecto) valor = file.FindValue(seccion, ("Mask(" + indice).c_str());
        if (!valor) continue;  // a missing row stays blocked
        const std::string fila = TextoDeFila(valor);
        const size_t n = std::min(fila.size(), (size_t)Width);
        unsigned char* paso = &MascaraPaso[(size_t)i * (size_t)Width];
        unsigned char* snap = &MascaraSnap[(size_t)i * (size_t)Width];
        for (size_t c = 0; c < n; c++) {
            // '0' is walkable and a snap target. '+' is walkable but never snapped to. Any other
            // character is blocked in both masks. Example: row "0+1" gives walk 0,0,1 and snap
            // 0,1,1.
            paso[c] = fila[c] == '0' || fila[c] == '+' ? 0 : 1;
            snap[c] = fila[c] == '0' ? 0 : 1;
        }
    }
}

// Each key whose name starts with "FactorEscala", in any case, adds one row in section order. Its
// value is cut to MAX_FACTOR characters and read as (y, z, scale); values with fewer than three
// numbers are skipped.
void CMgrSuelo::LeerFactorEscala(const CIniFile& file, const char* seccion) {
    FactorEscala.clear();
    const CIniFile::CSeccion* sec = file.FindSection(seccion);
    if (!sec) return;
    for (int k = 0; k < sec->Idents.Count; k++) {
        const CIniFile::SIdent& ident = sec->Idents[k];
        if (strncasecmp(ident.Nombre.c_str(), "FactorEscala", 12) != 0) continue;
        const std::string valor(ident.Valor.c_str(), strnlen(ident.Valor.c_str(), MAX_FACTOR));
        std::vector<SScanField> campos = ScanPattern(valor, "( %i , %i , %i )");
        if (campos.size() < 3) continue;
        FactorEscala.push_back({campos[0].Value, campos[1].Value, campos[2].Value});
    }
}

// col and row are set even when the answer is false, which GetCoorSuelo relies on. Example: x 45
// with DesplX 1 gives column 45/20 - 1 = 1.
bool CMgrSuelo::CeldaDePixel(int x, int y, int64_t& col, int64_t& row) const {
    col = CeldaMundo(x) - DesplX;
    row = CeldaMundo(y) - DesplY;
    return HayMascara() && col >= 0 && col < Width && row >= 0 && row < Height;
}

bool CMgrSuelo::HaySuelo(int x, int y) const {
    int64_t col, row;
    return CeldaDePixel(x, y, col, row) && MascaraPaso[(size_t)row * (size_t)Width + (size_t)col] == 0;
}

bool CMgrSuelo::HaySueloCELL(int col, int row) const {
    const int64_t c = (int64_t)col - DesplX;
    const int64_t r = (int64_t)row - DesplY;
    if (!HayMascara() || c < 0 || c >= Width || r < 0 || r >= Height) return false;
    return MascaraPaso[(size_t)r * (size_t)Width + (size_t)c] == 0;
}

// Looks down the column from row0, then up from it, for a snap-target cell.
bool CMgrSuelo::BuscarEnColumna(int64_t col, int64_t row0, int64_t& row) const {
    for (int64_t r = row0; r < Height; r++)
        if (MascaraSnap[(size_t)r * (size_t)Width + (size_t)col] == 0) return row = r, true;
    for (int64_t r = row0; r >= 0; r--)
        if (MascaraSnap[(size_t)r * (size_t)Width + (size_t)col] == 0) return row = r, true;
    return false;
}

bool CMgrSuelo::GetCoorSuelo(int x, int y, int& ox, int& oy) const {
    if (!HayMascara()) return false;
    int64_t c0, r0;
    CeldaDePixel(x, y, c0, r0);
    // A point outside the mask starts its search from the nearest edge cell.
    c0 = std::clamp<int64_t>(c0, 0, Width - 1);
    r0 = std::clamp<int64_t>(r0, 0, Height - 1);
    // Any column to the right wins over a nearer one to the left.
    int64_t col = -1, row = -1;
    // Each column is searched down, then up, before moving to the next column. The result is the
    // first column with any target, not the nearest cell overall.
    for (int64_t c = c0; c < Width && col < 0; c++)
        if (BuscarEnColumna(c, r0, row)) col = c;
    for (int64_t c = c0; c >= 0 && col < 0; c--)
        if (BuscarEnColumna(c, r0, row)) col = c;
    if (col < 0) return false;
    // Example: column 3, row 4 with offset (2,0) gives (5*20+10, 4*20+10) = (110, 90).
    const int64_t cx = (col + DesplX) * CELDA + CELDA / 2;
    const int64_t cy = (row + DesplY) * CELDA + CELDA / 2;
    if (!CabeEnInt(cx) || !CabeEnInt(cy)) return false;
    ox = (int)cx;
    oy = (int)cy;
    return true;
}

// The loop finds the first row at or below y, then steps back one so that rows i and i+1 enclose
// it. Above the first row or below the last, the end pair is used and t extrapolates. Example with
// the default rows: y 380 gives t = (380-450)/(310-450) = 0.5, scale 100 + (80-100)*0.5 = 90 and z
// 450 + (300-450)*0.5 = 375.
void CMgrSuelo::GetScale(float y, float& scale, int& z) const {
    const bool propia = FactorEscala.size() >= 2;
    const ElemFactorEscala* tabla = propia ? FactorEscala.data() : TABLA_POR_DEFECTO;
    const int n = propia ? (int)FactorEscala.size() : 2;
    int i = n - 1;
    for (int k = 0; k < n - 1; k++)
        if (tabla[k].y <= y) {
            i = k;
            break;
        }
    if (i > 0) i--;
    const ElemFactorEscala& a = tabla[i];
    const ElemFactorEscala& b = tabla[i + 1];
    // Equal rows leave t at 0: the first row's values, never a division by zero.
    const double dy = (double)b.y - (double)a.y;
    const double t = dy != 0 ? ((double)y - a.y) / dy : 0.0;
    scale = (float)(a.scale + ((double)b.scale - a.scale) * t);
    const double zd = a.z + ((double)b.z - a.z) * t;
    if (std::isnan(zd))
        z = a.z;
    else
        z = (int)std::clamp(std::trunc(zd), (double)INT_MIN, (double)INT_MAX);
}

// Each call takes one life from every live stamp, so a stamp added with VIDA_HUELLA 3 is dropped
// on the third Update. Swapping moves expired slots, with their name buffers, past NumVivas.
void CMgrSuelo::Update() {
    // Stable compaction: live stamps keep their order, expired slots move past them for reuse.
    int vivas = 0;
    for (int i = 0; i < NumVivas; i++) {
        if (--Huellas[(size_t)i].Vida <= 0) continue;
        if (vivas != i) std::swap(Huellas[(size_t)vivas], Huellas[(size_t)i]);
        vivas++;
    }
    NumVivas = vivas;
}

void CMgrSuelo::AddPosPersonaje(int x, int y, const CString& nombre) {
    // The rotation moves the oldest stamp's slot to the end of the live range, and the decrement
    // makes it the slot refilled below.
    if (NumVivas >= MAX_HUELLAS) {
        // Full: the oldest stamp's slot becomes the newest.
        std::rotate(Huellas.begin(), Huellas.begin() + 1, Huellas.begin() + NumVivas);
        NumVivas--;
    }
    if ((size_t)NumVivas == Huellas.size()) Huellas.emplace_back();
    PosPersonajes& h = Huellas[(size_t)NumVivas++];
    h.x = x;
    h.y = y;
    h.Vida = VIDA_HUELLA;
    h.Nombre.assign(nombre.c_str());
}
