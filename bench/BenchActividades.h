// A BenchGame for the activities: a solid picture "defs/obj.png", a controller list whose
// variables the expressions read, and helpers to write an activity's definition file and to run
// frames or bare updates.
#pragma once

#include <benchmark/benchmark.h>

#include <SDL/SDL.h>

#include <fstream>
#include <memory>
#include <string>

#include "BenchGame.h"
#include "CLstControladores.h"
#include "Expresion.h"

struct BenchActividades : BenchGame {
    std::unique_ptr<CLstControladores> Lst;

    // obj.png is anchoObjeto x 40. The list is made by IniciarLista, once System is complete.
    BenchActividades(const std::string& name, int anchoObjeto) : BenchGame(name) {
        SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, anchoObjeto, 40, 32, 0xFF0000, 0xFF00, 0xFF, 0);
        SDL_FillRect(s, nullptr, 0x336699);
        SDL_SaveBMP(s, (Defs / "obj.png").c_str());
        SDL_FreeSurface(s);
    }
    ~BenchActividades() {
        Lst.reset();
        CExpresion::Context = SExpresionContext();
    }

    void IniciarLista() {
        Lst = NewList();
        CExpresion::Context.System = &System;
    }
    // defs/<nombre>, whose main section "Juego" holds body.
    void Escribir(const std::string& nombre, const std::string& body) {
        std::ofstream(Defs / nombre) << "[FileInfo]\nMain=Juego\n[Juego]\n" << body;
    }
    void Frame() {
        Tick();
        Lst->Update();
        Lst->PreRender();
        Raster.BeginScene();
        Lst->Render();
        Raster.EndScene();
    }
    void Actualizar(benchmark::State& state) {
        for (auto _ : state) {
            Tick();
            Lst->Update();
        }
    }
};
