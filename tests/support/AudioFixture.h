// A scratch game folder with the mixer opened as the engine opens it (22050 Hz, 16-bit stereo),
// the sound environment pointed at it, and a maker of wave files in that format.
#pragma once

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include <cstdint>
#include <string>

#include "Audio.h"
#include "GameDirFixture.h"

// A 16-bit stereo PCM wave at 22050 Hz of the given length.
inline std::string WaveFile(double seconds) {
    uint32_t frames = (uint32_t)(22050 * seconds), data = frames * 4;
    std::string out;
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; i++) out += (char)(v >> (8 * i)); };
    auto put16 = [&](uint16_t v) {
        out += (char)v;
        out += (char)(v >> 8);
    };
    out += "RIFF";
    put32(36 + data);
    out += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(2);
    put32(22050);
    put32(22050 * 4);
    put16(4);
    put16(16);
    out += "data";
    put32(data);
    for (uint32_t i = 0; i < frames; i++) put32((i % 50) * 400);
    return out;
}

// Sounds are looked up under resources/es/. Derived SetUp should return on HasFatalFailure().
class AudioFixture : public GameDirFixture {
protected:
    bool IndAudio = true;

    void SetUp() override {
        GameDirFixture::SetUp();
        Mgr.SetIdioma(0, "'es'");
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0);
        ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 2048), 0) << Mix_GetError();
        CAudio::SetEntorno(&IndAudio, &Mgr);
    }
    void TearDown() override {
        CAudio::SetEntorno(nullptr, nullptr);
        Mix_CloseAudio();
        SDL_Quit();
    }
};
