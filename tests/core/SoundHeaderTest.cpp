#include <SDL/SDL_audio.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SoundHeader.h"

namespace {

using namespace SoundHeader;

std::string LE(unsigned long long value, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; i++) s += (char)(value >> (8 * i) & 0xFF);
    return s;
}

std::string Chunk(const char* magic, const std::string& body) { return magic + LE(body.size(), 4) + body; }

std::string Fmt(unsigned encoding, unsigned channels, unsigned long rate, unsigned bits) {
    return Chunk("fmt ", LE(encoding, 2) + LE(channels, 2) + LE(rate, 4) + LE(rate * channels * bits / 8, 4) +
                             LE(channels * bits / 8, 2) + LE(bits, 2));
}

std::string Wav(const std::string& chunks) { return "RIFF" + LE(chunks.size() + 4, 4) + "WAVE" + chunks; }

std::string PcmWav(unsigned channels, unsigned long rate, unsigned bits = 16, size_t bytes = 8) {
    return Wav(Fmt(1, channels, rate, bits) + Chunk("data", std::string(bytes, '\0')));
}

// An Ogg page holding one packet of the stream `serial`.
std::string Page(unsigned long long granule, unsigned long serial, const std::string& packet) {
    return "OggS" + std::string(1, '\0') + std::string(1, '\2') + LE(granule, 8) + LE(serial, 4) + LE(0, 4) + LE(0, 4) +
           std::string(1, (char)1) + std::string(1, (char)packet.size()) + packet;
}

std::string VorbisId(unsigned channels, unsigned long rate) {
    return "\x01vorbis" + LE(0, 4) + std::string(1, (char)channels) + LE(rate, 4) + std::string(12, '\0') + "\xB8\x01";
}

std::string Ogg(unsigned channels, unsigned long rate, unsigned long long lastGranule, unsigned long lastSerial = 7) {
    return Page(0, 7, VorbisId(channels, rate)) + Page(lastGranule, lastSerial, std::string(20, 'x'));
}

struct Case {
    const char* Name;
    std::string Bytes;
    bool Accepted;
};

TEST(SoundHeaderTest, OnlyWhatTheMixerCanConvertReachesIt) {
    const SMezclador mixer{22050, AUDIO_S16LSB, 2};
    const std::vector<Case> cases = {
        {"wav as the mixer plays", PcmWav(2, 22050), true},
        {"wav mono 8 bits 11025 Hz", PcmWav(1, 11025, 8), true},
        {"wav 44100 Hz", PcmWav(2, 44100), true},
        {"wav 6 channels", PcmWav(6, 48000), true},
        {"wav after fact and LIST chunks",
         Wav(Chunk("LIST", "INFOxxxx") + Chunk("fact", "abcd") + Fmt(1, 1, 8000, 16) + Chunk("junk", "12") +
             Chunk("data", "0123")),
         true},
        {"wav 0 channels", PcmWav(0, 22050), false},
        {"wav 3 channels", PcmWav(3, 22050), false},
        {"wav 256 channels (the library keeps the low byte)", PcmWav(256, 22050), false},
        {"wav 258 channels", PcmWav(258, 22050), false},
        {"wav 0 Hz", PcmWav(1, 0), false},
        {"wav 1 Hz", PcmWav(1, 1), false},
        {"wav 1999 Hz", PcmWav(1, 1999), false},
        {"wav 192001 Hz", PcmWav(2, 192001), false},
        {"wav 4294967295 Hz", PcmWav(2, 4294967295ul), false},
        {"wav 24 bits", PcmWav(2, 22050, 24), false},
        {"wav IMA ADPCM", Wav(Fmt(0x11, 1, 22050, 4) + Chunk("data", "0123")), false},
        {"wav fmt chunk of 14 bytes", Wav(Chunk("fmt ", std::string(14, '\1')) + Chunk("data", "0123")), false},
        {"wav data chunk longer than the file", Wav(Fmt(1, 2, 22050, 16) + "data" + LE(0xFFFFFFF0, 4)), false},
        {"wav fmt chunk longer than the file", Wav("fmt " + LE(0x7FFFFFFF, 4)), false},
        {"wav without data", Wav(Fmt(1, 2, 22050, 16)), false},
        {"wav with data before fmt", Wav(Chunk("data", "0123") + Fmt(1, 2, 22050, 16)), false},
        {"riff that is no wave", "RIFF" + LE(4, 4) + "AVI ", false},
        {"WAVE in the second word", "RIFFWAVE" + Fmt(1, 1, 22050, 16) + Chunk("data", "01"), true},
        {"ogg", Ogg(2, 44100, 44100), true},
        {"ogg 0 channels", Ogg(0, 44100, 100), false},
        {"ogg 0 Hz", Ogg(2, 0, 100), false},
        {"ogg 3 channels", Ogg(3, 44100, 100), false},
        {"ogg lasting past memory", Ogg(2, 44100, 1ull << 40), false},
        {"ogg of a granule past what converts", Ogg(1, 2000, 10000000), false},
        {"ogg with a page of another stream", Ogg(2, 44100, 100, 8), false},
        {"ogg with a page without a packet end", Ogg(2, 44100, ~0ull), true},
        {"ogg whose first packet is no vorbis header", Page(0, 7, std::string(30, 'v')), false},
        {"ogg cut inside its first page", Ogg(2, 44100, 100).substr(0, 40), false},
        {"ogg with a page hidden in a packet",
         Page(0, 7, VorbisId(2, 44100)) +
             Page(10, 7, "OggS" + std::string(2, '\0') + LE(1ull << 40, 8) + LE(7, 4) + std::string(20, '\0')),
         false},
        {"aiff", "FORM" + LE(0, 4) + "AIFF", false},
        {"voc", "Creative Voice File\x1A", false},
        {"three bytes", "RIF", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Aceptable(Leer((const unsigned char*)c.Bytes.data(), c.Bytes.size()), mixer), c.Accepted);
    }
}

TEST(SoundHeaderTest, TheRateStaysWithinSixteenTimesTheMixers) {
    const std::string wav = PcmWav(2, 2000);
    const SFormato f = Leer((const unsigned char*)wav.data(), wav.size());
    EXPECT_TRUE(Aceptable(f, SMezclador{22050, AUDIO_S16LSB, 2}));
    EXPECT_TRUE(Aceptable(f, SMezclador{32000, AUDIO_S16LSB, 1}));
    EXPECT_FALSE(Aceptable(f, SMezclador{48000, AUDIO_S16LSB, 2}));
    EXPECT_FALSE(Aceptable(f, SMezclador{0, AUDIO_S16LSB, 2}));
}

TEST(SoundHeaderTest, TheConvertedSizeStaysWithinItsBound) {
    // 8-bit mono at 2000 Hz grows 32 times: 8 for the rate (three doublings, the rest not
    // converted), 2 for the channels, 2 for the bits.
    const size_t bytes = (size_t)(MaxConvertedBytes / 32);
    const SMezclador mixer{22050, AUDIO_S16LSB, 2};
    std::string fits = PcmWav(1, 2000, 8, bytes / 2);
    std::string past = PcmWav(1, 2000, 8, bytes * 2);
    EXPECT_TRUE(Aceptable(Leer((const unsigned char*)fits.data(), fits.size()), mixer));
    EXPECT_FALSE(Aceptable(Leer((const unsigned char*)past.data(), past.size()), mixer));
}

}  // namespace
