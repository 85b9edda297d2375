#include <gtest/gtest.h>

#include <climits>

#include "FabricasAventura.h"
#include "ImagenTestSupport.h"
#include "Inventario.h"
#include "PakTestTools.h"
#include "ProbeControlador.h"

namespace {

class InventarioExpuesto : public CCtrlInventario {
public:
    using CCtrlInventario::CCtrlInventario;
    using CCtrlInventario::Cajas;
    using CCtrlInventario::Objetos;
    using CCtrlInventario::ZObjects;
};

// Boxes 0 and 3 are free, box 1 is kept for "Llave", box 2 for "Nadie".
const char* const Definicion =
    "[Inventario]\n"
    "Z=50\n"
    "AcceptSel=Acepta==1\n"
    "Enabled=Oculto==0\n"
    "Box1=(10,500,\"\",50,50)\n"
    "Box2=( 70 , 500 , \" Llave \",40,40 )\n"
    "Box3=(130,500,\"Nadie\",40,40)\n"
    "BoxMal=(abc)\n"
    "Box4=(200,500)\n"
    "Object1=( Moneda , TieneMoneda )\n"
    "ObjectMal=(Solo)\n"
    "Object2=(Llave,Tiene Llave == 1)\n"
    "Object3=(Mapa,TieneMapa)\n";
const char* const Secciones =
    "[Moneda]\nImg(default)=s(0)\nImg(Sel)=s(0)\n"
    "[Llave]\nImg(default)=s(0)\n"
    "[Mapa]\nImg(default)=s(0)\n";

class InventarioTest : public ImagenTest {
protected:
    InventarioExpuesto* Inv = nullptr;

    void Var(const char* nombre, int valor) { Lst->LstVariables.Set(nombre, valor); }

    // Extra keys of the inventory's section, then extra sections.
    InventarioExpuesto* Make(const std::string& claves = "", const std::string& secciones = "") {
        Inv = Insert(new InventarioExpuesto(
            Def(Definicion + claves + Secciones + secciones, "capitulo.TRAMOVELA"), "Inventario"));
        return Inv;
    }

    CCtrlObjInventario* Obj(const char* nombre) {
        for (int i = 0; i < Lst->NumControladores; i++)
            if (Lst->Controladores[i] && Lst->Controladores[i]->pPadre == Inv && Lst->Controladores[i]->Nombre == nombre)
                return dynamic_cast<CCtrlObjInventario*>(Lst->Controladores[i]);
        return nullptr;
    }

    int NumHijos() { return Lst->BuscarTodosLosHijosCtrl(Inv).Count; }

    void Cambia(int x = -1, int y = -1) { Inv->CambiaVariable("v", 1, x, y); }
};

TEST(InventarioClaves, BoxAndObjectValues) {
    const struct {
        const char* valor;
        bool ok;
        int x1, y1, x2, y2;
        bool vacia;
        const char* nombre;
    } cajas[] = {
        {"(10,500,\"\",50,50)", true, 10, 500, 69, 559, false, ""},  // an empty name stops the reading
        {"( 70 , 500 , \" Llave \",40,40 )", true, 70, 500, 109, 539, false, "Llave"},
        {"(130,500,\"x\" ,40,40)", true, 130, 500, 189, 559, false, "x"},  // blank after the quote
        {"(130,500,\"x\",40 ,40)", true, 130, 500, 169, 559, false, "x"},  // blank after the width
        {"(1,2)", true, 1, 2, 60, 61, false, ""},
        {"(0x10,010,\"a b\",0x2,3)", true, 16, 8, 17, 10, false, "ab"},
        {"(1,2,\"Z\",0,10)", true, 1, 2, 1, 2, true, "Z"},
        {"(1,2,\"Z\",10,-3)", true, 1, 2, 1, 2, true, "Z"},
        {"(2147483600,0,\"Z\",100,100)", true, 2147483600, 0, INT_MAX, 99, false, "Z"},
        {"(abc)", false, 0, 0, 0, 0, false, ""},
        {"(5)", false, 0, 0, 0, 0, false, ""},
        {"", false, 0, 0, 0, 0, false, ""},
    };
    for (const auto& c : cajas) {
        CCtrlInventario::SCaja caja;
        ASSERT_EQ(CCtrlInventario::LeerCaja(c.valor, caja), c.ok) << c.valor;
        if (!c.ok) continue;
        EXPECT_EQ(caja.x1, c.x1) << c.valor;
        EXPECT_EQ(caja.y1, c.y1) << c.valor;
        EXPECT_EQ(caja.x2, c.x2) << c.valor;
        EXPECT_EQ(caja.y2, c.y2) << c.valor;
        EXPECT_EQ(caja.Vacia, c.vacia) << c.valor;
        EXPECT_STREQ(caja.Nombre, c.nombre) << c.valor;
        if (c.vacia) {
            EXPECT_FALSE(caja.Contiene(c.x1, c.y1));
        }
    }

    const struct {
        const char* valor;
        bool ok;
        const char* seccion;
        const char* expresion;
    } objetos[] = {
        {"( Moneda , TieneMoneda )", true, "Moneda", "TieneMoneda"},
        {"(Llave,Tiene Llave == 1)", true, "Llave", "TieneLlave==1"},
        {"(A,B(1))", true, "A", "B(1"},  // the expression ends at the first ")"
        {"(Solo)", false, "", ""},
        {"(A,)", false, "", ""},
        {"A,B", false, "", ""},
    };
    for (const auto& o : objetos) {
        CCtrlInventario::SObjeto objeto;
        ASSERT_EQ(CCtrlInventario::LeerObjeto(o.valor, objeto), o.ok) << o.valor;
        if (!o.ok) continue;
        EXPECT_STREQ(objeto.Seccion, o.seccion);
        EXPECT_STREQ(objeto.Expresion, o.expresion);
    }
}

TEST_F(InventarioTest, FirstFillPutsHeldObjectsInTheirBoxesWithoutFlying) {
    Var("TieneMapa", 1);
    Var("TieneLlave", 1);
    Make("ZObjects=77\n");
    ASSERT_EQ(Inv->Cajas.Count, 4);
    ASSERT_EQ(Inv->Objetos.Count, 3);
    EXPECT_EQ(Inv->ZObjects, 77);
    EXPECT_TRUE(CFabricasAventura::Conoce("INVENTARIO"));

    CCtrlObjInventario* llave = Obj("Llave");
    CCtrlObjInventario* mapa = Obj("Mapa");
    ASSERT_TRUE(llave && mapa);
    EXPECT_EQ(llave->CasaX, 70);  // its reserved box
    EXPECT_EQ(mapa->CasaX, 10);   // the first free box
    EXPECT_EQ(mapa->ZOrder, 77);
    EXPECT_EQ(mapa->X, 10);
    EXPECT_EQ(mapa->Y, 500);
    EXPECT_STREQ(Inv->Cajas[0].Nombre, "Mapa");
    Lst->Update();
    EXPECT_EQ(mapa->Estado, CCtrlObjInventario::EN_CASA);  // already home
    EXPECT_EQ(mapa->Layer, 1);

    InventarioExpuesto* otro = Insert(new InventarioExpuesto(Def(std::string(Definicion) + Secciones, "capitulo.TRAMOVELA"), "Otro"));
    EXPECT_EQ(otro->ZObjects, 301);  // the inventory's z + 1
}

TEST_F(InventarioTest, ObjectsFlyInFromTheHotAreaAndTakeBoxesInKeyOrder) {
    Make();
    EXPECT_EQ(NumHijos(), 0);
    Var("TieneMapa", 1);
    Var("TieneMoneda", 1);
    Cambia(610, 500);
    CCtrlObjInventario* moneda = Obj("Moneda");
    CCtrlObjInventario* mapa = Obj("Mapa");
    ASSERT_TRUE(moneda && mapa);
    EXPECT_EQ(moneda->CasaX, 10);  // Object1 before Object3
    EXPECT_EQ(mapa->CasaX, 200);   // box 1 is kept for Llave, box 2 for Nadie
    EXPECT_EQ(moneda->X, 610);

    const struct {
        CCtrlObjInventario* obj;
        float vel;
        int frames;
    } vuelos[] = {
        {moneda, -600, 9},  // 600 pixels: in one second; landing exactly home is not past it
        {mapa, -500, 7},    // 410 pixels at 500 per second
    };
    Advance(125);
    Lst->Update();
    for (const auto& v : vuelos) {
        EXPECT_EQ(v.obj->VelX, v.vel);
        EXPECT_EQ(v.obj->VelY, 0.0f);
        EXPECT_EQ(v.obj->Layer, 2);
    }
    for (int frame = 1; frame <= 9; frame++) {
        Advance(125);
        Lst->Update();
        for (const auto& v : vuelos)
            EXPECT_EQ(v.obj->Estado == CCtrlObjInventario::EN_CASA, frame >= v.frames) << frame;
    }
    EXPECT_EQ(moneda->X, 10);
    EXPECT_EQ(moneda->Layer, 1);
    EXPECT_EQ(moneda->VelX, 0.0f);

    Var("TieneMoneda", 0);
    Cambia();
    EXPECT_EQ(Obj("Moneda"), nullptr);
    EXPECT_STREQ(Inv->Cajas[0].Nombre, "");
    EXPECT_FALSE(Inv->Objetos[0].Mostrado);
}

// Each new object image reads the definition file that a look-up of its name finds now: the file
// read before serves only while the language folders and the paks are as they were.
TEST_F(InventarioTest, ObjectImagesFollowLanguageFoldersAndPaks) {
    auto fichero = [](const char* texto) {
        std::string t = texto;
        return std::string(Definicion) + "[Moneda]\nText=" + t + "\n[Llave]\nText=" + t + "\n[Mapa]\nText=" + t + "\n";
    };
    Var("TieneMoneda", 1);
    Inv = Insert(new InventarioExpuesto(Def(fichero("es"), "capitulo.TRAMOVELA"), "Inventario"));
    ASSERT_TRUE(Obj("Moneda"));
    EXPECT_STREQ(Obj("Moneda")->Text.c_str(), "es");

    const std::filesystem::path en = GameDir / "resources" / "en" / "defs" / "capitulo.TRAMOVELA";
    paktest::WriteFile(en.string(), "[FileInfo]\nMain=main\n" + fichero("en"));
    Mgr.SetIdioma(0, "'en'");
    Var("TieneMapa", 1);
    Cambia();
    ASSERT_TRUE(Obj("Mapa"));
    EXPECT_STREQ(Obj("Mapa")->Text.c_str(), "en");

    // Gone from the folder, found in a pak registered since.
    std::filesystem::remove(en);
    const std::string arbol = (GameDir / "arbol").string() + "/";
    paktest::WriteFile(arbol + "resources/en/defs/capitulo.TRAMOVELA", "[FileInfo]\nMain=main\n" + fichero("pak"));
    paktest::MakePak(arbol, (GameDir / "Paks").string(), "datos");
    ASSERT_TRUE(Mgr.RegistrarArchivoPak("datos"));
    Var("TieneLlave", 1);
    Cambia();
    ASSERT_TRUE(Obj("Llave"));
    EXPECT_STREQ(Obj("Llave")->Text.c_str(), "pak");
}

TEST_F(InventarioTest, PickingDependsOnAcceptSelAndEnabled) {
    Var("TieneMoneda", 1);
    Make();
    CCtrlObjInventario* moneda = Obj("Moneda");
    ASSERT_TRUE(moneda);
    // AcceptSel false: nothing can be picked.
    EXPECT_FALSE(Inv->IsInside(20, 510));
    EXPECT_EQ(Inv->Coger(20, 510), 0);
    EXPECT_STREQ(Inv->Soltar(), "");
    EXPECT_FALSE(Inv->AcceptSel());

    Var("Acepta", 1);
    const struct {
        int x, y;
        bool dentro;
    } puntos[] = {{10, 500, true}, {69, 559, true}, {70, 510, true},  // box 2 is kept for Llave
                  {9, 510, false}, {20, 560, false}, {130, 510, true}, {210, 510, false}};
    for (const auto& p : puntos) {
        EXPECT_EQ(Inv->IsInside(p.x, p.y), p.dentro) << p.x << "," << p.y;
        EXPECT_EQ(Inv->Coger(p.x, p.y), p.dentro ? 1 : 0) << p.x << "," << p.y;
    }
    // Only Moneda has an image: the picks over the kept boxes changed nothing.
    EXPECT_EQ(moneda->Estado, CCtrlObjInventario::ARRASTRADO);
    EXPECT_STREQ(Inv->Soltar(), "Moneda");
    EXPECT_EQ(moneda->Estado, CCtrlObjInventario::A_CASA);

    SDL_WarpMouse(300, 200);
    SDL_PumpEvents();
    EXPECT_EQ(Inv->Coger(20, 510), 1);
    Inv->Sel();
    EXPECT_EQ(moneda->NombreImagen, "Sel");
    Lst->Update();
    EXPECT_EQ(moneda->Estado, CCtrlObjInventario::ARRASTRADO);
    EXPECT_EQ(moneda->Layer, 3);
    EXPECT_EQ(moneda->X, 300);  // a 1 x 1 image centred on the mouse
    EXPECT_EQ(moneda->Y, 200);
    EXPECT_STREQ(Inv->Soltar(), "Moneda");
    EXPECT_EQ(moneda->Estado, CCtrlObjInventario::A_CASA);
    Advance(125);
    Lst->Update();
    EXPECT_EQ(moneda->Estado, CCtrlObjInventario::VOLANDO);  // from the drop point
    EXPECT_EQ(moneda->NombreImagen, "default");
    EXPECT_STREQ(Inv->Soltar(), "Moneda");  // picked is kept

    // Enabled false: images kept but not drawn, and nothing is inside.
    Var("Oculto", 1);
    Cambia();
    EXPECT_FALSE(moneda->IndEnabled);
    EXPECT_EQ(moneda->Render(0), 0);
    EXPECT_FALSE(Inv->IsInside(20, 510));
    EXPECT_TRUE(Inv->Esta("TieneMoneda"));
    EXPECT_FALSE(Inv->Esta(nullptr));
    Var("Oculto", 0);
    Cambia();
    EXPECT_TRUE(moneda->IndEnabled);
}

TEST_F(InventarioTest, NewImagesDoNotReadTheChapterFileAgain) {
    Var("TieneMoneda", 1);
    Make();
    ASSERT_TRUE(Obj("Moneda"));
    std::filesystem::remove(ResourcePath("defs/capitulo.TRAMOVELA"));
    Var("TieneMapa", 1);
    Cambia();
    ASSERT_TRUE(Obj("Mapa"));
    EXPECT_GE(Obj("Mapa")->BuscarAnimacion("default"), 0);  // its section, read at the first image
}

TEST_F(InventarioTest, WithAllBoxesTakenAnObjectWaitsWithoutAnImage) {
    Make("Object4=(Extra1,TieneExtra)\nObject5=(Extra2,TieneExtra)\n", "[Extra1]\n[Extra2]\n");
    Var("TieneMoneda", 1);
    Var("TieneMapa", 1);
    Var("TieneExtra", 1);
    Cambia();
    EXPECT_TRUE(Obj("Moneda") && Obj("Mapa"));
    EXPECT_EQ(Obj("Extra1"), nullptr);  // the boxes kept for Llave and Nadie are never free
    EXPECT_EQ(Obj("Extra2"), nullptr);
    EXPECT_TRUE(Inv->Objetos[3].Mostrado);

    Var("TieneMoneda", 0);
    Cambia();
    EXPECT_EQ(Obj("Extra1"), nullptr);  // held without an image until it turns false and true again
    Var("TieneExtra", 0);
    Cambia();
    Var("TieneExtra", 1);
    Cambia();
    ASSERT_TRUE(Obj("Extra1"));
    EXPECT_EQ(Obj("Extra1")->CasaX, 10);
    EXPECT_EQ(Obj("Extra2"), nullptr);
}

TEST_F(InventarioTest, OnlyItsOwnImagesAreFoundAndRemoved) {
    // A scene element named like an object, made before the inventory.
    CCtrlImagen* escena = Insert(new CCtrlImagen(Def("[Moneda]\nImg(default)=s(0)", "escena.TRAMOVELA"), "Moneda", 0, 0, 0));
    Make("Object9=(Moneda,Doble)\n");  // a second key for the same section
    Var("Acepta", 1);
    Var("TieneMoneda", 1);
    Var("Doble", 1);
    Cambia();
    ASSERT_EQ(NumHijos(), 2);  // both keys made their image
    CControlador* primera = Inv->Objetos[0].pImagen;
    CControlador* segunda = Inv->Objetos[3].pImagen;
    ASSERT_TRUE(primera && segunda && primera != segunda);

    EXPECT_EQ(Inv->Coger(20, 510), 1);
    Lst->Update();
    EXPECT_EQ(dynamic_cast<CCtrlObjInventario*>(primera)->Estado, CCtrlObjInventario::ARRASTRADO);
    EXPECT_EQ(escena->X, 0);

    Var("Moneda", 5);  // a variable named like the object outlives its image
    Var("TieneMoneda", 0);
    Cambia();
    EXPECT_EQ(NumHijos(), 1);
    EXPECT_EQ(Lst->BuscarHijosCtrl(Inv), segunda);  // each key removes only the image it made
    EXPECT_EQ(Lst->BuscarCtrl("Moneda"), escena);
    EXPECT_TRUE(Lst->LstVariables.Is("Moneda"));
    Var("Doble", 0);
    Cambia();
    EXPECT_EQ(NumHijos(), 0);
    EXPECT_EQ(Lst->BuscarCtrl("Moneda"), escena);

    // Removed from outside: not written to afterwards.
    Var("TieneMapa", 1);
    Cambia();
    Lst->EliminarCtrl(Obj("Mapa"));
    Var("TieneMapa", 0);
    Cambia();
    Var("Oculto", 1);
    Cambia();
    Lst->EliminarCtrl(Inv);  // its images go with it
    EXPECT_EQ(Lst->BuscarCtrl("Moneda"), escena);
}

}  // namespace
