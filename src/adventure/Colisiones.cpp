/*
 * Keeps a fixed-size array of rectangle pointers it does not own, packed at the front in insertion
 * order. Insertar appends, Eliminar closes the gap it leaves, and HayColision scans from the front
 * for the first overlap, so earlier rectangles win.
 */
#include "Colisiones.h"

#include <algorithm>

int CMgrColisiones::Buscar(const CElementoColisiones* e) const {
    for (int i = 0; i < Count; i++)
        if (Elementos[i] == e) return i;
    return -1;
}

int CMgrColisiones::Insertar(CElementoColisiones* e) {
    if (!e || Count >= MAX_ELEMENTOS || Buscar(e) >= 0) return 0;
    Elementos[Count++] = e;
    return 1;
}

int CMgrColisiones::Eliminar(CElementoColisiones* e) {
    const int i = e ? Buscar(e) : -1;
    if (i < 0) return 0;
    // Shifts the later entries down one place, so the array stays packed and keeps its order; the
    // freed last slot is then nulled.
    std::copy(Elementos + i + 1, Elementos + Count, Elementos + i);
    Elementos[--Count] = nullptr;
    return 1;
}

int CMgrColisiones::HayColision(CElementoColisiones* e) const {
    if (!e) return 0;
    for (int i = 0; i < Count; i++) {
        const CElementoColisiones& o = *Elementos[i];
        if (&o == e) continue;
        // Ends are included, so rectangles that only share an edge pixel still collide; for
        // example x2 = 10 against x1 = 10 overlaps.
        if (e->y2 < o.y1 || e->y1 > o.y2 || e->x2 < o.x1 || e->x1 > o.x2) continue;
        // Each component is the side on which e sticks out of o; both sides or neither give 0.
        int dy = e->y2 > o.y2 ? 1 : 0;
        if (e->y1 < o.y1) dy -= 1;
        int dx = e->x1 < o.x1 ? -1 : 0;
        if (e->x2 > o.x2) dx += 1;
        e->dx = (float)dx;
        e->dy = (float)dy;
        return 1;
    }
    return 0;
}
