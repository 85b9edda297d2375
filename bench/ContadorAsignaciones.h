// Counts the heap allocations of the benchmark program (malloc, calloc and realloc, which new
// reaches too), so a benchmark can report the allocations of its steady-state frames.
#pragma once

long long AsignacionesHechas();
