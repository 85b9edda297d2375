/*
 * Tests for CAudio, CMgrAudio, SoundHeader::Leer and SoundLoader::Cargar, run against the real SDL
 * mixer over sound files that each test writes or copies into the fixture's resources/es
 * directory. AudioTest covers volume arithmetic, channel use, muting, reloading and refusal of
 * unusable files, and Ogg files that are chained or whose granule positions disagree with their
 * decoded length. It also checks that a group pauses its sounds and drops deleted ones.
 * PlayedSoundTest switches SDL to its disk driver, records what the mixer outputs, and measures
 * the length and pitch of test tones at several sample rates.
 */
#include "Audio.h"
#include "AudioFixture.h"
#include "PakTestTools.h"
#include "SoundHeader.h"
#include "SoundLoader.h"
#include "System.h"
#include "ToneFile.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Fixture Ogg files that individual tests copy into the test's resources directory before loading
// them by name.
const std::filesystem::path Media = std::filesystem::path(ENGINE_SOURCE_DIR) / "tests" / "fixtures" / "media";

class AudioTest : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        // The fixture's setup can fail fatally, and writing files after that would only add
        // unrelated failures.
        if (HasFatalFailure()) return;
        Write("resources/es/long.wav", WaveFile(5));
        Write("resources/es/other.wav", WaveFile(5));
        // At 0.05 s this sound ends well within WaitUntilSilent's limit of about 4 s.
        Write("resources/es/short.wav", WaveFile(0.05));
        Write("resources/es/broken.wav", "RIFF....not a wave");
        // Every test starts from a zeroed SSystem; with MasterVolume at 100 the relative
        // percentage is the resulting volume, as the case {100, 50, 50} shows.
        memset(&System, 0, sizeof System);
        System.MasterVolume = 100;
    }

    static bool WaitUntilSilent(int channel) {
        // Polls at most 400 times at 10 ms intervals, about 4 s, and then reports whether the
        // channel fell silent.
        for (int i = 0; i < 400 && Mix_Playing(channel); i++) SDL_Delay(10);
        return !Mix_Playing(channel);
    }

    SSystem System;
};

TEST_F(AudioTest, DefaultsAndVolumeArithmetic) {
    CAudio blank;
    EXPECT_FALSE(blank.IndLoop);
    EXPECT_EQ(blank.Canal, -1);
    EXPECT_EQ(blank.Volumen, 90);
    EXPECT_EQ(blank.Idioma, -1);
    EXPECT_EQ(blank.VolumenRelativo, 100);

    CAudio sound(&System, "long.wav", -1);
    ASSERT_TRUE(sound.pChunk);
    EXPECT_EQ(sound.GetVolume(), 100);
    struct Case { int master, percent, volume; };
    // Worked values: 70 * 50 / 100 = 35, and 70 * 33 / 100 = 23.1 truncates to 23. A 100 master
    // with an INT_MAX percent must come back as INT_MAX unchanged.
    const Case cases[] = {{100, 50, 50}, {70, 50, 35}, {70, 33, 23}, {100, 0, 0}, {100, INT_MAX, INT_MAX}};
    for (const Case& c : cases) {
        System.MasterVolume = c.master;
        sound.SetVolumenRelativo(c.percent);
        EXPECT_EQ(sound.GetVolume(), c.volume) << c.master << " " << c.percent;
        EXPECT_EQ(sound.VolumenRelativo, c.percent);
    }
    sound.SetVolume(40);
    // A mixer volume query with -1 reads the chunk's volume without changing it; Play must not
    // reset it from 40.
    EXPECT_EQ(Mix_VolumeChunk(sound.pChunk, -1), 40);
    sound.Play(false);
    EXPECT_EQ(Mix_VolumeChunk(sound.pChunk, -1), 40);
}

TEST_F(AudioTest, PlayDoesNotRestartAndSoundsTakeFreeChannels) {
    CAudio a(&System, "long.wav", 0), b(&System, "other.wav", 0);
    a.Play(true);
    int channel = a.Canal;
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(a.IsPlaying());
    EXPECT_TRUE(a.IndLoop);
    // Playing again while already playing keeps the channel and only replaces the loop flag.
    a.Play(false);
    EXPECT_EQ(a.Canal, channel);
    EXPECT_FALSE(a.IndLoop);
    b.Play(false);
    EXPECT_GE(b.Canal, 0);
    EXPECT_NE(b.Canal, channel);
    // Stopping returns true, releases the channel (Canal -1) and leaves b's channel playing.
    EXPECT_TRUE(a.Stop());
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_EQ(a.Canal, -1);
    EXPECT_TRUE(b.IsPlaying());
}

TEST_F(AudioTest, ASoundWhoseChannelWasTakenLeavesTheNewSoundAlone) {
    // With a single channel, b is forced onto channel 0 once a has been halted behind CAudio's
    // back.
    Mix_AllocateChannels(1);
    CAudio a(&System, "long.wav", 0), b(&System, "other.wav", 0);
    a.Play(false);
    ASSERT_EQ(a.Canal, 0);
    Mix_HaltChannel(0);
    b.Play(false);
    ASSERT_EQ(b.Canal, 0);
    // a still records channel 0, but the channel now carries b, so a must not count as playing,
    // and a.Stop must not halt b.
    EXPECT_FALSE(a.EnSuCanal());
    EXPECT_FALSE(a.IsPlaying());
    a.Stop();
    EXPECT_TRUE(b.IsPlaying());
    // No free channel: the sound is simply not heard.
    a.Play(false);
    // With no free channel, Play leaves Canal at -1 instead of taking an occupied one.
    EXPECT_EQ(a.Canal, -1);
    EXPECT_FALSE(a.IsPlaying());
}

TEST_F(AudioTest, PlayAfterTheEndStartsAgain) {
    CAudio sound(&System, "short.wav", 0);
    sound.Play(false);
    int channel = sound.Canal;
    ASSERT_GE(channel, 0);
    // The sound ends on its own; Play afterwards must start it again rather than treating it as
    // still running.
    ASSERT_TRUE(WaitUntilSilent(channel));
    EXPECT_FALSE(sound.IsPlaying());
    sound.Play(false);
    EXPECT_TRUE(sound.IsPlaying());
}

TEST_F(AudioTest, MuteStopsAndUnmuteRestartsTheLoop) {
    CAudio sound(&System, "long.wav", 0);
    sound.Play(true);
    int channel = sound.Canal;
    ASSERT_GE(channel, 0);
    sound.SetMute(true);
    EXPECT_TRUE(sound.GetMute());
    // Muting halts the channel and releases it. A Play while muted stays silent, but the loop
    // request survives so that unmuting restarts it looping.
    EXPECT_EQ(sound.Canal, -1);
    EXPECT_FALSE(Mix_Playing(channel));
    sound.Play(true);
    EXPECT_FALSE(sound.IsPlaying());
    sound.SetMute(false);
    EXPECT_TRUE(sound.IsPlaying());
    EXPECT_TRUE(sound.IndLoop);
}

TEST_F(AudioTest, LoadingKeepsTheSameFileAndStaysSilentWithoutOne) {
    CAudio sound(&System, "long.wav", 0);
    Mix_Chunk* chunk = sound.pChunk;
    sound.Play(false);
    // A name differing only in case counts as the same file: the chunk is kept and playback goes
    // on, whereas a different name loads a new chunk and stops the old one.
    sound.Init("LONG.WAV", 0);
    EXPECT_EQ(sound.pChunk, chunk);
    EXPECT_TRUE(sound.IsPlaying());
    sound.Init("other.wav", 0);
    EXPECT_TRUE(sound.pChunk);
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_STREQ(sound.FileName, "other.wav");

    // An empty name, a missing file, a file that is not a valid wave, and a path leaving the
    // resources directory each give no chunk, and Play then stays silent with Canal -1.
    for (const char* name : {"", "missing.wav", "broken.wav", "../../game/resources/es/long.wav"}) {
        CAudio silent(&System, name, 0);
        EXPECT_FALSE(silent.pChunk) << name;
        silent.Play(false);
        EXPECT_FALSE(silent.IsPlaying()) << name;
        EXPECT_EQ(silent.Canal, -1) << name;
    }
    // With IndAudio off, even a valid file loads no chunk.
    IndAudio = false;
    CAudio unavailable(&System, "long.wav", 0);
    EXPECT_FALSE(unavailable.pChunk);
    unavailable.Play(true);
    EXPECT_FALSE(unavailable.IsPlaying());
}

TEST_F(AudioTest, LoadsASoundFromAPak) {
    std::string tree = (Root / "tree").string() + "/";
    paktest::WriteFile(tree + "resources/es/packed.wav", WaveFile(0.5));
    paktest::MakePak(tree, (Dir / "Paks").string(), "sounds");
    // The sound must be found through the registered pak, since packed.wav is written only into
    // the pak's source tree.
    ASSERT_TRUE(Mgr.RegistrarArchivoPak("sounds"));
    CAudio sound(&System, "packed.wav", 0);
    ASSERT_TRUE(sound.pChunk);
    // alen is frames times 4 bytes (16-bit stereo): 0.5 s at 22050 Hz is 11025 frames, so 44100
    // bytes.
    EXPECT_EQ(sound.pChunk->alen, 22050u / 2 * 4);
}

// Ogg files that the mixer plays though a reading of every "OggS" as a page would refuse them,
// decoded to the length the check computes; and a chain that the file reader opens past its
// first stream, whose buffer would be played partly unwritten.
TEST_F(AudioTest, ChainedOggAndACapturePatternInAPacketLoadAndPlay) {
    struct OggCase {
        const char* File;
        Uint32 Frames;  // mono at 22050 Hz, played as stereo; 0 when refused
    };
    // 17640 + 4410 frames are 0.8 s and 0.2 s at 22050 Hz, the two streams of the chain.
    const OggCase cases[] = {{"encadenado.ogg", 17640 + 4410},
                             {"oggs_en_comentario.ogg", 4410},
                             {"encadenado_breve.ogg", 0},
                             // Later streams of other channels or another rate than the first.
                             {"encadenado_estereo_mono.ogg", 0},
                             {"encadenado_seis_mono.ogg", 0},
                             {"encadenado_22k_estereo_44k_mono.ogg", 0}};
    for (const OggCase& c : cases) {
        SCOPED_TRACE(c.File);
        std::filesystem::copy_file(Media / c.File, Dir / "resources" / "es" / c.File);
        const std::string bytes = Read("resources/es/" + std::string(c.File));
        const SoundHeader::SFormato format =
            SoundHeader::Leer((const unsigned char*)bytes.data(), bytes.size());
        // The header reading reports twice the frame count; refused files must report 0 or not be
        // read at all.
        EXPECT_EQ(format.Leido ? format.Decodificados : 0, c.Frames * 2ull);
        CAudio sound(&System, c.File, 0);
        if (c.Frames == 0) {
            EXPECT_FALSE(sound.pChunk);
            continue;
        }
        ASSERT_TRUE(sound.pChunk);
        EXPECT_EQ(sound.pChunk->alen, c.Frames * 4);
        sound.Play(false);
        EXPECT_TRUE(sound.IsPlaying());
    }
    // The chained file's second stream, a 660 Hz tone, follows the first: about 264 sign changes
    // in its 0.2 s.
    CAudio chained(&System, "encadenado.ogg", 0);
    ASSERT_TRUE(chained.pChunk);
    // Interleaved stereo, so the left channel is every even sample.
    const Sint16* left = (const Sint16*)chained.pChunk->abuf;
    int changes = 0;
    // Starts one frame into the second stream. 660 Hz over 0.2 s is 132 cycles, which is 264 sign
    // changes, and the test accepts 240 to 290.
    for (Uint32 frame = 17640 + 1; frame < 17640 + 4410; frame++)
        changes += (left[2 * frame] < 0) != (left[2 * (frame - 1)] < 0);
    EXPECT_GT(changes, 240);
    EXPECT_LT(changes, 290);
}

// Interleaved 16-bit samples as the Ogg file reader decodes the file.
std::vector<Sint16> Decoded(const std::filesystem::path& file) {
    std::vector<Sint16> samples;
    OggVorbis_File vf;
    // A file that cannot be opened yields an empty vector.
    if (ov_fopen(file.c_str(), &vf) != 0) return samples;
    char buffer[8192];
    int link = 0;
    // Asks for little-endian (0), 16-bit (2), signed (1) samples, and reads until end of file (0)
    // or an error (negative). link receives the current stream's index but is not otherwise used.
    for (long bytes; (bytes = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &link)) > 0;)
        samples.insert(samples.end(), (const Sint16*)buffer, (const Sint16*)(buffer + bytes));
    ov_clear(&vf);
    return samples;
}

// 0.5 s of mono whose last granule position promises ten times as much, or a second more: the
// sound holds what decoding gave, every sample of it.
TEST_F(AudioTest, AnOggDecodingShorterThanItsGranulesPlaysWhatWasDecoded) {
    for (const char* file : {"granulo_diez_veces.ogg", "granulo_un_segundo_mas.ogg"}) {
        SCOPED_TRACE(file);
        std::filesystem::copy_file(Media / file, Dir / "resources" / "es" / file);
        const std::vector<Sint16> decoded = Decoded(Media / file);
        // At least 0.5 s of mono at 22050 Hz (11025 samples), and less than one extra 4096-sample
        // read past it.
        ASSERT_GE(decoded.size(), 11025u);
        ASSERT_LT(decoded.size(), 11025u + 4096);
        const std::string bytes = Read("resources/es/" + std::string(file));
        const SoundHeader::SFormato format = SoundHeader::Leer((const unsigned char*)bytes.data(), bytes.size());
        // The granule count claims at least 0.5 s more than decoding gave, so a length taken from
        // the granules alone would leave the buffer partly unwritten.
        EXPECT_GT(format.Decodificados, 2 * (decoded.size() + 11025));
        CAudio sound(&System, file, 0);
        ASSERT_TRUE(sound.pChunk);
        ASSERT_EQ(sound.pChunk->alen, decoded.size() * 4);
        const Sint16* played = (const Sint16*)sound.pChunk->abuf;
        size_t differing = 0;
        for (size_t i = 0; i < decoded.size(); i++)
            differing += played[2 * i] != decoded[i] || played[2 * i + 1] != decoded[i];
        EXPECT_EQ(differing, 0u);
    }
}

// The demo's voices (16 kHz) and sounds (22050 Hz), each as long as it was recorded.
TEST_F(AudioTest, TheDemosSoundsLoadAtTheirOwnLength) {
    int sounds = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::filesystem::path(ENGINE_SOURCE_DIR) / "demo" / "resources")) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".ogg" && extension != ".wav") continue;
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const SoundHeader::SFormato format = SoundHeader::Leer((const unsigned char*)bytes.data(), bytes.size());
        // All the demo's sounds are mono, so Decodificados / 2 gives frames directly.
        ASSERT_EQ(format.Canales, 1);
        const double frames = (double)format.Decodificados / 2;  // as long as their granules say
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), (int)bytes.size());
        Mix_Chunk* chunk = SoundLoader::Cargar(rw);
        SDL_RWclose(rw);
        ASSERT_TRUE(chunk);
        // Frames are rescaled to the mixer's 22050 Hz. For example, 16000 frames of a 16 kHz voice
        // are expected as 22050 frames, within 2.
        EXPECT_NEAR(chunk->alen / 4, frames * 22050 / format.Frecuencia, 2);
        Mix_FreeChunk(chunk);
        sounds++;
    }
    // More than 50 files must have been checked, so an empty or moved demo directory fails instead
    // of passing vacuously.
    EXPECT_GT(sounds, 50);
}

TEST_F(AudioTest, GroupPausesResumesAndForgetsDeletedSounds) {
    CMgrAudio group;
    CAudio* a = new CAudio(&System, "long.wav", 0);
    CAudio b(&System, "other.wav", 0);
    a->Init(&group);
    // Registering the same sound twice adds it only once, hence a count of 2.
    a->Init(&group);
    b.Init(&group);
    ASSERT_EQ(group.LstAudios.Count, 2);
    a->Play(false);
    group.Pause(true);
    EXPECT_TRUE(a->IndPausa);
    EXPECT_TRUE(b.IndPausa);
    // Pausing the mixer channel directly checks that group.Pause(false) resumes the channel
    // itself, not only the flag.
    Mix_Pause(a->Canal);
    group.Pause(false);
    EXPECT_FALSE(a->IndPausa);
    EXPECT_FALSE(Mix_Paused(a->Canal));
    // Deleting a sound removes it from its group, leaving b as the only entry.
    delete a;
    ASSERT_EQ(group.LstAudios.Count, 1);
    EXPECT_EQ(&group.LstAudios[0], &b);

    // A sound that outlives its group leaves nothing dangling.
    CAudio* c = new CAudio(&System, "short.wav", 0);
    {
        CMgrAudio shortLived;
        c->Init(&shortLived);
    }
    // The group's destruction clears the sound's back pointer, so deleting c afterwards does not
    // reach the freed group.
    EXPECT_EQ(c->pMgrAudio, nullptr);
    delete c;
}

// What the mixer plays, written to a file by SDL's disk audio driver: a buffer per millisecond,
// far faster than real time.
class PlayedSoundTest : public AudioFixture {
protected:
    void SetUp() override {
        // The previous driver setting is saved so TearDown can restore it or unset it.
        const char* driver = getenv("SDL_AUDIODRIVER");
        Driver = driver ? driver : "";
        // The disk driver writes to /dev/null with a 1 ms delay; these are set before the base
        // SetUp runs.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);
        AudioFixture::SetUp();
        std::filesystem::create_directories(Dir / "resources" / "es");
        memset(&System, 0, sizeof System);
        System.MasterVolume = 100;
    }
    void TearDown() override {
        AudioFixture::TearDown();
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
        if (Driver.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", Driver.c_str(), 1);
    }

    // The mixer's output (16-bit stereo at 22050 Hz) while the sound plays once, from the mixer's
    // opening to its closing.
    std::vector<Sint16> Played(const std::string& name) {
        const std::filesystem::path output = Dir / (name + ".raw");
        // Closing and reopening makes the output file hold only this sound, from the mixer's
        // opening to its closing.
        Mix_CloseAudio();
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        EXPECT_EQ(Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 2048), 0) << Mix_GetError();
        {
            CAudio sound(&System, name.c_str(), 0);
            EXPECT_TRUE(sound.pChunk);
            sound.Play(false);
            // Waits at most 3000 * 10 ms, or 30 s, for the single play to end.
            for (int i = 0; i < 3000 && sound.IsPlaying(); i++) SDL_Delay(10);
            EXPECT_FALSE(sound.IsPlaying());
        }
        // The CAudio is destroyed in the block above, before the mixer closes.
        Mix_CloseAudio();
        const std::string bytes = Read(name + ".raw");
        // Truncates to whole 4-byte stereo frames, so a partly written last frame is dropped.
        return std::vector<Sint16>((const Sint16*)bytes.data(), (const Sint16*)(bytes.data() + bytes.size() / 4 * 4));
    }

    SSystem System;
    std::string Driver;
};

struct STone {
    double Seconds = 0, Hertz = 0;
};

// The left channel's span that is not silent, and its frequency from its sign changes (each
// counted once the samples leave the noise around 0).
STone Measure(const std::vector<Sint16>& stereo) {
    // Frame indices whose left sample exceeds 256 in magnitude; the span from the first to the
    // last of them is the tone's length.
    std::vector<int> loud;
    for (size_t i = 0; i < stereo.size(); i += 2)
        if (abs(stereo[i]) > 256) loud.push_back((int)(i / 2));
    STone tone;
    // Pure silence measures as 0 s and 0 Hz.
    if (loud.empty()) return tone;
    int sign = 0, changes = 0;
    for (int frame = loud.front(); frame <= loud.back(); frame++) {
        const int sample = stereo[2 * (size_t)frame];
        // Hysteresis: samples within ±64 keep the previous sign, so noise near zero adds no
        // changes, and the first sign found is not itself counted.
        const int now = sample > 64 ? 1 : sample < -64 ? -1 : sign;
        changes += sign != 0 && now != sign;
        sign = now;
    }
    tone.Seconds = (loud.back() - loud.front() + 1) / 22050.0;
    // Two sign changes per cycle. For example, 1760 changes over 2 s give 440 Hz.
    tone.Hertz = changes / 2.0 / tone.Seconds;
    return tone;
}

// 2 s of 440 Hz at each rate, as WAV and as Ogg: played at the mixer's 22050 Hz, each keeps its
// length and pitch.
TEST_F(PlayedSoundTest, EveryRatePlaysAtItsOwnLengthAndPitch) {
    for (long rate : {8000l, 11025l, 16000l, 22050l, 32000l, 44100l, 48000l}) {
        for (const char* extension : {".wav", ".ogg"}) {
            const std::string name = "tone_" + std::to_string(rate) + extension;
            SCOPED_TRACE(name);
            // Rates of 44100 Hz and above are written as stereo, lower rates as mono.
            ASSERT_TRUE(MakeTone(Dir / "resources" / "es" / name, rate, rate >= 44100 ? 2 : 1, 2, 440));
            const STone tone = Measure(Played(name));
            // Tolerances are 0.02 s in length and 1 % in pitch.
            EXPECT_NEAR(tone.Seconds, 2, 0.02);
            EXPECT_NEAR(tone.Hertz, 440, 4.4);
        }
    }
}

}  // namespace
