// The allocation counter of a sanitizer build: the sanitizer's allocator reports every malloc,
// calloc, realloc and operator new to a hook, so nothing is replaced under it. Only the thread
// that first asks counts, so a helper thread of SDL's cannot disturb a count.
#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>

#include "ContadorAsignaciones.h"

// Declared by hand: g++ ships the sanitizer runtime, which has it, but not clang's header that
// declares it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*alAsignar)(const volatile void*, size_t),
                                                         void (*alLiberar)(const volatile void*));

namespace {

std::atomic<long long> Asignaciones{0};
pthread_t Hilo;

void AlAsignar(const volatile void*, size_t) {
    if (pthread_equal(pthread_self(), Hilo)) Asignaciones.fetch_add(1, std::memory_order_relaxed);
}
void AlLiberar(const volatile void*) {}

}  // namespace

long long AsignacionesHechas() {
    static const bool instalado = [] {
        Hilo = pthread_self();
        return __sanitizer_install_malloc_and_free_hooks(AlAsignar, AlLiberar) != 0;
    }();
    if (!instalado) abort();
    return Asignaciones.load(std::memory_order_relaxed);
}
