#include "Colisiones.h"

#include <gtest/gtest.h>

namespace {

// Sharing one pixel collides, one pixel apart does not; each push component is the side on which
// the rectangle sticks out of the one it hit (0 for both sides or neither).
TEST(ColisionesTest, OverlapAndPushDirection) {
    CMgrColisiones tabla;
    CElementoColisiones o(100, 100, 200, 200);
    ASSERT_EQ(tabla.Insertar(&o), 1);
    struct Caso {
        int x1, y1, x2, y2;
        int choca;
        float dx, dy;
    } casos[] = {
        {201, 100, 300, 200, 0, 0, 0},   // one pixel right of it
        {200, 100, 300, 200, 1, 1, 0},   // touching in one column, sticking out on the right
        {50, 150, 150, 250, 1, -1, 1},   // left and below
        {100, 100, 200, 200, 1, 0, 0},   // equal
        {50, 50, 250, 250, 1, 0, 0},     // around it
        {120, 40, 180, 120, 1, 0, -1},   // above
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1));
        CElementoColisiones e(c.x1, c.y1, c.x2, c.y2);  // not listed: tested against the listed ones
        e.dx = e.dy = 7;
        EXPECT_EQ(tabla.HayColision(&e), c.choca);
        EXPECT_FLOAT_EQ(e.dx, c.choca ? c.dx : 7);
        EXPECT_FLOAT_EQ(e.dy, c.choca ? c.dy : 7);
    }
    EXPECT_EQ(tabla.HayColision(&o), 0);  // never with itself
}

// Listed once; removal keeps the others' order, so the first collision found stays the same; a
// full table refuses more.
TEST(ColisionesTest, InsertRemoveAndLimit) {
    CMgrColisiones tabla;
    CElementoColisiones a(0, 0, 10, 10), b(5, 0, 30, 10), c(20, 0, 40, 10), e(8, 0, 25, 10);
    EXPECT_EQ(tabla.Insertar(&a), 1);
    EXPECT_EQ(tabla.Insertar(&a), 0);
    tabla.Insertar(&b);
    tabla.Insertar(&c);
    EXPECT_EQ(tabla.NumElementos(), 3);
    ASSERT_EQ(tabla.HayColision(&e), 1);
    EXPECT_FLOAT_EQ(e.dx, 1);  // against a
    EXPECT_EQ(tabla.Eliminar(&c), 1);
    EXPECT_EQ(tabla.Eliminar(&c), 0);
    ASSERT_EQ(tabla.HayColision(&e), 1);
    EXPECT_FLOAT_EQ(e.dx, 1);
    EXPECT_EQ(tabla.Eliminar(&a), 1);
    ASSERT_EQ(tabla.HayColision(&e), 1);
    EXPECT_FLOAT_EQ(e.dx, 0);  // against b, inside it

    std::vector<CElementoColisiones> muchos(CMgrColisiones::MAX_ELEMENTOS);
    CMgrColisiones llena;
    for (auto& m : muchos) EXPECT_EQ(llena.Insertar(&m), 1);
    EXPECT_EQ(llena.Insertar(&a), 0);
    EXPECT_EQ(llena.NumElementos(), CMgrColisiones::MAX_ELEMENTOS);
}

}  // namespace
