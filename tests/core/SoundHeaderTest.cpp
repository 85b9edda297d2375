/*
 * Builds WAV and Ogg files byte by byte in memory and checks which of them SoundHeader's Leer and
 * Aceptable let through to a mixer of a given rate, sample format and channel count. LE writes
 * little-endian fields. Chunk, Fmt and Wav nest into RIFF files. Packets, Page and Sealed make Ogg
 * pages with a real checksum, and VorbisId, Ogg and Vorbis make streams from them. Read hands the
 * bytes to Leer from a buffer of exactly their size, and each test runs a table of cases under
 * SCOPED_TRACE so that a failure names its case.
 */
#include <SDL/SDL_audio.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SoundHeader.h"

namespace {

using namespace SoundHeader;

// Keeps only the low `bytes` bytes of value, least significant first: LE(0x1234, 2) gives 0x34
// then 0x12, and LE(0x1234, 1) gives only 0x34. This is how a size_t or a 64-bit granule fills a
// field of fixed width.
std::string LE(unsigned long long value, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; i++) s += (char)(value >> (8 * i) & 0xFF);
    return s;
}

// A RIFF chunk: its four-letter tag, the body's length in 4 little-endian bytes, then the body. No
// pad byte follows a body of odd length.
std::string Chunk(const char* magic, const std::string& body) { return magic + LE(body.size(), 4) + body; }

// The fmt body holds, in order, encoding, channels, rate, byte rate, block align and bits. Fmt(1,
// 2, 22050, 16) gives a byte rate of 22050*2*16/8 = 88200 and a block align of 4.
std::string Fmt(unsigned encoding, unsigned channels, unsigned long rate, unsigned bits) {
    return Chunk("fmt ", LE(encoding, 2) + LE(channels, 2) + LE(rate, 4) + LE(rate * channels * bits / 8, 4) +
                             LE(channels * bits / 8, 2) + LE(bits, 2));
}

// The RIFF size counts the "WAVE" word as well as the chunks, hence the + 4.
std::string Wav(const std::string& chunks) { return "RIFF" + LE(chunks.size() + 4, 4) + "WAVE" + chunks; }

// Encoding 1 (PCM) with a data chunk of `bytes` zero bytes, 16 bits and 8 bytes unless told
// otherwise.
std::string PcmWav(unsigned channels, unsigned long rate, unsigned bits = 16, size_t bytes = 8) {
    return Wav(Fmt(1, channels, rate, bits) + Chunk("data", std::string(bytes, '\0')));
}

// The Ogg checksum, bit by bit: CRC-32 of polynomial 0x04C11DB7, no reflection, starting at 0.
unsigned long OggCrc(const std::string& bytes) {
    // MSB first: each byte enters at the top of the register and is shifted out a bit at a time,
    // and the polynomial is xored in whenever the bit leaving is set.
    uint32_t r = 0;
    for (unsigned char c : bytes) {
        r ^= (uint32_t)c << 24;
        for (int k = 0; k < 8; k++) r = r & 0x80000000u ? r << 1 ^ 0x04C11DB7u : r << 1;
    }
    return r;
}

// Values for the flags byte that Packets writes at offset 5 of the page header: Begins marks the
// first page of a stream, Ends its last.
constexpr char Begins = 2;
constexpr char Ends = 4;

// The page with its checksum made.
std::string Sealed(std::string page) {
    // The checksum covers the whole page with its own field, at offset 22, read as zero, so the
    // field is cleared before the sum is taken and written into it afterwards.
    page.replace(22, 4, LE(0, 4));
    return page.replace(22, 4, LE(OggCrc(page), 4));
}

// An Ogg page of the stream `serial` holding whole packets (of up to 65024 bytes in all).
std::string Packets(unsigned long long granule, unsigned long serial, const std::vector<std::string>& packets,
                    char flags = 0) {
    // Each packet is laced as size/255 segments of 255 followed by one of size%255, which is
    // always under 255 and so ends the packet. A 510-byte packet gives FF FF 00. The segment count
    // is a single byte, so at most 255 segments fit, and one packet can fill at most 254*255 + 254
    // = 65024 bytes.
    std::string lacing, body;
    for (const std::string& packet : packets) {
        lacing += std::string(packet.size() / 255, '\xFF') + (char)(packet.size() % 255);
        body += packet;
    }
    // Capture pattern, version 0, flags, granule (8 bytes), serial, a sequence number that is
    // always 0, a zero checksum that Sealed fills in, the segment count, the lacing, then the
    // body.
    return Sealed("OggS" + std::string(1, '\0') + std::string(1, flags) + LE(granule, 8) + LE(serial, 4) + LE(0, 4) +
                  LE(0, 4) + std::string(1, (char)lacing.size()) + lacing + body);
}

std::string Page(unsigned long long granule, unsigned long serial, const std::string& packet, char flags = 0) {
    return Packets(granule, serial, {packet}, flags);
}

// A 30-byte identification packet: packet type 1 and "vorbis", version 0, channels in one byte (so
// a count over 255 keeps only its low byte), the rate, twelve zero bytes, and two closing bytes.
std::string VorbisId(unsigned channels, unsigned long rate) {
    return "\x01vorbis" + LE(0, 4) + std::string(1, (char)channels) + LE(rate, 4) + std::string(12, '\0') + "\xB8\x01";
}

std::string Ogg(unsigned channels, unsigned long rate, unsigned long long lastGranule, unsigned long serial = 7,
                unsigned long lastSerial = 7) {
    // Only two pages: the identification header on a page that begins the stream, then one 20-byte
    // packet at lastGranule. lastSerial lets that second page belong to another stream. Neither
    // page carries the comment or setup header, and none has the Ends flag.
    return Page(0, serial, VorbisId(channels, rate), Begins) + Page(lastGranule, lastSerial, std::string(20, 'x'));
}

// A stream laid out as an encoder writes it: the identification header alone on the first page,
// the comment and setup headers on the second, then audio pages of the packet counts given; the
// last page carries `lastFlags`.
std::string Vorbis(unsigned long serial, const std::vector<int>& audioPages, char lastFlags = Ends) {
    std::string stream = Page(0, serial, VorbisId(1, 22050), Begins) + Packets(0, serial, {"comment", "setup"});
    // Audio page i gets granule 1000*(i+1), and only the last page gets lastFlags, so Vorbis(7,
    // {3}, 0) leaves the stream with no end mark.
    for (size_t i = 0; i < audioPages.size(); i++)
        stream += Packets(1000 * (i + 1), serial, std::vector<std::string>(audioPages[i], "audio"),
                          i + 1 == audioPages.size() ? lastFlags : 0);
    return stream;
}

// Read from a buffer of the file's exact size, so that a read past its end is an error.
SFormato Read(const std::string& bytes) {
    // Copying into a vector leaves the string's terminating null outside the buffer, so Leer has
    // nothing past the file's last byte to read by mistake.
    const std::vector<unsigned char> file(bytes.begin(), bytes.end());
    return Leer(file.data(), file.size());
}

struct Case {
    const char* Name;
    std::string Bytes;
    bool Accepted;
};

TEST(SoundHeaderTest, OnlyWhatTheMixerCanConvertReachesIt) {
    // A mixer of 22050 Hz, signed 16-bit little-endian samples and 2 channels. Each case below is
    // judged against it.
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
        {"wav 192000 Hz", PcmWav(2, 192000), true},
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
        {"ogg of a granule whose converted size wraps to 0", Ogg(2, 44100, 1ull << 62), false},
        {"ogg with a page of another stream", Ogg(2, 44100, 100, 7, 8), false},
        {"ogg with a page without a packet end", Ogg(2, 44100, ~0ull), true},
        {"ogg whose first packet is no vorbis header", Page(0, 7, std::string(30, 'v'), Begins), false},
        {"ogg whose first page begins no stream", Page(0, 0, VorbisId(2, 44100)) + Ogg(2, 44100, 100), false},
        {"ogg whose first page is of version 1",
         Sealed(Page(0, 7, VorbisId(2, 44100), Begins).replace(4, 1, "\x01")) + Page(100, 7, "x"), false},
        {"ogg whose first page's body is too short", Page(0, 7, VorbisId(2, 44100).substr(0, 15), Begins), false},
        {"ogg cut inside its first page", Ogg(2, 44100, 100).substr(0, 40), false},
        {"ogg cut inside its first page's segment table", Ogg(2, 44100, 100).substr(0, 27), false},
        {"ogg ending in a capture pattern", Ogg(2, 44100, 100) + "OggS", true},
        {"ogg with a page of the largest body", Ogg(2, 44100, 100) + Page(200, 7, std::string(65024, 'x')), true},
        {"ogg with a page hidden at the start of the largest body",
         Ogg(2, 44100, 100) + Page(200, 7, Page(1ull << 40, 7, "") + std::string(64996, 'x')), false},
        {"ogg whose first page's checksum is wrong", Ogg(2, 44100, 100).replace(22, 1, "!"), false},
        {"ogg whose last page is cut short", Ogg(2, 44100, 100) + Page(1ull << 40, 7, std::string(20, 'x')).substr(0, 40),
         true},
        {"ogg with a page hidden in a packet", Page(0, 7, VorbisId(2, 44100), Begins) + Page(10, 7, Page(1ull << 40, 7, "")),
         false},
        {"ogg with a capture pattern in a packet that starts no page",
         Page(0, 7, VorbisId(2, 44100), Begins) + Page(10, 7, "OggS" + std::string(2, '\0') + LE(1ull << 40, 8) + LE(8, 4) +
                                                              std::string(9, '\0') + "xx"),
         true},
        {"ogg chained", Ogg(2, 44100, 44100) + Ogg(2, 44100, 22050, 8, 8), true},
        {"ogg chained, the same stream twice", Ogg(2, 44100, 44100) + Ogg(2, 44100, 44100), true},
        {"ogg chained to a stream of 3 channels", Ogg(2, 44100, 100) + Ogg(3, 44100, 100, 8, 8), false},
        {"ogg chained to a stream of 1999 Hz", Ogg(2, 44100, 100) + Ogg(2, 1999, 100, 8, 8), false},
        {"ogg chained, stereo then mono", Ogg(2, 44100, 100) + Ogg(1, 44100, 100, 8, 8), false},
        {"ogg chained, 6 channels then mono", Ogg(6, 44100, 100) + Ogg(1, 44100, 100, 8, 8), false},
        {"ogg chained, 22050 Hz stereo then 44100 Hz mono", Ogg(2, 22050, 100) + Ogg(1, 44100, 100, 8, 8), false},
        {"ogg chained, 44100 Hz then 48000 Hz", Ogg(2, 44100, 100) + Ogg(2, 48000, 100, 8, 8), false},
        {"ogg chained, mono then stereo", Ogg(1, 22050, 100) + Ogg(2, 22050, 100, 8, 8), false},
        {"ogg chained to a stream that is no vorbis",
         Ogg(2, 44100, 100) + Page(0, 8, std::string(30, 'v'), Begins) + Page(100, 8, "x"), false},
        {"ogg chained, each stream within what converts but not both",
         Ogg(2, 44100, 40000000) + Ogg(2, 44100, 40000000, 8, 8), false},
        {"ogg whose one audio page ends its only stream", Vorbis(7, {3}), true},
        {"ogg whose headers' page completes audio packets too",
         Page(0, 7, VorbisId(1, 22050), Begins) + Packets(1000, 7, {"comment", "setup", "audio", "audio"}, Ends), false},
        {"ogg chained whose first stream's audio is one page that ends it", Vorbis(7, {3}) + Vorbis(8, {3}), false},
        {"ogg chained whose first stream's one audio page does not end it", Vorbis(7, {3}, 0) + Vorbis(8, {3}), true},
        {"ogg chained whose first stream's one audio page holds one packet", Vorbis(7, {1}) + Vorbis(8, {3}), true},
        {"ogg chained whose first stream's audio is two pages", Vorbis(7, {3, 3}) + Vorbis(8, {3}), true},
        {"ogg chained whose second stream's audio is one page", Vorbis(7, {3, 3}) + Vorbis(8, {3}) + Vorbis(9, {3, 3}),
         true},
        {"ogg chained back to its first stream's serial (one stream to the reader)",
         Vorbis(7, {3}) + Vorbis(8, {3}) + Vorbis(7, {3}), true},
        {"ogg chained to its first stream's serial, then to another", Vorbis(7, {3}) + Vorbis(7, {3}) + Vorbis(8, {3}),
         false},
        {"aiff", "FORM" + LE(0, 4) + "AIFF", false},
        {"voc", "Creative Voice File\x1A", false},
        {"three bytes", "RIF", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Aceptable(Read(c.Bytes), mixer), c.Accepted);
    }
}

TEST(SoundHeaderTest, TheRateStaysWithinSixteenTimesTheMixers) {
    struct RateCase {
        unsigned long File;
        int Mixer, MixerChannels;
        bool Accepted;
    };
    // The file's rate must lie within 16 times the mixer's either way. 2000*16 = 32000, so a 32000
    // Hz mixer takes a 2000 Hz file and a 32001 Hz one does not. 11025*16 = 176400 is the highest
    // file rate an 11025 Hz mixer takes. A mixer of 0 Hz takes nothing.
    const RateCase cases[] = {
        {2000, 22050, 2, true},    {2000, 32000, 1, true},     {2000, 32001, 2, false}, {2000, 48000, 2, false},
        {176400, 11025, 2, true}, {176401, 11025, 2, false}, {2000, 0, 2, false},
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.File) + " Hz, mixer " + std::to_string(c.Mixer) + " Hz");
        // The file is always stereo 16-bit PCM of 8 bytes, so the rates alone decide the verdict.
        EXPECT_EQ(Aceptable(Read(PcmWav(2, c.File)), SMezclador{c.Mixer, AUDIO_S16LSB, c.MixerChannels}), c.Accepted);
    }
}

TEST(SoundHeaderTest, TheConvertedSizeStaysWithinItsBound) {
    // 8-bit mono at 2000 Hz takes 46.1 times its size: 2 for the bits at the file's rate, and
    // beside it 11.025 for the rate (resampled), 2 for the channels, 2 for the bits.
    const size_t bytes = (size_t)(MaxConvertedBytes / 32);
    const SMezclador mixer{22050, AUDIO_S16LSB, 2};
    std::string fits = PcmWav(1, 2000, 8, bytes / 2);
    std::string past = PcmWav(1, 2000, 8, bytes * 2);
    EXPECT_TRUE(Aceptable(Read(fits), mixer));
    EXPECT_FALSE(Aceptable(Read(past), mixer));
    // Within the bound for SDL's doublings alone (32 times), past it once resampled.
    EXPECT_FALSE(Aceptable(Read(PcmWav(1, 2000, 8, bytes * 32 / 40)), mixer));
}

}  // namespace
