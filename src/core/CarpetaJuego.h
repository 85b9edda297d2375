// The game folder, held open by a descriptor, beneath which files are written, renamed and
// deleted. Every folder on the way is opened from the one before it without following a link;
// a link met on the way is read and followed by hand, and only while it leads to a place beneath
// the game folder. A folder swapped for a link meanwhile can then never send a write elsewhere.
#pragma once

#include <cstdio>
#include <string>

// An owned file descriptor, closed when it goes.
class CDescriptor {
public:
    CDescriptor() = default;
    explicit CDescriptor(int fd) : Fd(fd) {}
    ~CDescriptor() { Cerrar(); }
    CDescriptor(CDescriptor&& otro) noexcept : Fd(otro.Soltar()) {}
    CDescriptor& operator=(CDescriptor&& otro) noexcept;
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;

    int Get() const { return Fd; }
    bool Valido() const { return Fd >= 0; }
    int Soltar();
    void Cerrar();

private:
    int Fd = -1;
};

class CCarpetaJuego {
public:
    // Holds the folder open; false when it is no folder.
    bool Abrir(const std::string& carpeta);
    void Cerrar();
    bool Abierta() const { return Raiz.Valido(); }
    int Descriptor() const { return Raiz.Get(); }

    // The folder that holds the file at `relativa` (components split at "/"), resolved
    // beneath the game folder, and the file's own name in `nombre`. A ".." above the game folder,
    // a link that leads out, a missing folder or a file where a folder belongs give an invalid
    // descriptor, with errno set (EXDEV for a way out) and a reason in `motivo`.
    CDescriptor CarpetaDe(const std::string& relativa, std::string& nombre, std::string& motivo) const;
    // The folder at `relativa` itself, resolved the same way.
    CDescriptor Carpeta(const std::string& relativa, std::string& motivo) const;

private:
    CDescriptor Raiz;
    std::string RutaReal;  // the folder with every link resolved, for links written as full paths
};

// Writes `contenido` as the file `nombre` of the folder `carpeta`: through a temporary name beside
// it, then renamed over the old file, neither step following a link. When anything fails the old
// file stays as it was, nothing is left at the temporary name, and `motivo` says why.
bool EscribirSustituyendo(int carpeta, const std::string& nombre, const std::string& contenido, std::string& motivo);

// Opens a file for reading ("rb") only when it is a regular file, without ever blocking: a FIFO
// would wait for good for a writer, and a device may act when opened, so neither is opened at
// all (a stat first; O_NONBLOCK and an fstat cover one swapped in meanwhile). Null otherwise;
// `otroTipo` (when given) then says whether something other than a regular file or a folder
// stands there.
FILE* AbrirArchivoRegular(const char* ruta, bool* otroTipo = nullptr);
