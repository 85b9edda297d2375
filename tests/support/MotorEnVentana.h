// A fixture game played in a real window: the engine program linked into the game's folder and
// started on an Xvfb display, and a black room background for games whose screen must show only
// what a test looks for.
#pragma once

#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "EndToEnd.h"
#include "XvfbSession.h"

// A w x h BMP of one colour (0xRRGGBB) at the game's relative path; false when it could not be
// written.
inline bool ImagenLisa(const FixtureGame& game, const std::string& relative, int w, int h, Uint32 color) {
    const std::filesystem::path path = game.PathOf(relative);
    std::filesystem::create_directories(path.parent_path());
    SDL_Surface* imagen = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xFF0000, 0xFF00, 0xFF, 0);
    if (!imagen) return false;
    SDL_FillRect(imagen, nullptr, color);
    const bool escrito = SDL_SaveBMP(imagen, path.c_str()) == 0;
    SDL_FreeSurface(imagen);
    return escrito;
}

// An 800 x 600 black BMP at the game's relative path.
inline bool FondoNegro(const FixtureGame& game, const std::string& relative) {
    return ImagenLisa(game, relative, 800, 600, 0);
}

// A window test on a fixture game whose language folder "xx" gets the demo's font and the black
// background "images/fondo.bmp".
class JuegoEnVentanaTest : public ::testing::Test {
protected:
    // The fixture under tests/games and the folder its copy is played in.
    virtual const char* Fixture() const = 0;
    virtual const char* Carpeta() const = 0;

    void SetUp() override {
        ASSERT_TRUE(EngineProgramBuilt());
        if (MissingXTool()) GTEST_SKIP() << "Xvfb, xdotool or import missing";
        Preparar(Fixture(), Carpeta());
    }

    XvfbSession X;
    std::unique_ptr<FixtureGame> Game;
    ChildProcess Motor;

    // A fresh copy of tests/games/<fixture> in the folder <carpeta>.<test>, and an X server to
    // play it on.
    void Preparar(const std::string& fixture, const std::string& carpeta) {
        Game = std::make_unique<FixtureGame>(carpeta + "." +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        Game->Copy(std::string(ENGINE_TEST_GAMES_DIR) + "/" + fixture, ".");
        Game->Copy(std::string(ENGINE_SOURCE_DIR) + "/demo/resources/common/fonts/comic.ttf",
                   "resources/xx/fonts/comic.ttf");
        ASSERT_TRUE(FondoNegro(*Game, "resources/xx/images/fondo.bmp"));
        ASSERT_TRUE(X.Start(Game->PathOf("xvfb.log"))) << "the X server did not start: " << Game->Read("xvfb.log");
    }

    // The engine started on the session's display, once its window shows.
    ::testing::AssertionResult IniciarMotor() { return X.StartEngine(Motor, Game->Dir()); }
};
