#include "MgrScripts.h"

#include <gtest/gtest.h>

#include <SDL/SDL_mixer.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "AudioFixture.h"
#include "DiscoLleno.h"
#include "CtrlSound.h"
#include "ListaDePrueba.h"
#include "PuntoDeControl.h"
#include "ScriptCompiler.h"

namespace {

// A controller that writes a key of its own into saved games.
class Guardable : public ProbeControlador {
public:
    using ProbeControlador::ProbeControlador;
    void Save(COutputIniFile& file) override { file.WriteString(Nombre.c_str(), "POS", "(1,2,3)"); }
};

// Adds to a checkpoint what a chapter adds: its file, here cap.TRAMOVELA.
class CapituloGuardable : public ProbeControlador {
public:
    using ProbeControlador::ProbeControlador;
    void Save(COutputIniFile& file) override { file.WriteString("SAVED_MATCH", "Chapter", "cap.TRAMOVELA"); }
};

class MgrScriptsVerbosTest : public AudioFixture {
protected:
    std::unique_ptr<ListaDePrueba> L;
    std::vector<std::unique_ptr<CScript>> Originales;

    void SetUp() override {
        AudioFixture::SetUp();
        if (HasFatalFailure()) return;
        Write("resources/es/sub/largo.wav", WaveFile(3));
        Write("resources/es/largo.wav", WaveFile(3));
        L = std::make_unique<ListaDePrueba>();
        CCtrlMgrScripts::RegistrarFabrica();
        CLstControladores::MgrScriptsHooks.Crear(L->Lst);
        Mgr_ = L->Lst.pMgrScripts;
    }
    void TearDown() override {
        L.reset();
        CCtrlMgrScripts::FabricasActividad = {};
        AudioFixture::TearDown();
    }

    CCtrlMgrScripts* Mgr_ = nullptr;

    // Runs the lines as a script compiled from `fichero` in one frame.
    void Corre(const std::vector<std::string>& lineas, const char* fichero = "sub/escena.TRAMOVELA") {
        auto script = std::make_unique<CScript>();
        script->Name = "S";
        script->FileName = fichero;
        CScriptCompiler compilador(script->LstTokens);
        for (const std::string& linea : lineas) compilador.CompileLine(linea);
        Mgr_->ExeScript(*script);
        Originales.push_back(std::move(script));
        L->Frame();
    }
    CLstControladores& Lst() { return L->Lst; }
    bool Existe(const std::string& relativo) { return std::filesystem::exists(Dir / relativo); }
};

TEST_F(MgrScriptsVerbosTest, OneShotAndDelayedSounds) {
    Corre({"PlaySound(largo.wav)"});
    ASSERT_EQ(Mgr_->LstSonidos.Count, 1);
    CAudio& sonido = Mgr_->LstSonidos[0];
    EXPECT_STREQ(sonido.FileName.c_str(), "sub/largo.wav");  // beside the script's file
    EXPECT_TRUE(sonido.IsPlaying());
    EXPECT_FALSE(sonido.IndLoop);
    EXPECT_EQ(Lst().MgrAudio.LstAudios.Count, 1);  // paused with the live set

    // A delay with the loop word "true" is ignored: at once, looped. The relative volume is a
    // share of the master volume.
    Corre({"SoundSystem.SetVolume(50)", "SoundSystem.Play(/largo.wav,true,40,500)"});
    ASSERT_EQ(Mgr_->LstSonidos.Count, 2);
    EXPECT_STREQ(Mgr_->LstSonidos[1].FileName.c_str(), "largo.wav");
    EXPECT_TRUE(Mgr_->LstSonidos[1].IndLoop);
    EXPECT_EQ(Mgr_->LstSonidos[1].VolumenRelativo, 40);
    EXPECT_EQ(Mgr_->LstSonidos[1].GetVolume(), 20);

    // A delay alone makes a delayed sound controller, which StopAll leaves alone.
    Corre({"SoundSystem.Play(largo.wav, false, 100, 500)"});
    auto* retrasado = dynamic_cast<CCtrlSound*>(Lst().BuscarCtrl("GENERAL"));
    ASSERT_NE(retrasado, nullptr);
    EXPECT_EQ(retrasado->pPadre, Mgr_);
    EXPECT_EQ(retrasado->Retardo, 500);
    EXPECT_EQ(Mgr_->LstSonidos.Count, 2);
    Corre({"SoundSystem.StopAll(all)"});
    EXPECT_EQ(Mgr_->LstSonidos.Count, 0);
    EXPECT_NE(Lst().BuscarCtrl("GENERAL"), nullptr);

    // A scene change silences them even when no scene takes it.
    Corre({"PlaySound(largo.wav)"});
    Corre({"scene.GOTO(otra)"});
    EXPECT_EQ(Mgr_->LstSonidos.Count, 0);
}

// A game that clicks in a loop: each click is freed once it has played, so the sounds held stay
// few however long the loop runs; a looped sound is kept.
TEST_F(MgrScriptsVerbosTest, OneShotSoundsAreFreedOnceTheyHaveEnded) {
    Write("resources/es/sub/click.wav", WaveFile(0.02));
    Corre({"SoundSystem.Play(largo.wav,true)"});
    int mayor = 0;
    for (int i = 0; i < 120; i++) {
        Corre({"PlaySound(click.wav)"});
        mayor = std::max(mayor, Mgr_->LstSonidos.Count);
        SDL_Delay(10);
    }
    EXPECT_LT(mayor, 60) << "clicks kept after they ended";
    // Once the last click has ended only the loop is left.
    for (int espera = 0; espera < 300 && Mgr_->LstSonidos.Count > 1; espera++) {
        SDL_Delay(10);
        L->Frame();
    }
    ASSERT_EQ(Mgr_->LstSonidos.Count, 1);
    EXPECT_TRUE(Mgr_->LstSonidos[0].IndLoop);
    EXPECT_TRUE(Mgr_->LstSonidos[0].IsPlaying());
    EXPECT_EQ(Lst().MgrAudio.LstAudios.Count, 1);
}

TEST_F(MgrScriptsVerbosTest, MusicLoopsTheFileBesideTheScript) {
    CAudio& musica = Lst().Musica;
    Corre({"MediaSystem.SetMusic(largo.wav)"});
    EXPECT_STREQ(musica.FileName.c_str(), "sub/largo.wav");
    EXPECT_TRUE(musica.IsPlaying());
    EXPECT_TRUE(musica.IndLoop);
    int canal = musica.Canal;
    Corre({"MediaSystem.SetMusic(largo.wav)"});  // the same music goes on
    EXPECT_EQ(musica.Canal, canal);
    EXPECT_TRUE(musica.IsPlaying());

    Corre({"MediaSystem.SetMusicMute(1)"});
    EXPECT_FALSE(musica.IsPlaying());
    Corre({"MediaSystem.SetMusicMute(0)"});
    EXPECT_TRUE(musica.IsPlaying());
    EXPECT_TRUE(musica.IndLoop);

    Corre({"MediaSystem.SetMusic(/largo.wav)"});  // another file takes its place
    EXPECT_STREQ(musica.FileName.c_str(), "largo.wav");
    EXPECT_TRUE(musica.IsPlaying());
    EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(MgrScriptsVerbosTest, CatalogueVerbsTakeTheirFilesBesideTheScript) {
    auto linea = [](const char* grupo, const char* codigo, const char* texto) {
        return std::string("\"") + grupo + "\";\"" + codigo + "\";\"" + texto + "\";\"PEP\";\"\";\"\";\"\";\"v.wav\";\"\";\"\"\r\n";
    };
    Write("resources/es/sub/cat.txt", linea("G1", "G1_PEP_0100", "Hola") + linea("GX", "GX_PEP_0100", "Nuevo"));
    Write("resources/es/sub/tabla.TRAMOVELA", "[DIALOGOS]\nG1:3=GX:1\n");
    Mgr.SetIdioma(1, "'es'");
    CMgrLocuciones& catalogo = Lst().MgrLocuciones;
    Corre({"MgrLocuciones.AddFile(cat.txt)"});
    EXPECT_STREQ(catalogo.GetText("G1_PEP_0100", 0).c_str(), "Hola");
    EXPECT_STREQ(catalogo.GetAudio("G1_PEP_0100", 0).c_str(), "sub/v.wav");

    Corre({"MgrLocuciones.SetTbl(G1,GX)"});  // three fields or nothing
    EXPECT_NE(catalogo.BuscarCodigo("GX_PEP_0100", 0), nullptr);
    Corre({"MgrLocuciones.SetTbl(G1,GX,tabla.TRAMOVELA)"});
    EXPECT_EQ(catalogo.BuscarCodigo("GX_PEP_0100", 0), nullptr);
    EXPECT_STREQ(catalogo.GetText("G1_PEP_0300", 0).c_str(), "Nuevo");
    EXPECT_STREQ(catalogo.GetText("G1_PEP_0300", 1).c_str(), "Nuevo");
}

TEST_F(MgrScriptsVerbosTest, SimpleSettingsOfTheBuiltInObjects) {
    ProbeControlador* escena = L->Probe("Escena");
    Lst().NombreEscena = "Escena";
    L->Input.IndKeyDown = true;
    Lst().LstVariables.Set("Uno", 1);
    Corre({"Variables.Define(Global1, GlobalInt)", "Variables.Define(Uno)", "Variables.Define(Local1, int)",
           "KeySystem.ClearKeyDown(1)", "SoundSystem.SetVolume(40+2)", "MediaSystem.SetMusicVolume(77)",
           "MediaSystem.SetMusicMute(2>1)", "MgrLocuciones.AceptaRamas(0)", "MgrRecursos.SetIdioma(1,'en','es')",
           "Paks.RegistrarArchivo(nada)", "SoundSystem.Desconocido(1)", "this.Otro(2)"});
    EXPECT_EQ(L->Var("Global1"), -1);
    EXPECT_EQ(L->Var("Uno"), -1);
    EXPECT_FALSE(L->Input.IndKeyDown);
    EXPECT_EQ(L->System.MasterVolume, 42);
    EXPECT_EQ(Lst().Musica.GetVolume(), 77);
    EXPECT_TRUE(Lst().Musica.GetMute());
    EXPECT_FALSE(Lst().MgrLocuciones.AceptaRamas);
    EXPECT_STREQ(Mgr.GetIdioma(1).c_str(), "'en','es'");
    // Built-in calls, known or not, notify nobody and set no variable.
    EXPECT_TRUE(escena->Comandos().empty());
    EXPECT_FALSE(L->Hay("Paks"));
    EXPECT_FALSE(L->Hay("SoundSystem"));

    Corre({"Variables.Clear(1)"});
    EXPECT_TRUE(L->Hay("Global1"));
    EXPECT_FALSE(L->Hay("Local1"));
    EXPECT_FALSE(L->Hay("Uno"));
}

TEST_F(MgrScriptsVerbosTest, HttpShellBuildsTheAddressAndRunsNothing) {
    Mgr.SetIdioma(1, "'en'");
    Lst().LstVariables.Set("Nombre", "Ana & Bea=1?");
    Lst().LstVariables.Set("Puntos", 12);
    struct Caso {
        const char* Linea;
        const char* Direccion;
    };
    const Caso casos[] = {
        {"System.HttpShell(ejemplo.org,juego/p.php,INFO,Nada)",
         "http://ejemplo.org/juego/p.php?engine=0201&game=Tolbe2&idioma1=%27es%27,%27en%27"},
        {"System.HttpShell(ejemplo.org,p,Nada,Puntos,Nombre)",
         "http://ejemplo.org/p?Puntos=12&Nombre=Ana%20%26%20Bea%3D1%3F"},
        {"System.HttpShell(ejemplo.org,p,Puntos)", "http://ejemplo.org/p?Puntos=12"},
        {"System.HttpShell(ejemplo.org,p)", "http://ejemplo.org/p"},
    };
    for (const Caso& caso : casos) {
        Corre({caso.Linea});
        EXPECT_EQ(Mgr_->UltimaDireccionWeb(), caso.Direccion) << caso.Linea;
    }
}

TEST_F(MgrScriptsVerbosTest, InsertarCtrlFromIniFileMakesTheActivityTheFileDescribes) {
    std::vector<std::string> hechos;
    CCtrlMgrScripts::FabricasActividad.Menu = [&](const char* fichero, const char* seccion) {
        hechos.push_back(std::string("Menu ") + fichero + " " + seccion);
        return new ProbeControlador("Menu");
    };
    CCtrlMgrScripts::FabricasActividad.Capitulo = [&](const char* fichero, const char* seccion, const char* escena,
                                                      const char* partida) {
        hechos.push_back(std::string("Capitulo ") + fichero + " " + seccion + " " + (escena ? escena : "-") + " " +
                         (partida ? partida : "-"));
        return new ProbeControlador("Capitulo");
    };
    Write("resources/es/sub/menu.TRAMOVELA", "[FILEINFO]\nMain=M\n[M]\nCtrl=menu\n");
    Write("resources/es/cap.TRAMOVELA", "[FILEINFO]\nMain=C\n[C]\nCtrl=CAPITULO\n");
    Write("resources/es/esc.TRAMOVELA", "[FILEINFO]\nMain=E\n[E]\nCtrl=ESCENA\n");
    Write("resources/es/sinctrl.TRAMOVELA", "[FILEINFO]\nMain=E\n");
    Write("saved/partida1", "[FILEINFO]\nMain=SAVED_MATCH\n[SAVED_MATCH]\nCtrl=SavedMatch\nChapter=aventura/c1.TRAMOVELA\n"
                            "Scene=aventura/s1.TRAMOVELA\n");
    Write("resources/es/partida1", "[FILEINFO]\nMain=X\n[X]\nCtrl=MENU\n");
    Write("resources/es/aventura/c1.TRAMOVELA", "[FILEINFO]\nMain=C\n[C]\nCtrl=CAPITULO\n");
    Write("resources/es/aventura/c3.TRAMOVELA", "[FILEINFO]\nMain=C\n[C]\n");
    Write("resources/es/aventura/s1.TRAMOVELA", "[FILEINFO]\nMain=E\n[E]\nCtrl=ESCENA\n");
    Write("resources/es/aventura/sinmain.TRAMOVELA", "[FILEINFO]\nOther=1\n[C]\nCtrl=CAPITULO\n");
    // Saved games whose "Chapter" is no chapter (a scene, a missing file, a file without "Main" or
    // without "Ctrl"), or that name no chapter and no scene, or a menu for the scene; with a
    // chapter, a scene that is missing, the chapter file itself or no scene. Without a chapter a
    // scene is resumed.
    const std::pair<const char*, const char*> noReanudables[] = {
        {"/esc.TRAMOVELA", "esc.TRAMOVELA"},   {"aventura/c2.TRAMOVELA", "esc.TRAMOVELA"},
        {"", ""},                              {"", "partida1"},
        {"aventura/sinmain.TRAMOVELA", ""},    {"aventura/c1.TRAMOVELA", "aventura/s9.TRAMOVELA"},
        {"aventura/c1.TRAMOVELA", "aventura/c1.TRAMOVELA"}, {"aventura/c1.TRAMOVELA", "sub/menu.TRAMOVELA"},
        {"aventura/c3.TRAMOVELA", ""}};
    const int numMalas = (int)(sizeof noReanudables / sizeof noReanudables[0]);
    for (int i = 0; i < numMalas; i++)
        Write("saved/mala" + std::to_string(i), std::string("[FILEINFO]\nMain=S\n[S]\nCtrl=SAVEDMATCH\nChapter=") +
                                                     noReanudables[i].first + "\nScene=" + noReanudables[i].second + "\n");
    Write("saved/escenas", "[FILEINFO]\nMain=S\n[S]\nCtrl=SAVEDMATCH\nScene=esc.TRAMOVELA\n");
    struct Caso {
        const char* Linea;
        const char* Hecho;  // null: nothing made
    };
    const Caso casos[] = {
        {"InsertCtrlFromIniFile(menu.TRAMOVELA)", "Menu sub/menu.TRAMOVELA M"},
        {"InsertCtrlFromIniFile(/cap.TRAMOVELA)", "Capitulo cap.TRAMOVELA C - -"},
        {"this.InsertarCtrlFromIniFile(partida1,savedfile)",
         "Capitulo aventura/c1.TRAMOVELA aventura/c1.TRAMOVELA aventura/s1.TRAMOVELA partida1"},
        {"InsertCtrlFromIniFile(/esc.TRAMOVELA)", nullptr},
        {"InsertCtrlFromIniFile(/sinctrl.TRAMOVELA)", nullptr},
        {"InsertCtrlFromIniFile(/nada.TRAMOVELA)", nullptr},
        {"this.InsertarCtrlFromIniFile(../saved/partida1,SavedFile)", nullptr},
        {"this.InsertarCtrlFromIniFile(escenas,SavedFile)", "Capitulo   esc.TRAMOVELA escenas"},
    };
    std::vector<std::string> lineasMalas;
    for (int i = 0; i < numMalas; i++)
        lineasMalas.push_back("this.InsertarCtrlFromIniFile(mala" + std::to_string(i) + ",SavedFile)");
    std::vector<Caso> todos(std::begin(casos), std::end(casos));
    for (const std::string& linea : lineasMalas) todos.push_back({linea.c_str(), nullptr});
    for (const Caso& caso : todos) {
        hechos.clear();
        ::testing::internal::CaptureStderr();
        Corre({caso.Linea});
        std::string stderrTexto = ::testing::internal::GetCapturedStderr();
        // What is inserted prints nothing; what is not says why in one warning line (a refused
        // saved file name in the line every use of such a name gives), and a saved game that is
        // not resumed says that.
        bool mala = strstr(caso.Linea, "mala") != nullptr;
        const char* comienzo = strstr(caso.Linea, "../")
                                   ? "engine: error: the saved file name \"../saved/partida1\" is refused: "
                                   : "engine: warning: ";
        if (caso.Hecho) {
            EXPECT_EQ(stderrTexto, "") << caso.Linea;
        } else {
            EXPECT_EQ(stderrTexto.rfind(comienzo, 0), 0u) << caso.Linea << ": " << stderrTexto;
            EXPECT_EQ(stderrTexto.find('\n'), stderrTexto.size() - 1) << caso.Linea << ": " << stderrTexto;
        }
        EXPECT_EQ(stderrTexto.find(" is not resumed: ") != std::string::npos, mala) << caso.Linea << ": " << stderrTexto;
        if (caso.Hecho) {
            EXPECT_EQ(hechos, std::vector<std::string>{caso.Hecho}) << caso.Linea;
            CControlador* hecho = Lst().Controladores[Lst().NumControladores - 1];
            EXPECT_TRUE(hecho->IndInicializado);  // inserted into the list, not as a child
            EXPECT_EQ(hecho->pPadre, nullptr);
            Lst().EliminarCtrl(hecho);
        } else {
            EXPECT_TRUE(hechos.empty()) << caso.Linea;
        }
    }
}

TEST_F(MgrScriptsVerbosTest, MatchSaveWritesTheCheckpointToASavedGame) {
    Write("saved/previa", "[FILEINFO]\nMain=VIEJA\n");
    Corre({"Match.Save(previa)"});  // no checkpoint yet: the file stays as it was
    EXPECT_EQ(Read("saved/previa"), "[FILEINFO]\nMain=VIEJA\n");
    // Nor does a player's picture taken before any checkpoint make one.
    Lst().MatchGuardado.WriteString("IMAGES", "Image1.Size", "32768");
    Corre({"Match.Save(previa)"});
    EXPECT_EQ(Read("saved/previa"), "[FILEINFO]\nMain=VIEJA\n");

    Write("resources/es/cap.TRAMOVELA", "[FILEINFO]\nMain=C\n[C]\nCtrl=CAPITULO\n");
    Lst().InsertarCtrl(new CapituloGuardable("Capitulo"));
    Lst().InsertarCtrl(new Guardable("Pepe"));
    Lst().LstVariables.Set("Puntos", 3);
    Corre({"Otro=1"}, "x.TRAMOVELA");
    auto autorun = std::make_unique<CScript>();
    autorun->Name = "autorun";
    Mgr_->ExeScript(*autorun);
    L->Frame();
    for (const char* nombre : {"../fuera", "sub/dentro", "", "..", "a\\b"}) {
        Corre({std::string("Match.Save(") + nombre + ")"});
        EXPECT_FALSE(Existe("fuera")) << nombre;
    }
    EXPECT_FALSE(Existe("saved/sub"));

    Corre({"Match.Save(previa)"});
    std::string guardada = Read("saved/previa");
    EXPECT_EQ(guardada.find("VIEJA"), std::string::npos);
    // Sections in the order of their first write; no level variable gives 1.
    size_t info = guardada.find("[FILEINFO]"), match = guardada.find("[SAVED_MATCH]"), pepe = guardada.find("[Pepe]"),
           vars = guardada.find("[VARIABLES]");
    ASSERT_NE(vars, std::string::npos);
    EXPECT_TRUE(info < match && match < pepe && pepe < vars) << guardada;
    EXPECT_NE(guardada.find("LevelText=1\n"), std::string::npos);
    EXPECT_NE(guardada.find("POS=(1,2,3)\n"), std::string::npos);
    EXPECT_NE(guardada.find("Puntos=3\n"), std::string::npos);
    EXPECT_NE(guardada.find("Otro=1\n"), std::string::npos);
    Corre({"Match.Save(previa)"});
    EXPECT_EQ(Read("saved/previa"), guardada);  // the same file twice without a new checkpoint

    // A write that fails keeps the old file.
    Lst().LstVariables.Set("Puntos", 99);
    Mgr_->ExeScript(*autorun);
    L->Frame();
    {
        DiscoLleno lleno;
        Corre({"Match.Save(previa)"});
    }
    EXPECT_EQ(Read("saved/previa"), guardada);
}

TEST_F(MgrScriptsVerbosTest, SettingsFileRoundTrip) {
    Mgr.SetIdioma(1, "'en'");
    Lst().Musica.SetVolume(70);
    Lst().Musica.SetMute(true);
    L->System.MasterVolume = 55;
    Corre({"Config.Save(ajustes)"});
    EXPECT_TRUE(Existe("saved/ajustes"));

    Lst().Musica.SetVolume(10);
    Lst().Musica.SetMute(false);
    L->System.MasterVolume = 100;
    Mgr.SetIdioma(0, "'xx'");
    Mgr.SetIdioma(1, "'yy'");
    for (const char* linea : {"Config.Load(ajustes)", "Config.Load(ajustes,ResourceFile)", "Config.Load(../ajustes,General)",
                              "Config.Load(nada,General)"}) {
        Corre({linea});
        EXPECT_EQ(Lst().Musica.GetVolume(), 10) << linea;
        EXPECT_EQ(L->System.MasterVolume, 100) << linea;
    }
    Corre({"Config.Load(ajustes,general)"});
    EXPECT_EQ(Lst().Musica.GetVolume(), 70);
    EXPECT_TRUE(Lst().Musica.GetMute());
    EXPECT_EQ(L->System.MasterVolume, 55);
    EXPECT_STREQ(Mgr.GetIdioma(0).c_str(), "'es'");
    EXPECT_STREQ(Mgr.GetIdioma(1).c_str(), "'en'");

    for (const char* nombre : {"../fuera", "x/y", "..", ""}) Corre({std::string("Config.Save(") + nombre + ")"});
    EXPECT_FALSE(Existe("fuera"));
    EXPECT_FALSE(Existe("saved/x"));
}

// The names after the settings file's are variables kept with the settings: written with their
// text or integer, and global from then on, so a clearing keeps them; read back global, also over
// a local variable of the same name. A name no variable bears and an emptied text are left out.
TEST_F(MgrScriptsVerbosTest, TheSettingsFileKeepsTheVariablesItNames) {
    CLstVariables& v = Lst().LstVariables;
    v.Set("PlayerName", "Ana");
    v.Set("Stars", 3);
    v.Set("Emptied", "");
    v.Set("Other", 7);
    Corre({"Config.Save(ajustes,PlayerName,Stars,Emptied,Nobody)"});
    const std::string file = Read("saved/ajustes");
    EXPECT_NE(file.find("\n[Variables]\nPlayerName=Ana\nStars=3\n"), std::string::npos) << file;
    for (const char* outside : {"Emptied", "Other", "Nobody"}) EXPECT_EQ(file.find(outside), std::string::npos) << file;
    v.Clear();
    EXPECT_STREQ(v.GetString("PlayerName").c_str(), "Ana");
    EXPECT_EQ(v.Get("Stars"), 3);
    EXPECT_FALSE(v.Is("Other"));

    v.Delete("PlayerName");
    v.Delete("Stars");
    v.Set("Stars", 9);
    Corre({"Config.Load(ajustes,General)"});
    v.Clear();
    EXPECT_STREQ(v.GetString("PlayerName").c_str(), "Ana");
    EXPECT_EQ(v.Get("Stars"), 3);
}

}  // namespace
