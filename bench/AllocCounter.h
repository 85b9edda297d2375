// Counts the engine's heap allocations made through operator new in the benchmark program, so a
// benchmark can report allocations per frame beside its time.
#pragma once

namespace AllocCounter {
long Count();
}
