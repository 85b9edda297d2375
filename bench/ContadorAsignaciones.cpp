// The benchmark program's one replacement of the C allocator: each call is counted and handed to
// glibc's own functions.
#include "ContadorAsignaciones.h"

#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
}

namespace {
std::atomic<long long> Asignaciones{0};
}

long long AsignacionesHechas() { return Asignaciones.load(std::memory_order_relaxed); }

extern "C" {
void* malloc(size_t size) {
    Asignaciones.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    Asignaciones.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
    Asignaciones.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
}
