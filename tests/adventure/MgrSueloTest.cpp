/*
 * Checks how CMgrSuelo builds a walk mask, a cell offset and a depth table from the keys of an ini
 * section, and how it answers queries on them. FloorTest writes a scene file and feeds its "Suelo"
 * section to DefineFromIniFile. Volcar reads the mask back in 20-pixel cells through GetCoorSuelo
 * and HaySueloCELL. The tests then cover snapping a pixel to a snap-target cell centre, pixel and
 * cell walk tests, Release, depth interpolation through GetScale, and the footprint list that
 * Update ages and AddPosPersonaje fills.
 */
#include "MgrSuelo.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GameDirFixture.h"
#include "IniFile.h"

namespace {

class FloorTest : public GameDirFixture {
protected:
    // Defines `suelo` from the section "Suelo" holding `cuerpo`.
    void Definir(CMgrSuelo& suelo, const std::string& cuerpo, const char* modo = "Default") {
        // The Suelo keys sit between a [FileInfo] section and a trailing [Otra] section, as in a
        // scene file, so a mask read must stop at its own section.
        Write("defs/escena.TRAMOVELA", "[FileInfo]\nMain=e\n[Suelo]\n" + cuerpo + "[Otra]\nx=1\n");
        CIniFile ini("defs/escena.TRAMOVELA", TIPO_RECURSO);
        suelo.DefineFromIniFile(&ini, "Suelo", modo);
    }
};

// The mask as rows of '0' (walkable, snap target), '+' (walkable only) and '1' (blocked),
// joined by '/'. A cell is a snap target when a click on its centre stays there.
std::string Volcar(const CMgrSuelo& suelo) {
    std::string out;
    for (int r = 0; r < suelo.GetHeight(); r++) {
        if (r) out += '/';
        for (int c = 0; c < suelo.GetWidth(); c++) {
            const int wc = c + suelo.GetDesplX(), wr = r + suelo.GetDesplY();
            // World cell to pixel centre: cell 3 gives 3 * 20 + 10 = 70.
            const int cx = wc * 20 + 10, cy = wr * 20 + 10;
            int ox = 0, oy = 0;
            // A '+' cell is walkable, but a click on its centre lands on some other cell, so it
            // fails this test and falls through to HaySueloCELL.
            const bool snap = suelo.GetCoorSuelo(cx, cy, ox, oy) && ox == cx && oy == cy;
            out += snap ? '0' : suelo.HaySueloCELL(wc, wr) ? '+' : '1';
        }
    }
    return out;
}

TEST_F(FloorTest, DefinitionsTable) {
    struct Case {
        const char* name;
        std::string body;
        const char* mode;
        int dx, dy;
        std::string mask;
    };
    const Case cases[] = {
        {"no Width", "Height=2\nMask(0)=00\n", "Default", 0, 0, ""},
        {"zero Width", "Width=0\nHeight=2\nMask(0)=00\n", "Default", 0, 0, ""},
        {"negative Height", "Width=2\nHeight=-1\nMask(0)=00\n", "Default", 0, 0, ""},
        {"beyond the cell budget", "Width=4000\nHeight=4000\n", "Default", 0, 0, ""},
        {"characters and blanks", "Width=4\nHeight=1\nMask(0)=0 0 + 1\n", "Default", 0, 0, "00+1"},
        {"other characters block", "Width=4\nHeight=1\nMask(0)=0x+-\n", "Default", 0, 0, "01+1"},
        {"quoted row stops at the quote", "Width=4\nHeight=1\nMask(0)=\"0+ 0\"00\n", "Default", 0, 0, "0+01"},
        {"quote never closed", "Width=3\nHeight=1\nMask(0)=\"+0\n", "Default", 0, 0, "+01"},
        {"short row and missing row", "Width=3\nHeight=2\nMask(0)=0\n", "Default", 0, 0, "011/111"},
        {"long row is cut", "Width=2\nHeight=1\nMask(0)=0+000\n", "Default", 0, 0, "0+"},
        {"null mode is the default", "Width=2\nHeight=1\nMask(0)=+0\n", nullptr, 0, 0, "+0"},
        {"Default mode row key wins row by row",
         "Width=2\nHeight=2\nMask(0)=00\nMask(1)=00\nMask.DEFAULT(1)=++\n", "default", 0, 0, "00/++"},
        {"other mode ignores plain rows", "Width=2\nHeight=2\nMask(0)=00\nMask.Noche(1)=0+\n", "noche", 0, 0,
         "11/0+"},
        {"Despl decimal", "Width=1\nHeight=1\nDespl=(3,4)\nMask(0)=0\n", "Default", 3, 4, "0"},
        {"Despl hex, octal and blanks", "Width=1\nHeight=1\nDespl= ( 0x10 , 010 ) \nMask(0)=0\n", "Default", 16, 8,
         "0"},
        {"Despl negative", "Width=1\nHeight=1\nDespl=(-2,-1)\nMask(0)=0\n", "Default", -2, -1, "0"},
        {"Despl partial", "Width=1\nHeight=1\nDespl=(3)\nMask(0)=0\n", "Default", 3, 0, "0"},
        {"Despl garbage", "Width=1\nHeight=1\nDespl=abc\nMask(0)=0\n", "Default", 0, 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMgrSuelo suelo;
        // Each case first defines a 9x9 floor offset by (5,5), so the expected zero offsets and
        // empty masks show that a new definition replaces the old one rather than inheriting from
        // it.
        Definir(suelo, "Width=9\nHeight=9\nDespl=(5,5)\n");  // a previous scene's floor and offsets
        Definir(suelo, c.body, c.mode);
        EXPECT_EQ(suelo.GetDesplX(), c.dx);
        EXPECT_EQ(suelo.GetDesplY(), c.dy);
        EXPECT_EQ(Volcar(suelo), c.mask);
        // For a rejected definition the width is 0, so the right edge is just the offset.
        EXPECT_EQ(suelo.GetRight(), (int64_t)c.dx + suelo.GetWidth());
    }
}

// A 600-character row fills only cells 0 to 498; the rest of the row reads as blocked even though
// the key holds more.
TEST_F(FloorTest, RowLengthLimitIsADeliberateCut) {
    CMgrSuelo suelo;
    Definir(suelo, "Width=600\nHeight=1\nMask(0)=" + std::string(600, '0') + "\n");
    EXPECT_TRUE(suelo.HaySueloCELL(498, 0));
    EXPECT_FALSE(suelo.HaySueloCELL(499, 0));
    EXPECT_FALSE(suelo.HaySueloCELL(599, 0));
}

// Any key starting with "FactorEscala", in any case and with any suffix, adds a (y, z, scale) row,
// while "FactorEscal" does not. Rows are sorted with the highest y first, and ties keep file
// order. When fewer than two well-formed rows remain, the table is the default pair (450,450,100)
// and (310,300,80). The extreme case's two y values differ by nearly 2^32, so their order has to
// come from a comparison, not from a difference.
TEST_F(FloorTest, DepthRowsKeysAndSorting) {
    using R = std::vector<CMgrSuelo::ElemFactorEscala>;
    struct Case {
        const char* name;
        std::string body;
        R rows;  // after sorting, highest y first
    };
    const Case cases[] = {
        {"spellings and file order kept on ties",
         "FactorEscala=(100,1,50)\nfactorescala2=(300,3,70)\nFACTORESCALAxyz=(100,2,60)\nFactorEscal=(999,9,9)\n",
         R{{300, 3, 70}, {100, 1, 50}, {100, 2, 60}}},
        {"hex, octal and blanks", "FactorEscala1=( 0x64 , 010 , 5 )\nFactorEscala2=(-5,-6,-7)\n",
         R{{100, 8, 5}, {-5, -6, -7}}},
        {"malformed rows skipped, one left gives the default",
         "FactorEscala1=(1,2)\nFactorEscala2=1,2,3\nFactorEscala3=(7,8,9)\n", R{{450, 450, 100}, {310, 300, 80}}},
        {"no rows gives the default", "", R{{450, 450, 100}, {310, 300, 80}}},
        {"extremes are not subtracted", "FactorEscala1=(-2147483647,0,0)\nFactorEscala2=(2147483647,1,1)\n",
         R{{INT_MAX, 1, 1}, {-INT_MAX, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMgrSuelo suelo;
        Definir(suelo, "Width=1\nHeight=1\nMask(0)=0\n" + c.body);
        const R& got = suelo.TablaEscala();
        ASSERT_EQ(got.size(), c.rows.size());
        for (size_t i = 0; i < got.size(); i++) {
            EXPECT_EQ(got[i].y, c.rows[i].y) << i;
            EXPECT_EQ(got[i].z, c.rows[i].z) << i;
            EXPECT_EQ(got[i].scale, c.rows[i].scale) << i;
        }
    }
}

// The search looks at the clicked column first, downward then upward, then at the column to the
// right, and only then to the left. For px(2), py(2) the own column 2 holds no '0', so column 3
// row 1 wins over the nearer column 1 row 2. Points outside the mask are clamped to its edge
// columns and rows before the search.
TEST_F(FloorTest, SnappingTable) {
    CMgrSuelo suelo;
    // Mask cells (col, row) are world cells (col + 1, row + 2); centres at (col + 1) * 20 + 10.
    Definir(suelo,
            "Width=5\nHeight=4\nDespl=(1,2)\n"
            "Mask(0)=1 0 1 1 1\n"
            "Mask(1)=1 + 1 0 1\n"
            "Mask(2)=1 0 + 1 1\n"
            "Mask(3)=1 1 1 1 +\n");
    // Each point lies 5 pixels into its cell rather than on the centre, so every expected result
    // is a moved point.
    auto px = [](int col) { return (col + 1) * 20 + 5; };
    auto py = [](int row) { return (row + 2) * 20 + 5; };
    struct Case {
        const char* name;
        int x, y;
        int col, row;  // expected mask cell
    };
    const Case cases[] = {
        {"own column, down before up", px(1), py(1), 1, 2},
        {"own column, up when nothing below", px(1), py(3), 1, 2},
        {"right column before a nearer left one", px(2), py(2), 3, 1},
        {"left only when nothing to the right", px(4), py(0), 3, 1},
        {"left of the mask clamps to column 0", -1000, py(0), 1, 0},
        {"below the mask starts at the last row, looking up", px(1), 100000, 1, 2},
        {"above the mask starts at row 0", px(3), -100000, 3, 1},
        {"int limits", INT_MAX, INT_MIN, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int ox = -1, oy = -1;
        ASSERT_TRUE(suelo.GetCoorSuelo(c.x, c.y, ox, oy));
        EXPECT_EQ(ox, (c.col + 1) * 20 + 10);
        EXPECT_EQ(oy, (c.row + 2) * 20 + 10);
    }
}

// With no floor, with only '+' cells, and with an offset that pushes every centre past INT_MAX,
// GetCoorSuelo fails and leaves the caller's ox and oy as they were.
TEST_F(FloorTest, NoSnapTargetOrNoFloorLeavesTheResultAlone) {
    CMgrSuelo suelo;
    int ox = 7, oy = 8;
    EXPECT_FALSE(suelo.GetCoorSuelo(10, 10, ox, oy));
    Definir(suelo, "Width=2\nHeight=1\nMask(0)=++\n");
    EXPECT_FALSE(suelo.GetCoorSuelo(10, 10, ox, oy));
    // A centre beyond the int range is not found.
    Definir(suelo, "Width=2\nHeight=1\nDespl=(0x7fffffff,0)\nMask(0)=00\n");
    EXPECT_FALSE(suelo.GetCoorSuelo(10, 10, ox, oy));
    EXPECT_EQ(ox, 7);
    EXPECT_EQ(oy, 8);
}

// A pixel maps to a cell by dividing by 20. For example, (39,19) is cell (1,0), which is '+', and
// (5,25) is cell (0,1), which is '1'. INT_MAX and INT_MIN pixels and cells fall outside the mask.
TEST_F(FloorTest, WalkTestPixelsAndCells) {
    CMgrSuelo suelo;
    EXPECT_FALSE(suelo.HaySuelo(0, 0));
    EXPECT_FALSE(suelo.HaySueloCELL(0, 0));
    Definir(suelo, "Width=2\nHeight=2\nMask(0)=0+\nMask(1)=10\n");
    EXPECT_TRUE(suelo.HaySuelo(0, 0));
    EXPECT_TRUE(suelo.HaySuelo(-19, -19));  // truncation toward zero puts -19..-1 in cell 0
    EXPECT_FALSE(suelo.HaySuelo(-20, 0));
    EXPECT_TRUE(suelo.HaySuelo(39, 19));    // '+' is walkable
    EXPECT_FALSE(suelo.HaySuelo(5, 25));    // blocked
    EXPECT_FALSE(suelo.HaySuelo(40, 0));    // past the row
    EXPECT_FALSE(suelo.HaySuelo(INT_MAX, INT_MIN));
    EXPECT_TRUE(suelo.HaySueloCELL(1, 1));
    EXPECT_FALSE(suelo.HaySueloCELL(INT_MIN, 0));

    // Release drops the masks only.
    Definir(suelo, "Width=1\nHeight=1\nDespl=(2,3)\nMask(0)=0\nFactorEscala1=(0,0,0)\nFactorEscala2=(10,10,10)\n");
    suelo.AddPosPersonaje(1, 2, "A");
    // Release empties the mask and zeroes the width, but keeps the offset, the depth table and the
    // stamps.
    suelo.Release();
    EXPECT_FALSE(suelo.HaySueloCELL(2, 3));
    EXPECT_EQ(suelo.GetWidth(), 0);
    EXPECT_EQ(suelo.GetDesplX(), 2);
    EXPECT_EQ(suelo.TablaEscala().size(), 2u);
    EXPECT_EQ(suelo.TablaEscala()[0].y, 10);
    EXPECT_EQ(suelo.NumHuellas(), 1);
}

TEST_F(FloorTest, DepthInterpolation) {
    struct Case {
        const char* name;
        std::string rows;
        float y;
        float scale;
        int z;
    };
    const std::string tres = "FactorEscala1=(100,10,50)\nFactorEscala2=(300,-30,70)\nFactorEscala3=(200,20,60)\n";
    const Case cases[] = {
        {"default table", "", 380, 90, 375},
        {"between the lower pair", tres, 150, 55, 15},
        {"between the upper pair", tres, 250, 65, -5},
        {"on a row", tres, 200, 60, 20},
        {"above the highest row extrapolates from the two highest", tres, 400, 80, -80},
        {"below the lowest row extrapolates from the two lowest", tres, 0, 40, 0},
        {"z truncates toward zero", tres, 275, 67.5, -17},
        {"z truncates toward zero, positive", "FactorEscala1=(0,0,0)\nFactorEscala2=(3,1,3)\n", 2, 2, 0},
        {"equal rows take the first row", "FactorEscala1=(100,7,40)\nFactorEscala2=(100,9,60)\n", 50, 40, 7},
        {"z clamped to the int range", "FactorEscala1=(0,0,0)\nFactorEscala2=(1,2000000000,1)\n", 10, 10, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMgrSuelo suelo;
        Definir(suelo, "Width=1\nHeight=1\nMask(0)=0\n" + c.rows);
        float scale = -1;
        int z = -1;
        suelo.GetScale(c.y, scale, z);
        EXPECT_FLOAT_EQ(scale, c.scale);
        EXPECT_EQ(z, c.z);
    }
}

// Before any definition GetScale still interpolates on the default pair without storing it. A NaN
// y yields z 450, the z of that pair's highest row.
TEST(Floor, DepthBeforeAnyDefinitionUsesTheDefaultPair) {
    CMgrSuelo suelo;
    float scale = 0;
    int z = 0;
    suelo.GetScale(380, scale, z);
    EXPECT_FLOAT_EQ(scale, 90);
    EXPECT_EQ(z, 375);
    EXPECT_TRUE(suelo.TablaEscala().empty());  // used, not stored
    suelo.GetScale(NAN, scale, z);
    EXPECT_EQ(z, 450);
}

// Each stamp starts with Vida 3 and is removed once three Updates have passed, counting only the
// Updates after it was added. Stamps for the same name are kept separate.
TEST(Floor, StampsAgeOverThreeUpdates) {
    CMgrSuelo suelo;
    suelo.AddPosPersonaje(1, 1, "Pepe");
    suelo.Update();
    suelo.AddPosPersonaje(2, 2, "Pepe");  // not merged with the first
    suelo.AddPosPersonaje(9, 9, "Ana");
    ASSERT_EQ(suelo.NumHuellas(), 3);
    suelo.Update();
    suelo.Update();  // the first has lived three updates
    ASSERT_EQ(suelo.NumHuellas(), 2);
    EXPECT_EQ(suelo.Huella(0).x, 2);
    EXPECT_EQ(suelo.Huella(1).Nombre, "Ana");
    suelo.Update();
    EXPECT_EQ(suelo.NumHuellas(), 0);
    // The emptied list accepts new stamps again, starting a fresh Vida of 3.
    suelo.AddPosPersonaje(3, 4, "Luis");  // reuses a spare slot
    ASSERT_EQ(suelo.NumHuellas(), 1);
    EXPECT_EQ(suelo.Huella(0).Nombre, "Luis");
    EXPECT_EQ(suelo.Huella(0).Vida, 3);
}

// Adding MAX_HUELLAS + 10 stamps drops the ten oldest, so the survivors run from x 10 to x
// MAX_HUELLAS + 9.
TEST(Floor, StampListIsCappedDroppingTheOldest) {
    CMgrSuelo suelo;
    for (int i = 0; i < CMgrSuelo::MAX_HUELLAS + 10; i++) suelo.AddPosPersonaje(i, 0, "P");
    ASSERT_EQ(suelo.NumHuellas(), CMgrSuelo::MAX_HUELLAS);
    EXPECT_EQ(suelo.Huella(0).x, 10);
    EXPECT_EQ(suelo.Huella(CMgrSuelo::MAX_HUELLAS - 1).x, CMgrSuelo::MAX_HUELLAS + 9);
}

}  // namespace
