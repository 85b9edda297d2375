#include "Audio.h"
#include "AudioFixture.h"
#include "PakTestTools.h"
#include "SoundHeader.h"
#include "System.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>

namespace {

class AudioTest : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        if (HasFatalFailure()) return;
        Write("resources/es/long.wav", WaveFile(5));
        Write("resources/es/other.wav", WaveFile(5));
        Write("resources/es/short.wav", WaveFile(0.05));
        Write("resources/es/broken.wav", "RIFF....not a wave");
        memset(&System, 0, sizeof System);
        System.MasterVolume = 100;
    }

    static bool WaitUntilSilent(int channel) {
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
    const Case cases[] = {{100, 50, 50}, {70, 50, 35}, {70, 33, 23}, {100, 0, 0}, {100, INT_MAX, INT_MAX}};
    for (const Case& c : cases) {
        System.MasterVolume = c.master;
        sound.SetVolumenRelativo(c.percent);
        EXPECT_EQ(sound.GetVolume(), c.volume) << c.master << " " << c.percent;
        EXPECT_EQ(sound.VolumenRelativo, c.percent);
    }
    sound.SetVolume(40);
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
    a.Play(false);
    EXPECT_EQ(a.Canal, channel);
    EXPECT_FALSE(a.IndLoop);
    b.Play(false);
    EXPECT_GE(b.Canal, 0);
    EXPECT_NE(b.Canal, channel);
    EXPECT_TRUE(a.Stop());
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_EQ(a.Canal, -1);
    EXPECT_TRUE(b.IsPlaying());
}

TEST_F(AudioTest, ASoundWhoseChannelWasTakenLeavesTheNewSoundAlone) {
    Mix_AllocateChannels(1);
    CAudio a(&System, "long.wav", 0), b(&System, "other.wav", 0);
    a.Play(false);
    ASSERT_EQ(a.Canal, 0);
    Mix_HaltChannel(0);
    b.Play(false);
    ASSERT_EQ(b.Canal, 0);
    EXPECT_FALSE(a.EnSuCanal());
    EXPECT_FALSE(a.IsPlaying());
    a.Stop();
    EXPECT_TRUE(b.IsPlaying());
    // No free channel: the sound is simply not heard.
    a.Play(false);
    EXPECT_EQ(a.Canal, -1);
    EXPECT_FALSE(a.IsPlaying());
}

TEST_F(AudioTest, PlayAfterTheEndStartsAgain) {
    CAudio sound(&System, "short.wav", 0);
    sound.Play(false);
    int channel = sound.Canal;
    ASSERT_GE(channel, 0);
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
    sound.Init("LONG.WAV", 0);
    EXPECT_EQ(sound.pChunk, chunk);
    EXPECT_TRUE(sound.IsPlaying());
    sound.Init("other.wav", 0);
    EXPECT_TRUE(sound.pChunk);
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_STREQ(sound.FileName, "other.wav");

    for (const char* name : {"", "missing.wav", "broken.wav", "../../game/resources/es/long.wav"}) {
        CAudio silent(&System, name, 0);
        EXPECT_FALSE(silent.pChunk) << name;
        silent.Play(false);
        EXPECT_FALSE(silent.IsPlaying()) << name;
        EXPECT_EQ(silent.Canal, -1) << name;
    }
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
    ASSERT_TRUE(Mgr.RegistrarArchivoPak("sounds"));
    CAudio sound(&System, "packed.wav", 0);
    ASSERT_TRUE(sound.pChunk);
    EXPECT_EQ(sound.pChunk->alen, 22050u / 2 * 4);
}

// Ogg files that the mixer plays though a reading of every "OggS" as a page would refuse them,
// decoded to the length the check computes; and a chain that the file reader opens past its
// first stream, whose buffer would be played partly unwritten.
TEST_F(AudioTest, ChainedOggAndACapturePatternInAPacketLoadAndPlay) {
    const std::filesystem::path media = std::filesystem::path(ENGINE_SOURCE_DIR) / "tests" / "fixtures" / "media";
    struct OggCase {
        const char* File;
        Uint32 Frames;  // mono at 22050 Hz, played as stereo; 0 when refused
    };
    const OggCase cases[] = {
        {"encadenado.ogg", 17640 + 4410}, {"oggs_en_comentario.ogg", 4410}, {"encadenado_breve.ogg", 0}};
    for (const OggCase& c : cases) {
        SCOPED_TRACE(c.File);
        std::filesystem::copy_file(media / c.File, Dir / "resources" / "es" / c.File);
        const std::string bytes = Read("resources/es/" + std::string(c.File));
        const SoundHeader::SFormato format =
            SoundHeader::Leer((const unsigned char*)bytes.data(), bytes.size());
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
    const Sint16* left = (const Sint16*)chained.pChunk->abuf;
    int changes = 0;
    for (Uint32 frame = 17640 + 1; frame < 17640 + 4410; frame++)
        changes += (left[2 * frame] < 0) != (left[2 * (frame - 1)] < 0);
    EXPECT_GT(changes, 240);
    EXPECT_LT(changes, 290);
}

TEST_F(AudioTest, GroupPausesResumesAndForgetsDeletedSounds) {
    CMgrAudio group;
    CAudio* a = new CAudio(&System, "long.wav", 0);
    CAudio b(&System, "other.wav", 0);
    a->Init(&group);
    a->Init(&group);
    b.Init(&group);
    ASSERT_EQ(group.LstAudios.Count, 2);
    a->Play(false);
    group.Pause(true);
    EXPECT_TRUE(a->IndPausa);
    EXPECT_TRUE(b.IndPausa);
    Mix_Pause(a->Canal);
    group.Pause(false);
    EXPECT_FALSE(a->IndPausa);
    EXPECT_FALSE(Mix_Paused(a->Canal));
    delete a;
    ASSERT_EQ(group.LstAudios.Count, 1);
    EXPECT_EQ(&group.LstAudios[0], &b);

    // A sound that outlives its group leaves nothing dangling.
    CAudio* c = new CAudio(&System, "short.wav", 0);
    {
        CMgrAudio shortLived;
        c->Init(&shortLived);
    }
    EXPECT_EQ(c->pMgrAudio, nullptr);
    delete c;
}

}  // namespace
