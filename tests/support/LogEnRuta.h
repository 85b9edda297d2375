// Opens the log file at a path, for tests that keep their log outside any game folder: the
// engine itself only opens one beneath the game folder it holds.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "Log.h"

inline bool AbrirLogEnRuta(const char* path, const char** motivo = nullptr) {
    if (!path || !*path) return SetLogFile(AT_FDCWD, nullptr, motivo);
    const char* barra = strrchr(path, '/');
    if (!barra) return SetLogFile(AT_FDCWD, path, motivo);
    const std::string carpeta(path, (size_t)(barra - path + 1));
    int fd = open(carpeta.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    bool abierto = SetLogFile(fd, barra + 1, motivo);
    if (fd >= 0) close(fd);
    return abierto;
}
