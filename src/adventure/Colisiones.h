// Collision table of moving rectangles that must not overlap. For a rectangle it finds the first
// other listed rectangle it shares a pixel with and says on which side it sticks out of it, so the
// caller can push it away. The table does not own the rectangles: their owner removes them before
// destroying them.
#pragma once

// A rectangle, both ends included, and the push direction found by the last collision.
class CElementoColisiones {
public:
    int x1, y1, x2, y2;
    float dx, dy;  // each -1, 0 or 1

    CElementoColisiones(int x1 = 0, int y1 = 0, int x2 = -1, int y2 = -1) : x1(x1), y1(y1), x2(x2), y2(y2), dx(0), dy(0) {}
};

class CMgrColisiones {
public:
    static constexpr int MAX_ELEMENTOS = 1500;

    CMgrColisiones() : Count(0), Elementos{} {}

    // 1 when appended; 0 when already listed, or when the table is full.
    int Insertar(CElementoColisiones* e);
    // 1 when removed (the later entries keep their order); 0 when not listed.
    int Eliminar(CElementoColisiones* e);
    // 1 when e shares a pixel with another listed rectangle: e's dx, dy are then the sides on
    // which e sticks out of the first such rectangle. 0 otherwise (dx, dy unchanged).
    int HayColision(CElementoColisiones* e) const;

    int NumElementos() const { return Count; }

private:
    int Count;
    CElementoColisiones* Elementos[MAX_ELEMENTOS];

    int IndiceDe(const CElementoColisiones* e) const;
};
