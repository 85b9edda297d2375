// Collision table of moving rectangles. Placeholder: only the engine context holds one so far;
// its rectangles and look-ups come with the activity that uses them.
#pragma once

class CMgrColisiones {
public:
    CMgrColisiones() = default;
};
