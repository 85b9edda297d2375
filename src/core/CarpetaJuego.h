// The game folder, held open by a descriptor, beneath which files are written, renamed and
// deleted. Every folder on the way is opened from the one before it without following a link;
// a link met on the way is read and followed by hand, and only while it leads to a place beneath
// the game folder. A folder swapped for a link meanwhile can then never send a write elsewhere.
#pragma once

#include <sys/types.h>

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
    int Descriptor() const { return Raiz.Get(); }

    // The folder that holds the file at `relativa` (components split at "/"), resolved
    // beneath the game folder, and the file's own name in `nombre`. A name that ends in a folder
    // ("x/", "x/.", "x/.."), a ".." above the game folder, a link that leads out, a missing folder
    // or a file where a folder belongs give an invalid descriptor, with errno set (EXDEV for a way
    // out) and a reason in `motivo`. A link written as a full path leads inside when a folder on
    // its path is the game folder itself, by whichever path it is reached.
    CDescriptor CarpetaDe(const std::string& relativa, std::string& nombre, std::string& motivo) const;
    // The folder at `relativa` itself, resolved the same way.
    CDescriptor Carpeta(const std::string& relativa, std::string& motivo) const;

private:
    CDescriptor Raiz;
    // The held folder's device and inode, by which a link's full path is seen to lead inside.
    dev_t Dispositivo = 0;
    ino_t Nodo = 0;

    bool EsLaCarpeta(const std::string& ruta) const;
    bool DentroDeLaCarpeta(const std::string& destino, std::string& resto) const;
};

// Writes `contenido` as the file `nombre` of the folder `carpeta`: through a temporary name beside
// it, then renamed over the old file, neither step following a link. When anything fails the old
// file stays as it was, nothing is left at the temporary name, and `motivo` says why.
bool EscribirSustituyendo(int carpeta, const std::string& nombre, const std::string& contenido, std::string& motivo);

// Opens a file for reading ("rb") only when it is a regular file, without ever blocking: a FIFO
// would wait for good for a writer, and a device may act when opened, so a stat first keeps
// either from being opened. One swapped in between the stat and the open is opened all the same
// (no check can prevent that), without blocking, and closed at once when fstat sees it. Null
// otherwise; `otroTipo` (when given) then says whether something other than a regular file or a
// folder stands there.
FILE* AbrirArchivoRegular(const char* ruta, bool* otroTipo = nullptr);
