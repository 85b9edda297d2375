// Floor mask of the current scene. Placeholder: only the engine context holds one so far; the
// mask, depth table and position stamps come with the scenes.
#pragma once

class CMgrSuelo {
public:
    CMgrSuelo() = default;
};
