/*
 * Tests a table of rectangles that records the ones given to it and checks one rectangle against
 * them for overlap. The check returns whether any listed rectangle overlaps and writes into dx and
 * dy the direction the checked one sticks out. Edges count as inclusive, the first listed overlap
 * decides the direction, and the table holds a fixed number of rectangles.
 */
#include "Colisiones.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(CollisionTable, OverlapAndPushDirection) {
    struct Case {
        const char* name;
        int x1, y1, x2, y2;  // e, tested against o = (10,10)-(20,20)
        int hit;
        float dx, dy;        // -9 where they must stay untouched
    };
    // In "touching in one pixel column on the right", e's x1 of 20 equals o's x2, so they hit; e's
    // y 12-18 lies inside o's 10-20, giving dx 1, dy 0. In "sticking out on both sides", x 5-25
    // covers o fully, so dx is 0, and y 12-30 passes below, so dy is 1.
    const Case cases[] = {
        {"touching in one pixel column on the right", 20, 12, 30, 18, 1, 1, 0},
        {"one pixel apart on the right", 21, 12, 30, 18, 0, -9, -9},
        {"one pixel apart below", 12, 21, 18, 30, 0, -9, -9},
        {"to the right and overlapping", 15, 12, 25, 18, 1, 1, 0},
        {"to the left", 5, 12, 15, 18, 1, -1, 0},
        {"below", 12, 15, 18, 25, 1, 0, 1},
        {"above and to the left", 5, 5, 12, 12, 1, -1, -1},
        {"exactly equal", 10, 10, 20, 20, 1, 0, 0},
        {"inside", 12, 12, 18, 18, 1, 0, 0},
        {"sticking out on both sides", 5, 12, 25, 30, 1, 0, 1},
    };
    CMgrColisiones tabla;
    CElementoColisiones o(10, 10, 20, 20);
    ASSERT_EQ(tabla.Insertar(&o), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CElementoColisiones e(c.x1, c.y1, c.x2, c.y2);  // not listed: tested against the listed ones
        // The sentinel shows that a miss leaves dx and dy unwritten.
        e.dx = e.dy = -9;
        EXPECT_EQ(tabla.HayColision(&e), c.hit);
        EXPECT_EQ(e.dx, c.dx);
        EXPECT_EQ(e.dy, c.dy);
    }
}

TEST(CollisionTable, FirstListedOtherRectangleWins) {
    CMgrColisiones tabla;
    CElementoColisiones e(0, 0, 10, 10), a(5, 0, 8, 10), b(-5, 0, 3, 10), c(-5, 0, 3, 10);
    for (CElementoColisiones* p : {&e, &a, &b, &c}) ASSERT_EQ(tabla.Insertar(p), 1);
    EXPECT_EQ(tabla.Insertar(&a), 0);  // listed once
    EXPECT_EQ(tabla.NumElementos(), 4);
    // a spans x 5-8 inside e's 0-10, so e sticks out neither way and dx is 0.
    ASSERT_EQ(tabla.HayColision(&e), 1);  // skips itself, finds a first
    EXPECT_EQ(e.dx, 0);
    // Removing an unrelated rectangle keeps the order of the others.
    EXPECT_EQ(tabla.Eliminar(&c), 1);
    EXPECT_EQ(tabla.Eliminar(&c), 0);
    ASSERT_EQ(tabla.HayColision(&e), 1);
    EXPECT_EQ(e.dx, 0);
    EXPECT_EQ(tabla.Eliminar(&a), 1);
    ASSERT_EQ(tabla.HayColision(&e), 1);
    EXPECT_EQ(e.dx, 1);  // now against b, sticking out on the right
    EXPECT_EQ(tabla.Eliminar(&b), 1);
    EXPECT_EQ(tabla.HayColision(&e), 0);  // alone in the table
}

TEST(CollisionTable, NullPointersAndAFullTable) {
    CMgrColisiones tabla;
    EXPECT_EQ(tabla.Insertar(nullptr), 0);
    EXPECT_EQ(tabla.Eliminar(nullptr), 0);
    EXPECT_EQ(tabla.HayColision(nullptr), 0);
    std::vector<std::unique_ptr<CElementoColisiones>> rects;
    // The loop makes MAX_ELEMENTOS + 1 rectangles, the last one for the overflow check.
    for (int i = 0; i <= CMgrColisiones::MAX_ELEMENTOS; i++)
        rects.push_back(std::make_unique<CElementoColisiones>(i * 10, 0, i * 10 + 5, 5));
    for (int i = 0; i < CMgrColisiones::MAX_ELEMENTOS; i++) ASSERT_EQ(tabla.Insertar(rects[i].get()), 1);
    EXPECT_EQ(tabla.Insertar(rects.back().get()), 0);
    EXPECT_EQ(tabla.NumElementos(), CMgrColisiones::MAX_ELEMENTOS);
    EXPECT_EQ(tabla.HayColision(rects.back().get()), 0);  // never written, never found
    EXPECT_EQ(tabla.Eliminar(rects[0].get()), 1);
    // Removing one entry frees a slot that a later insert can take.
    EXPECT_EQ(tabla.Insertar(rects.back().get()), 1);
}

}  // namespace
