/*
 * Checks how a CCtrlImagen reads its definition section. Each test writes a small definition file
 * through the fixture, builds a controller from section S, and inspects the fonts, banks,
 * animations, position and links it parsed. The key cases run from one table, and each case gets a
 * fresh file and its own trace, so a failure names its case. Separate tests cover a controller
 * built with no file, the caps on animations and frames, long names, and the static helper that
 * fills in numbered bank file patterns.
 */
#include "CtrlImagen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GameDirFixture.h"
#include "IniFile.h"

namespace {

// Define overwrites the same file and replaces File on every call, which destroys the previous
// CIniFile. Controllers built here are therefore checked one at a time, as the table loop does.
class CtrlImagenDefsTest : public GameDirFixture {
protected:
    std::unique_ptr<CIniFile> File;

    // Section S of "defs/test.TRAMOVELA", whose FileInfo/Main is "main".
    std::unique_ptr<CCtrlImagen> Define(const std::string& body, int x = 0, int y = 0, int z = 0) {
        // The FileInfo section sets Main to main, and the controller's Id carries it as a prefix:
        // section S gives main.S.
        Write("defs/test.TRAMOVELA", "[FileInfo]\nMain=main\n[S]\n" + body + "\n");
        File = std::make_unique<CIniFile>("defs/test.TRAMOVELA", TIPO_RECURSO);
        // The caller owns the controller. The parsed file stays in File until the next Define.
        return std::make_unique<CCtrlImagen>(File.get(), "S", x, y, z);
    }
};

// Projects one field of every frame so that a whole animation can be compared with a single vector
// literal.
std::vector<int> Imagenes(const CCtrlImagen::SAnimacion& a) {
    std::vector<int> v;
    for (const auto& f : a.Frames) v.push_back(f.Imagen);
    return v;
}
std::vector<int> IncX(const CCtrlImagen::SAnimacion& a) {
    std::vector<int> v;
    for (const auto& f : a.Frames) v.push_back(f.IncX);
    return v;
}

// Only the constructor arguments feed the position, so X, XInicial and ZOrder come from 5, 6, 7.
// Everything else is the default an empty section produces.
TEST_F(CtrlImagenDefsTest, EmptySectionGivesDefaults) {
    auto c = Define("", 5, 6, 7);
    EXPECT_EQ(c->Id, "main.S");
    EXPECT_STREQ(c->Nombre, "S");
    ASSERT_EQ(c->LstFonts.Count, 1);
    const CCtrlImagen::SElemFont& f = c->LstFonts[0];
    EXPECT_STREQ(f.Nombre, "default");
    EXPECT_EQ(f.W, -1);
    EXPECT_EQ(f.H, -1);
    EXPECT_EQ(f.Size, 18);
    EXPECT_EQ(f.AlignH, 3);
    EXPECT_EQ(f.AlignV, 3);
    // The three channels are packed into one int, so a single comparison reports the whole colour.
    EXPECT_EQ(f.R * 65536 + f.G * 256 + f.B, 112 * 65536 + 74 * 256 + 8);
    EXPECT_STREQ(f.Fichero, "fonts/comic.ttf");
    EXPECT_EQ(c->LstBancos.Count, 0);
    EXPECT_EQ(c->NumAnimaciones, 0);
    // The image name is already default even though no animation exists. The 1 x 1 size contrasts
    // with the 0 that a controller without a file keeps.
    EXPECT_EQ(c->NombreImagen, "default");
    EXPECT_EQ(c->Ancho, 1);
    EXPECT_EQ(c->Alto, 1);
    EXPECT_EQ(c->X, 5);
    EXPECT_EQ(c->Y, 6);
    EXPECT_EQ(c->ZOrder, 7);
    EXPECT_EQ(c->XInicial, 5);
    EXPECT_EQ(c->ZInicial, 7);
    EXPECT_EQ(c->Parallax, 100);
    EXPECT_STREQ(c->LightAffected, "false");
    EXPECT_TRUE(c->HookedTo.empty());
}

// With a null file nothing is read: there is no default font, image name or Id, and the size stays
// 0. The Z argument still reaches ZOrder.
TEST_F(CtrlImagenDefsTest, NoFileNoDefinition) {
    CCtrlImagen c(nullptr, "S", 1, 2, 3);
    EXPECT_EQ(c.LstFonts.Count, 0);
    EXPECT_TRUE(c.NombreImagen.empty());
    EXPECT_TRUE(c.Id.empty());
    EXPECT_EQ(c.Ancho, 0);
    EXPECT_EQ(c.ZOrder, 3);
}

// One table row: a name for the trace, the body of section S, and the checks to run on the
// controller built from it.
struct SCaso {
    const char* Nombre;
    std::string Body;
    std::function<void(const CCtrlImagen&)> Check;
};

TEST_F(CtrlImagenDefsTest, KeysTable) {
    const std::vector<SCaso> casos = {
        {"numbered bank", "Banco(walk)=walk%02i.png;1-8",
         [](const CCtrlImagen& c) {
             ASSERT_EQ(c.LstBancos.Count, 1);
             EXPECT_STREQ(c.LstBancos[0].Nombre, "walk");
             // The file gets the definition folder's defs/ prefix. The pattern and the ;1-8 range
             // stay unexpanded at parse time.
             EXPECT_STREQ(c.LstBancos[0].Fichero, "defs/walk%02i.png;1-8");
             EXPECT_EQ(c.LstBancos[0].Carga, CCtrlImagen::LIBERABLE);
         }},
        {"bank without name, numeric name, any case, empty value",
         "Banco=a.png\nBANCO(7)=b.png\nBanco(e)=\nbanco(x)=/top/c.png",
         [](const CCtrlImagen& c) {
             // Banco(e)= with an empty value adds no bank, so four keys give three. The unnamed
             // bank is called 0, a numeric name also sets Numero, and a leading slash is stripped
             // instead of prefixed.
             ASSERT_EQ(c.LstBancos.Count, 3);
             EXPECT_STREQ(c.LstBancos[0].Nombre, "0");
             EXPECT_STREQ(c.LstBancos[1].Nombre, "7");
             EXPECT_EQ(c.LstBancos[1].Numero, 7);
             EXPECT_STREQ(c.LstBancos[2].Fichero, "top/c.png");
         }},
        {"animation with file, sequence and time", "Img(walk)=f(walk.png), s(0,1,2,3), t(80)",
         [](const CCtrlImagen& c) {
             ASSERT_EQ(c.NumAnimaciones, 1);
             const auto& a = c.Animaciones[0];
             EXPECT_EQ(a.Nombre, "walk");
             EXPECT_EQ(a.Banco, "walk");
             EXPECT_EQ(Imagenes(a), (std::vector<int>{0, 1, 2, 3}));
             std::vector<int> fin;
             for (const auto& f : a.Frames) fin.push_back(f.TiempoFin);
             // Frame end times accumulate: frame k ends at (k + 1) × 80, so 80, 160, 240, 320.
             EXPECT_EQ(fin, (std::vector<int>{80, 160, 240, 320}));
             EXPECT_TRUE(a.IndLoop);
             // A value of -1 marks random wait and weight as unset. Looping is on unless l(0) is
             // given.
             EXPECT_EQ(a.Random, -1);
             EXPECT_EQ(a.Peso, -1);
             ASSERT_EQ(c.LstBancos.Count, 1);
             EXPECT_STREQ(c.LstBancos[0].Nombre, "walk");
             EXPECT_STREQ(c.LstBancos[0].Fichero, "defs/walk.png");
         }},
        {"lists continue, -1 ends the frames, Inc then IncX",
         "Img(a)=s(0,1), s(2), Inc(2,0), IncX(5)\nImg(b)=s(4,5,-1,6), IncY(1,2,3)",
         [](const CCtrlImagen& c) {
             ASSERT_EQ(c.NumAnimaciones, 2);
             EXPECT_EQ(Imagenes(c.Animaciones[0]), (std::vector<int>{0, 1, 2}));
             // Inc(2,0) leaves every frame's X step at 2, and the IncX(5) that follows replaces
             // only the first: 5, 2, 2.
             EXPECT_EQ(IncX(c.Animaciones[0]), (std::vector<int>{5, 2, 2}));
             // The -1 ends the frame list, so 6 is dropped. IncY(1,2,3) reaches only the two
             // frames that exist, the second getting 2.
             EXPECT_EQ(Imagenes(c.Animaciones[1]), (std::vector<int>{4, 5}));
             EXPECT_EQ(c.Animaciones[1].Frames[1].IncY, 2);
         }},
        {"bank token, file token renames the bank, other tokens",
         "Img(run)=b(walk), f(run.png), r(2), l(0), C(PRECARGA), Despl(3,4), zz(1), t(50)",
         [](const CCtrlImagen& c) {
             const auto& a = c.Animaciones[0];
             // f(run.png) after b(walk) renames the bank to run. The unknown zz(1) is ignored.
             // With no s(...) list NumFrames stays 0, which selects strip mode.
             EXPECT_EQ(a.Banco, "run");
             EXPECT_STREQ(c.LstBancos[0].Nombre, "run");
             EXPECT_EQ(a.Random, 2);
             EXPECT_FALSE(a.IndLoop);
             EXPECT_EQ(a.Carga, CCtrlImagen::PRECARGA);
             EXPECT_EQ(a.DesplX, 3);
             EXPECT_EQ(a.DesplY, 4);
             EXPECT_EQ(a.Tiempo, 50);
             EXPECT_EQ(a.NumFrames, 0);  // strip mode
         }},
        {"load types: section default and token words", "DefCarga=PRECARGA\nImg(a)=s(0)\nImg(b)=C(liberable)\nImg(c)=C(nada)\nImg(d)=C(NOLIBERABLE)",
         [](const CCtrlImagen& c) {
             // DefCarga sets the load type of animations without C(...). Words match in any case,
             // and the unknown nada falls back to LIBERABLE, not to the section default.
             EXPECT_EQ(c.Animaciones[0].Carga, CCtrlImagen::PRECARGA);
             EXPECT_EQ(c.Animaciones[1].Carga, CCtrlImagen::LIBERABLE);
             EXPECT_EQ(c.Animaciones[2].Carga, CCtrlImagen::LIBERABLE);
             EXPECT_EQ(c.Animaciones[3].Carga, CCtrlImagen::NOLIBERABLE);
         }},
        {"weights share the name before . or -", "Img(Idle-1)=p(3), s(0)\nImg(Idle.2)=p(1), s(1)\nImg(Stand-1)=s(0)",
         [](const CCtrlImagen& c) {
             // Idle-1 and Idle.2 share the name Idle, forming one weighted group, while each bank
             // keeps the full key. Stand-1 has no p(...) and keeps its whole name.
             EXPECT_EQ(c.Animaciones[0].Nombre, "Idle");
             EXPECT_EQ(c.Animaciones[0].Banco, "Idle-1");
             EXPECT_EQ(c.Animaciones[1].Nombre, "Idle");
             EXPECT_EQ(c.Animaciones[1].Peso, 1);
             EXPECT_EQ(c.Animaciones[2].Nombre, "Stand-1");
         }},
        {"hidden animation, key Animation is named 0, empty value defines nothing",
         "Img(door)=null\nAnimation=s(1)\nImg(none)=",
         [](const CCtrlImagen& c) {
             // null hides the animation and gives it no frames. The bare key Animation is named 0.
             // Img(none)= defines nothing, so only two animations exist.
             ASSERT_EQ(c.NumAnimaciones, 2);
             EXPECT_TRUE(c.Animaciones[0].IndOculta);
             EXPECT_EQ(c.Animaciones[0].NumFrames, 0);
             EXPECT_EQ(c.Animaciones[1].Nombre, "0");
         }},
        {"fonts: default changed, copies, undefined", 
         "PosText=(1,2,3,4,LEFT,BOTTOM)\nFontSize=20\nColorText=(1,2,3)\nFont(big)=s(30), C(9,8,7)\n"
         "Font(none)=\nFont(default)=f(other.ttf), PT(5,6,7,8,right,top)\nFont(late)=s(11)",
         [](const CCtrlImagen& c) {
             // Font(none)= adds no font, which leaves default, big and late. The words map LEFT to
             // 1, BOTTOM to 5, right to 2 and top to 4.
             ASSERT_EQ(c.LstFonts.Count, 3);
             const auto& d = c.LstFonts[0];
             EXPECT_EQ(d.Size, 20);
             EXPECT_STREQ(d.Fichero, "defs/other.ttf");
             EXPECT_EQ(d.X, 5);
             EXPECT_EQ(d.W, 7);
             EXPECT_EQ(d.AlignH, 2);
             EXPECT_EQ(d.AlignV, 4);
             const auto& big = c.LstFonts[1];
             EXPECT_STREQ(big.Nombre, "big");
             EXPECT_EQ(big.Size, 30);
             EXPECT_EQ(big.R, 9);
             // big took the section's PosText, alignment and font file as they stood when it was
             // declared.
             EXPECT_EQ(big.X, 1);  // copied before the default changed
             EXPECT_EQ(big.AlignH, 1);
             EXPECT_EQ(big.AlignV, 5);
             EXPECT_STREQ(big.Fichero, "fonts/comic.ttf");
             // late, declared after Font(default), inherits the changed default's X of 5 and its
             // other.ttf file.
             const auto& late = c.LstFonts[2];
             EXPECT_EQ(late.Size, 11);
             EXPECT_EQ(late.X, 5);
             EXPECT_STREQ(late.Fichero, "defs/other.ttf");
         }},
        {"position: X Y Z then POS; POS keeps what it lacks", "X=1\nY=2\nZ=3\nPOS=(10, 20)\nScale=50\nAngle=9",
         [](const CCtrlImagen& c) {
             // POS overrides X and Y, and because it lacks a third value the earlier Z of 3 stays.
             // fX and XInicial follow the final X.
             EXPECT_EQ(c.X, 10);
             EXPECT_EQ(c.Y, 20);
             EXPECT_EQ(c.ZOrder, 3);
             EXPECT_EQ(c.fX, 10.0f);
             EXPECT_EQ(c.XInicial, 10);
             EXPECT_EQ(c.Scale, 50.0f);
             EXPECT_EQ(c.Angle, 9.0f);
         }},
        {"initial image, text and the rest",
         "Img=walk\nImgAct=run\nText=hello\nMinWidthText=300\nZText=40\nHookedTo=Player\n"
         "LightAffected=1\nParallax=50\nImagesLink=  \"Door\"  \nImagesLinkX=none",
         [](const CCtrlImagen& c) {
             // ImgAct wins over Img. LightAffected is kept as text. The spaces around the quoted
             // link are trimmed and the quotes removed, while ImagesLinkX=none adds nothing.
             EXPECT_EQ(c.NombreImagen, "run");
             EXPECT_STREQ(c.Text, "hello");
             EXPECT_EQ(c.MinWidthText, 300);
             EXPECT_EQ(c.ZText, 40);
             EXPECT_EQ(c.HookedTo, "Player");
             EXPECT_STREQ(c.LightAffected, "1");
             EXPECT_EQ(c.Parallax, 50);
             ASSERT_EQ(c.LstImagesLink.Count, 1);
             EXPECT_STREQ(c.LstImagesLink[0], "Door");
         }},
        {"link without quotes adds nothing", "ImagesLink=Door",
         [](const CCtrlImagen& c) { EXPECT_EQ(c.LstImagesLink.Count, 0); }},
    };
    for (const SCaso& caso : casos) {
        SCOPED_TRACE(caso.Nombre);
        auto c = Define(caso.Body);
        caso.Check(*c);
    }
}

// The long animation plus 205 short ones exceed MAXNUMANIMACIONES, and the extras are dropped, so
// both count and vector size equal the cap. The 300-number list is cut to 253 frames, and at 100
// ms per frame the last ends at 253 × 100 = 25300.
TEST_F(CtrlImagenDefsTest, LimitsRefuseBeyondThem) {
    std::string body;
    for (int i = 0; i < 205; i++) body += "Img(a" + std::to_string(i) + ")=s(0)\n";
    std::string muchos = "Img(long)=s(";
    for (int i = 0; i < 300; i++) muchos += std::to_string(i % 7) + (i < 299 ? "," : ")");
    auto c = Define(muchos + "\n" + body);
    EXPECT_EQ(c->NumAnimaciones, MAXNUMANIMACIONES);
    EXPECT_EQ((int)c->Animaciones.size(), MAXNUMANIMACIONES);
    EXPECT_EQ(c->Animaciones[0].NumFrames, 253);
    EXPECT_EQ(c->Animaciones[0].Frames[252].TiempoFin, 25300);

    CCtrlImagen::SListasAnim listas;
    // Once the table is full, a further DefineAnimacion is refused and returns false.
    EXPECT_FALSE(c->DefineAnimacion("x", listas, 100, 0, 0, -1, true, false, "x", -1, CCtrlImagen::LIBERABLE));
}

// A 600-character name is kept whole in both HookedTo and the animation name.
TEST_F(CtrlImagenDefsTest, LongNamesAreKeptWhole) {
    std::string largo(600, 'n');
    auto c = Define("HookedTo=" + largo + "\nImg(" + largo + ")=s(0)");
    EXPECT_EQ(c->HookedTo, largo);
    EXPECT_EQ(c->Animaciones[0].Nombre, largo);
}

// NombreFicheroBanco fills in the pattern itself. The first conversion takes K and the second
// takes A, so w%d_%03d with 12 and 1 gives w12_001. %% gives a single %. Flags like -, length
// modifiers, precision, %s, %n, width 999, a trailing % and more conversions than the two
// arguments make it return false with an empty name.
TEST(CtrlImagenPatternTest, BankPatternsAreSubstitutedByHand) {
    struct {
        const char* Patron;
        int K, A;
        bool Valido, Numerado;
        const char* Nombre;
    } casos[] = {
        {"walk%02i.png", 3, 1, true, true, "walk03.png"},
        {"w%d_%03d.png", 12, 1, true, true, "w12_001.png"},
        {"w%5u%x%X%o", 10, 10, false, false, ""},  // three conversions: no third argument
        {"%4i|%x", 7, 255, true, true, "   7|ff"},
        {"100%%_%i.png", 2, 0, true, true, "100%_2.png"},
        {"plain.png", 0, 0, true, false, "plain.png"},
        {"only%%.png", 0, 0, true, false, "only%.png"},
        {"name%s.png", 1, 0, false, false, ""},
        {"name%n.png", 1, 0, false, false, ""},
        {"name%-3d.png", 1, 0, false, false, ""},
        {"name%ld.png", 1, 0, false, false, ""},
        {"name%.2d.png", 1, 0, false, false, ""},
        {"name%999d.png", 1, 0, false, false, ""},
        {"trailing%", 1, 0, false, false, ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Patron);
        std::string nombre;
        // numerado starts true, so a row expecting false proves that the call cleared it.
        bool numerado = true;
        EXPECT_EQ(CCtrlImagen::NombreFicheroBanco(caso.Patron, caso.K, caso.A, nombre, numerado), caso.Valido);
        EXPECT_EQ(numerado, caso.Numerado);
        EXPECT_EQ(nombre, caso.Nombre);
    }
}

}  // namespace
