// Sound files of a sine tone made by sox: 16-bit PCM WAV or Ogg Vorbis, chosen by the name's
// extension, at any rate and channel count.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// True when sox wrote the file.
inline bool MakeTone(const std::filesystem::path& file, long rate, int channels, double seconds, int hertz) {
    const bool wav = file.extension() == ".wav";
    const std::string command = "sox -R -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) +
                                (wav ? " -b 16 '" : " '") + file.string() + "' synth " + std::to_string(seconds) +
                                " sine " + std::to_string(hertz) + " vol 0.5";
    return std::system(command.c_str()) == 0 && std::filesystem::is_regular_file(file);
}
