// CCtrlImagen: loading, measuring and freeing image banks.
#include <SDL/SDL.h>

#include <climits>
#include <cstdio>

#include "CtrlImagen.h"
#include "CtrlImagenDefs.h"
#include "Log.h"
#include "MgrRecursos.h"
#include "PatternScan.h"
#include "SDLRaster.h"
#include "System.h"

using namespace CtrlImagenDefs;

namespace {

// Caps the width of a pattern conversion: a width of 65 or more makes the conversion fail, so the
// padded number always fits the 96-byte buffer below.
const int MAX_ANCHO_CONVERSION = 64;

// One "%[0][width]conv" of a bank pattern at text[pos] (just after the "%"); false for anything
// that is not an integer conversion.
bool FormatearConversion(const char* text, size_t& pos, int value, std::string& out) {
    // The zero flag counts only as the first character after the "%"; a later zero is read as part
    // of the width.
    bool cero = false;
    if (text[pos] == '0') {
        cero = true;
        pos++;
    }
    int ancho = 0;
    while (text[pos] >= '0' && text[pos] <= '9') {
        ancho = ancho * 10 + (text[pos] - '0');
        // Checked after each digit, so the width cannot overflow, however many digits the pattern
        // holds.
        if (ancho > MAX_ANCHO_CONVERSION) return false;
        pos++;
    }
    char buffer[96];
    // The unsigned conversions format the bit pattern of the value, so a -1 under %x prints as all
    // f digits, not with a minus sign.
    const unsigned sinSigno = (unsigned)value;
    switch (text[pos]) {
        case 'd':
        case 'i': snprintf(buffer, sizeof buffer, cero ? "%0*d" : "%*d", ancho, value); break;
        case 'u': snprintf(buffer, sizeof buffer, cero ? "%0*u" : "%*u", ancho, sinSigno); break;
        case 'o': snprintf(buffer, sizeof buffer, cero ? "%0*o" : "%*o", ancho, sinSigno); break;
        case 'x': snprintf(buffer, sizeof buffer, cero ? "%0*x" : "%*x", ancho, sinSigno); break;
        case 'X': snprintf(buffer, sizeof buffer, cero ? "%0*X" : "%*X", ancho, sinSigno); break;
        default: return false;
    }
    // Moves past the conversion letter so the caller goes on reading the pattern right after it.
    pos++;
    out += buffer;
    return true;
}

// The name the raster would load: trailing blanks cut, ".jpg" standing for the ".png" beside it.
std::string NombreDeImagen(const std::string& name) {
    // Example: "pic.JPG " becomes "pic.png".
    std::string file = name;
    while (!file.empty() && IsSpace(file.back())) file.pop_back();
    if (file.size() >= 4 && EqualsNoCase(file.substr(file.size() - 4), ".jpg"))
        file.replace(file.size() - 4, 4, ".png");
    return file;
}

struct SEspecBanco {
    std::string Patron;
    int Piezas = 1;
    int Primero = 0;
    int Ultimo = 10000;
};

// "pattern[,pieces][;first-last]"
SEspecBanco LeerEspecBanco(const char* fichero) {
    SEspecBanco spec;
    const std::string text = fichero;
    // The pattern is the text up to the first "," or ";", or the whole text when it has neither.
    spec.Patron = text.substr(0, text.find_first_of(",;"));
    // Example: "walk%d.png,4;1-8" gives 4 pieces, numbers 1 to 8; with no pieces or range the
    // defaults 1 and 0-10000 stay.
    spec.Piezas = ScanNumber(ScanPattern(text, "%[^,],%i"), 1, 1);
    std::vector<SScanField> range = ScanPattern(text, "%[^;] ; %i - %i ");
    spec.Primero = ScanNumber(range, 1, 0);
    spec.Ultimo = ScanNumber(range, 2, 10000);
    // A zero or negative piece count becomes 1, so Trocear never divides by zero.
    if (spec.Piezas < 1) spec.Piezas = 1;
    return spec;
}

CMgrRecursos* Recursos(const SSystem* system) {
    return system && system->pRaster ? system->pRaster->pMgrRecursos : nullptr;
}

}  // namespace

bool CCtrlImagen::NombreFicheroBanco(const char* patron, int k, int a, std::string& nombre, bool& numerado) {
    nombre.clear();
    numerado = false;
    if (!patron) return false;
    const int valores[2] = {k, a};
    int usados = 0;
    // Example: "walk%02d.png" with k = 7 gives "walk07.png" and numerado true; "a%d_%d" with k = 3
    // and a = 1 gives "a3_1".
    for (size_t pos = 0; patron[pos];) {
        if (patron[pos] != '%') {
            nombre += patron[pos++];
            continue;
        }
        pos++;
        if (patron[pos] == '%') {
            nombre += '%';
            pos++;
            continue;
        }
        // A third conversion has no value to take, so the whole pattern is refused.
        if (usados == 2 || !FormatearConversion(patron, pos, valores[usados], nombre)) {
            // On failure nombre is left empty, never holding half a name.
            nombre.clear();
            return false;
        }
        usados++;
    }
    numerado = usados > 0;
    return true;
}

// ---------------------------------------------------------------------------------------------

void CCtrlImagen::VaciarBanco(SElemBanco& bank) {
    CSDLRaster* raster = pSystem ? pSystem->pRaster : nullptr;
    for (int i = 0; i < bank.LstImagenes.Count; i++) {
        SElemLstImagenes& image = bank.LstImagenes[i];
        // Only the owning piece deletes the surface: every piece of a file shares it, and deleting
        // it once per piece would delete the same surface again.
        if (image.IndPropietaria && image.Superficie && raster) raster->DeleteSurface(image.Superficie);
        image.Superficie = 0;
    }
    bank.LstImagenes.Clear();
}

void CCtrlImagen::ActualizarBancos(int actual, bool cargar) {
    for (int b = 0; b < LstBancos.Count; b++) {
        SElemBanco& bank = LstBancos[b];
        // Every freeable bank that is not the current one is emptied on each call, and its missing
        // mark is dropped.
        if (b != actual && bank.Carga == LIBERABLE) {
            VaciarBanco(bank);
            bank.IndAusente = false;  // looked for again when it is shown again
        } else if (bank.LstImagenes.Count > 0 && bank.LstImagenes[0].Superficie == 0 && cargar) {
            VaciarBanco(bank);  // measured only: loaded below
        }
    }
    for (int b = 0; b < LstBancos.Count; b++) {
        SElemBanco& bank = LstBancos[b];
        if ((b == actual || bank.Carga == PRECARGA) && PorLlenar(bank)) LlenarBanco(bank, cargar);
    }
}

void CCtrlImagen::CargarBanco(int actual) {
    for (int b = 0; b < LstBancos.Count; b++) {
        SElemBanco& bank = LstBancos[b];
        if ((b == actual || bank.Carga == PRECARGA) && PorLlenar(bank)) LlenarBanco(bank, true);
    }
}

bool CCtrlImagen::PorLlenar(const SElemBanco& bank) const {
    // A bank that holds entries is never refilled; a bank marked missing is retried only once the
    // resource state differs from the one taken when it was marked.
    if (bank.LstImagenes.Count > 0) return false;
    return !bank.IndAusente || !bank.EstadoAusente.Igual(Recursos(pSystem));
}

void CCtrlImagen::MarcarAusencia(SElemBanco& bank) {
    bank.IndAusente = bank.LstImagenes.Count == 0;
    if (bank.IndAusente) bank.EstadoAusente.Tomar(Recursos(pSystem));
}

// Enumerates the bank's files; without loading, files are only measured (the first) or tested
// for existence (the rest) and the entries get no surface. Embedded data is always loaded.
void CCtrlImagen::LlenarBanco(SElemBanco& bank, bool cargar) {
    CSDLRaster* raster = pSystem ? pSystem->pRaster : nullptr;
    if (!raster) return;
    // An empty file spec means embedded data, which is loaded whatever cargar says, as a single
    // piece.
    if (bank.Fichero.IsEmpty()) {
        unsigned surface = 0;
        RASTER_SSurfaceData data;
        data.IndReserved = true;
        int w = 0, h = 0;
        if (bank.Datos &&
            raster->CreateSurfaceFromMem(bank.Datos, bank.Tamano, surface, data, FicheroDefinicion.c_str()) &&
            raster->GetSurfaceDim(surface, w, h))
            Trocear(bank, surface, w, h, 1);
        // Marks the bank missing when there is no data or the surface could not be made.
        MarcarAusencia(bank);
        return;
    }

    const SEspecBanco spec = LeerEspecBanco(bank.Fichero);
    bool medido = false;
    int anchoMedido = 0, altoMedido = 0;
    // k is a long long so that stepping past INT_MAX ends the loop instead of overflowing.
    for (long long k = spec.Primero; k <= spec.Ultimo && k <= INT_MAX; k++) {
        std::string name;
        bool numerado = false;
        if (!NombreFicheroBanco(spec.Patron.c_str(), (int)k, spec.Primero, name, numerado)) break;
        bool hecho = AnadirFichero(bank, name, cargar, spec.Piezas, medido, anchoMedido, altoMedido);
        // A numbered sequence may begin one number late.
        if (!hecho && k != spec.Primero) break;
        // A pattern with no conversion names a single file.
        if (!numerado) break;
    }
    // Once per file, naming the first section that asked for it.
    if (bank.LstImagenes.Count == 0 && PrimerAvisoDeRecurso(bank.Fichero.c_str()))
        LogDesde(LOG_WARNING, OrigenEnLog(), "image file %s of bank %s not found or not an image", bank.Fichero.c_str(),
                 bank.Nombre.c_str());
    MarcarAusencia(bank);
}

bool CCtrlImagen::AnadirFichero(SElemBanco& bank, const std::string& name, bool cargar, int piezas, bool& medido,
                                int& anchoMedido, int& altoMedido) {
    CSDLRaster* raster = pSystem->pRaster;
    // When only measuring, every file after the first is only tested for existence and given the
    // first file's size.
    if (!cargar && medido) {
        // Taken to have the size of the first file.
        CMgrRecursos* recursos = raster->pMgrRecursos;
        // Opened under the name the raster would load, so the test matches what loading would
        // find.
        SDL_RWops* stream = recursos ? recursos->RWFromFile(NombreDeImagen(name).c_str(), -1, TIPO_RECURSO) : nullptr;
        if (!stream) return false;
        SDL_RWclose(stream);
        Trocear(bank, 0, anchoMedido, altoMedido, piezas);
        return true;
    }
    unsigned surface = 0;
    RASTER_SSurfaceData data;
    data.IndReserved = true;
    if (!raster->CreateSurfaceFromFile(name.c_str(), surface, data)) return false;
    int w = 0, h = 0;
    raster->GetSurfaceDim(surface, w, h);
    // Measuring only: the surface is deleted at once and the entries keep its size with no
    // surface.
    if (!cargar) {
        raster->DeleteSurface(surface);
        surface = 0;
        medido = true;
        anchoMedido = w;
        altoMedido = h;
    }
    Trocear(bank, surface, w, h, piezas);
    return true;
}

// A file holds `piezas` images side by side; the first piece owns the surface.
void CCtrlImagen::Trocear(SElemBanco& bank, unsigned surface, int w, int h, int piezas) {
    // Example: with w = 100 and 3 pieces, each is 33 wide at offsets 0, 33 and 66, so the last
    // column goes unused; with w = 3 and 5 pieces, 3 pieces of 1 pixel are made.
    if (piezas > w && w > 0) piezas = w;  // no piece narrower than a pixel
    for (int j = 0; j < piezas; j++) {
        SElemLstImagenes* image = new SElemLstImagenes();
        image->Superficie = surface;
        image->IndPropietaria = j == 0;
        image->Ancho = w / piezas;
        image->Alto = h;
        image->OffsetX = j * (w / piezas);
        bank.LstImagenes.Add(image);
    }
    // The controller's size becomes the piece size of the file added last.
    Ancho = w / piezas;
    Alto = h;
}
