// The demo adventure's village as its busiest frame shows it: the chapter started in the
// village, Nilo shown, the pictures loaded and the text box showing one of Nilo's lines; with the
// opaque copies of its pictures, the yardstick of the frame benchmarks.
#pragma once

#include <cstdlib>
#include <vector>

#include "AventuraDemo.h"
#include "CajaTexto.h"
#include "OpaqueCopies.h"

// The line the box shows in the busiest frame.
inline const char* const VillageLine = "¡Hola, Lumo! ¿Qué te trae por el pueblo?";

struct AventuraBench : AventuraDemo {
    std::vector<SOpaqueCopy> OpaqueCopies;

    AventuraBench() : AventuraDemo("aventura") {
        CCajaTexto* caja = CCajaTexto::Buscar(Lst.get());
        if (!caja) abort();
        caja->SetText(VillageLine, 255, 228, 0, 0, 0, 0);
        for (int i = 0; i < 4; i++) Frame();
        OpaqueCopies = MakeOpaqueCopies(*Lst);
        // Background, flag, door, Lumo, Nilo, helper, inventory, menu button, text box, cursor.
        if (OpaqueCopies.size() < 9) abort();
    }
    ~AventuraBench() { FreeOpaqueCopies(OpaqueCopies); }
};

// One village for every benchmark that needs it.
inline AventuraBench& VillageBench() {
    static AventuraBench bench;
    return bench;
}
