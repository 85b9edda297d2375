// Voice-line catalogue. Placeholder: only the engine context holds one so far; the catalogue
// itself comes with the dialogues.
#pragma once

struct SSystem;

class CMgrLocuciones {
public:
    SSystem* pSystem = nullptr;

    void Init(SSystem* system) { pSystem = system; }
};
