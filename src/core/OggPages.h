// The pages of an Ogg file held in memory, as the Ogg library finds them. A capture pattern "OggS"
// starts a page only when the header and body it declares lie whole in the file and the CRC-32 it
// carries (polynomial 0x04C11DB7, over the page with that field zeroed) matches; otherwise the
// library looks for the next capture pattern. Its file reader seeks (back from the end, and by
// bisection through chained streams), so a read may start at any byte: every capture pattern is
// asked, a page lying inside another's body included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class COggPaginas {
public:
    COggPaginas(const unsigned char* data, size_t size);

    // Moves to the next page in the file's order; false when there is none.
    bool Siguiente();

    // The current page: its header (27 bytes and the segment table), then its body.
    const unsigned char* Cabecera() const { return Datos + Inicio; }
    size_t LargoCabecera() const { return BytesCabecera; }
    const unsigned char* Cuerpo() const { return Datos + Inicio + BytesCabecera; }
    size_t LargoCuerpo() const { return BytesCuerpo; }

private:
    // Checksum and segment sum of the file's bytes before a position, kept for the positions a
    // page may still reach: the checks stay linear in the file's size.
    struct SPrefijo {
        uint32_t Crc;
        uint32_t Crc26;  // the checksum followed by 26 zero bytes
        uint32_t Suma;
    };
    SPrefijo Prefijo(size_t posicion);
    bool EsPagina(size_t posicion);

    const unsigned char* Datos;
    size_t Size;
    size_t Inicio = 0, BytesCabecera = 0, BytesCuerpo = 0;
    size_t Proximo = 0;  // where the search for the next capture pattern starts
    std::vector<SPrefijo> Anillo;
    size_t Calculados = 0;  // prefixes known: positions 0 to Calculados - 1
};
