#include "Colisiones.h"

int CMgrColisiones::IndiceDe(const CElementoColisiones* e) const {
    for (int i = 0; i < Count; i++)
        if (Elementos[i] == e) return i;
    return -1;
}

int CMgrColisiones::Insertar(CElementoColisiones* e) {
    if (!e || Count >= MAX_ELEMENTOS || IndiceDe(e) >= 0) return 0;
    Elementos[Count++] = e;
    return 1;
}

int CMgrColisiones::Eliminar(CElementoColisiones* e) {
    int i = IndiceDe(e);
    if (i < 0) return 0;
    for (; i + 1 < Count; i++) Elementos[i] = Elementos[i + 1];
    Elementos[--Count] = nullptr;
    return 1;
}

int CMgrColisiones::HayColision(CElementoColisiones* e) const {
    if (!e) return 0;
    for (int i = 0; i < Count; i++) {
        const CElementoColisiones* o = Elementos[i];
        if (o == e) continue;
        if (e->y2 >= o->y1 && e->y1 <= o->y2 && e->x2 >= o->x1 && e->x1 <= o->x2) {
            float dy = 0;
            if (e->y2 > o->y2) dy = 1;
            if (e->y1 < o->y1) dy -= 1;
            float dx = 0;
            if (e->x1 < o->x1) dx = -1;
            if (e->x2 > o->x2) dx += 1;
            e->dx = dx;
            e->dy = dy;
            return 1;
        }
    }
    return 0;
}
