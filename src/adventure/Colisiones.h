// Collision table: rectangles that move on the screen and must not overlap. For a rectangle it
// finds the first other listed rectangle it shares a pixel with, and on which side it sticks out
// of it, so the caller can push it away.
#pragma once

// A rectangle in pixels, both ends included; the caller keeps x1 <= x2 and y1 <= y2.
class CElementoColisiones {
public:
    int x1, y1, x2, y2;
    // Push direction of the last collision found (-1, 0 or 1 on each axis).
    float dx = 0;
    float dy = 0;

    CElementoColisiones(int x1, int y1, int x2, int y2) : x1(x1), y1(y1), x2(x2), y2(y2) {}
};

// The rectangles are not owned: the caller removes them before destroying them.
class CMgrColisiones {
public:
    static constexpr int MAX_ELEMENTOS = 1500;

    CMgrColisiones() = default;
    CMgrColisiones(const CMgrColisiones&) = delete;
    CMgrColisiones& operator=(const CMgrColisiones&) = delete;

    // 1 when appended; 0 for a null pointer, one already listed, or a full table.
    int Insertar(CElementoColisiones* e);
    // 1 when removed (later entries keep their order); 0 when not listed.
    int Eliminar(CElementoColisiones* e);
    // 1 when e overlaps a listed rectangle other than itself (the first in insertion order), and
    // then e's dx, dy are set; else 0 and they stay.
    int HayColision(CElementoColisiones* e) const;

    int NumElementos() const { return Count; }

private:
    CElementoColisiones* Elementos[MAX_ELEMENTOS] = {};
    int Count = 0;

    int Buscar(const CElementoColisiones* e) const;
};
