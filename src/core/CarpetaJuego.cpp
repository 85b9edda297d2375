#include "CarpetaJuego.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <vector>

CDescriptor& CDescriptor::operator=(CDescriptor&& otro) noexcept {
    if (this != &otro) {
        Cerrar();
        Fd = otro.Soltar();
    }
    return *this;
}

int CDescriptor::Soltar() {
    int fd = Fd;
    Fd = -1;
    return fd;
}

void CDescriptor::Cerrar() {
    if (Fd >= 0) close(Fd);
    Fd = -1;
}

namespace {

// As the kernel allows when it follows links itself.
const int MAX_ENLACES = 40;

// The disk's own separator: a "\" is part of a name there.
bool EsSeparador(char c) { return c == '/'; }

// The components of a path; empty ones and "." say nothing and are left out.
std::deque<std::string> Partes(const std::string& ruta) {
    std::deque<std::string> partes;
    size_t inicio = 0;
    while (inicio <= ruta.size()) {
        size_t fin = inicio;
        while (fin < ruta.size() && !EsSeparador(ruta[fin])) fin++;
        std::string parte = ruta.substr(inicio, fin - inicio);
        if (!parte.empty() && parte != ".") partes.push_back(parte);
        inicio = fin + 1;
    }
    return partes;
}

// The text of the link held by fd (opened with O_PATH | O_NOFOLLOW), or "" when it cannot be read.
std::string TextoDelEnlace(int fd) {
    std::vector<char> texto(PATH_MAX + 1);
    ssize_t n = readlinkat(fd, "", texto.data(), texto.size() - 1);
    return n <= 0 ? std::string() : std::string(texto.data(), (size_t)n);
}

CDescriptor Fallo(int error, std::string& motivo, const std::string& porque) {
    motivo = porque;
    errno = error;
    return CDescriptor();
}

}  // namespace

bool CCarpetaJuego::Abrir(const std::string& carpeta) {
    Cerrar();
    Raiz = CDescriptor(open(carpeta.empty() ? "." : carpeta.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat info;
    if (Raiz.Valido() && fstat(Raiz.Get(), &info) == 0) {
        Dispositivo = info.st_dev;
        Nodo = info.st_ino;
    }
    return Raiz.Valido();
}

void CCarpetaJuego::Cerrar() { Raiz.Cerrar(); }

bool CCarpetaJuego::EsLaCarpeta(const std::string& ruta) const {
    CDescriptor fd(open(ruta.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat info;
    return fd.Valido() && fstat(fd.Get(), &info) == 0 && info.st_dev == Dispositivo && info.st_ino == Nodo;
}

// The part of a full path that lies beneath the game folder: the path's longest leading folder
// that is the game folder itself (by device and inode, whatever path reaches it) is dropped.
// False when no leading folder is the game folder. The kernel resolves the leading folders only
// to recognise the game folder; the rest is walked beneath the descriptor held on it.
bool CCarpetaJuego::DentroDeLaCarpeta(const std::string& destino, std::string& resto) const {
    bool dentro = false;
    for (size_t corte = 0; corte <= destino.size(); corte++) {
        if (corte < destino.size() && !EsSeparador(destino[corte])) continue;
        if (EsLaCarpeta(corte == 0 ? "/" : destino.substr(0, corte))) {
            dentro = true;
            resto = destino.substr(corte);
        }
    }
    return dentro;
}

CDescriptor CCarpetaJuego::Carpeta(const std::string& relativa, std::string& motivo) const {
    if (!Raiz.Valido()) return Fallo(EBADF, motivo, "the game folder cannot be opened");
    // The folders walked so far: ".." steps back to the one the walk came through.
    std::vector<CDescriptor> camino;
    camino.emplace_back(fcntl(Raiz.Get(), F_DUPFD_CLOEXEC, 0));
    if (!camino.back().Valido()) return Fallo(errno, motivo, strerror(errno));
    std::deque<std::string> pendientes = Partes(relativa);
    int enlaces = 0;
    while (!pendientes.empty()) {
        const std::string parte = pendientes.front();
        pendientes.pop_front();
        if (parte == "..") {
            if (camino.size() == 1) return Fallo(EXDEV, motivo, "the name climbs above the game folder");
            camino.pop_back();
            continue;
        }
        CDescriptor paso(openat(camino.back().Get(), parte.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat info;
        if (!paso.Valido() || fstat(paso.Get(), &info) != 0) {
            const int error = errno;
            const std::string porQue = error == ENOENT ? " is missing" : ": " + std::string(strerror(error));
            return Fallo(error, motivo, "the folder " + parte + porQue);
        }
        if (S_ISDIR(info.st_mode)) {
            camino.push_back(std::move(paso));
            continue;
        }
        if (!S_ISLNK(info.st_mode)) return Fallo(ENOTDIR, motivo, parte + " is a file where a folder belongs");
        if (++enlaces > MAX_ENLACES) return Fallo(ELOOP, motivo, "the links on the way go round in a loop");
        std::string destino = TextoDelEnlace(paso.Get());
        if (destino.empty()) return Fallo(ENOENT, motivo, "the link " + parte + " cannot be read");
        if (EsSeparador(destino[0])) {
            // A full path is followed only into the game folder, and from its top.
            std::string resto;
            if (!DentroDeLaCarpeta(destino, resto))
                return Fallo(EXDEV, motivo, "the link " + parte + " leads out of the game folder");
            destino = resto;
            camino.erase(camino.begin() + 1, camino.end());
        }
        std::deque<std::string> delEnlace = Partes(destino);
        pendientes.insert(pendientes.begin(), delEnlace.begin(), delEnlace.end());
    }
    return std::move(camino.back());
}

CDescriptor CCarpetaJuego::CarpetaDe(const std::string& relativa, std::string& nombre, std::string& motivo) const {
    std::deque<std::string> partes = Partes(relativa);
    nombre.clear();
    // Its last component as written: "x/." and "x/.." name folders, whatever Partes keeps of them.
    const std::string ultima = relativa.substr(relativa.find_last_of('/') + 1);
    if (partes.empty() || ultima.empty() || ultima == "." || ultima == "..")
        return Fallo(EINVAL, motivo, "it names no file");
    nombre = partes.back();
    partes.pop_back();
    std::string carpeta;
    for (const std::string& parte : partes) carpeta += parte + "/";
    return Carpeta(carpeta, motivo);
}

namespace {

// The temporary file of a save, made afresh beside the target under the target's name with
// "..tmp": a name holding ".." is never a saved file's name, so neither a save nor its clean-up
// can touch another saved file. What a save killed midway left there goes first: a leftover link
// would send the save elsewhere, and a leftover this process may not write to would fail every
// save. What cannot be removed so (a folder) is passed by: the file then takes a name that no file
// has yet.
CDescriptor CrearTemporal(int carpeta, const std::string& nombre, std::string& temporal) {
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    temporal = nombre + "..tmp";
    unlinkat(carpeta, temporal.c_str(), 0);
    CDescriptor fd(openat(carpeta, temporal.c_str(), flags, 0666));
    static unsigned serie = 0;
    for (int intento = 0; !fd.Valido() && errno == EEXIST && intento < 100; intento++) {
        temporal = nombre + "..tmp." + std::to_string(getpid()) + "." + std::to_string(++serie);
        fd = CDescriptor(openat(carpeta, temporal.c_str(), flags, 0666));
    }
    return fd;
}

// A short write goes on; a failed one (a full disk, a file-size limit) stops with errno set.
bool EscribirTodo(int fd, const std::string& contenido) {
    const char* p = contenido.data();
    size_t resto = contenido.size();
    while (resto > 0) {
        ssize_t n = write(fd, p, resto);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        p += n;
        resto -= (size_t)n;
    }
    return true;
}

}  // namespace

bool EscribirSustituyendo(int carpeta, const std::string& nombre, const std::string& contenido, std::string& motivo) {
    std::string temporal;
    CDescriptor fd = CrearTemporal(carpeta, nombre, temporal);
    if (!fd.Valido()) {
        motivo = strerror(errno);
        return false;
    }
    bool escrito = EscribirTodo(fd.Get(), contenido);
    int error = escrito ? 0 : errno;
    if (close(fd.Soltar()) != 0 && escrito) {
        escrito = false;
        error = errno;
    }
    if (escrito && renameat(carpeta, temporal.c_str(), carpeta, nombre.c_str()) != 0) {
        escrito = false;
        error = errno;
    }
    if (!escrito) {
        unlinkat(carpeta, temporal.c_str(), 0);
        motivo = strerror(error);
    }
    return escrito;
}

FILE* AbrirArchivoRegular(const char* ruta, bool* otroTipo) {
    if (otroTipo) *otroTipo = false;
    struct stat info;
    if (!ruta || stat(ruta, &info) != 0) return nullptr;
    if (!S_ISREG(info.st_mode)) {
        if (otroTipo) *otroTipo = !S_ISDIR(info.st_mode);
        return nullptr;
    }
    int fd = open(ruta, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (otroTipo) *otroTipo = !S_ISDIR(info.st_mode);
        close(fd);
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* file = fdopen(fd, "rb");
    if (!file) close(fd);
    return file;
}
