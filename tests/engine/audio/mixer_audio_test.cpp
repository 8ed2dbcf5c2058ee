#include "engine/audio/mixer_audio.h"

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/audio/builtin_clips.h"
#include "engine/core/log.h"
#include "engine/runtime/services_all.h"

namespace engine {
namespace {

// Every test here plays on SDL's dummy driver, which any machine has (no sound card needed): it
// makes no sound but plays in real time and reports ends as a real device does.
class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        Log::ClearMemory();
        UseDriver("dummy");
        if (SDL_Init(SDL_INIT_AUDIO) != 0) GTEST_SKIP() << "no dummy audio: " << SDL_GetError();
        audio = MixerAudio::Open();
        if (!audio) GTEST_SKIP() << "SDL_mixer does not open on the dummy driver here";
    }

    void TearDown() override {
        audio.reset();
        SDL_Quit();
        ::unsetenv("SDL_AUDIODRIVER");
    }

    static void UseDriver(const char* driver) { ::setenv("SDL_AUDIODRIVER", driver, 1); }

    // Waits for real time to pass until `done` holds. Sounds here last well under a second; the
    // limit only keeps a broken device from hanging the suite.
    template <class Done>
    static bool WaitUntil(Done done) {
        for (int i = 0; i < 2000 && !done(); ++i)
            SDL_Delay(5);
        return done();
    }

    const AudioClip& Clip(std::string_view name) { return *FindClip(name); }

    std::unique_ptr<MixerAudio> audio;
};

TEST_F(MixerAudioTest, OpensOnTheDriverItWasGivenAndSaysSo) {
    EXPECT_EQ(audio->Driver(), "dummy");
    EXPECT_EQ(audio->Name(), "SDL_mixer (dummy)");
    EXPECT_TRUE(Log::Contains("SDL_mixer on the 'dummy' driver"));
}

TEST_F(MixerAudioTest, PlaysAClipAndReportsItFinished) {
    const VoiceId click = audio->Play(Clip("click"), 1.0f, false);
    ASSERT_NE(click, kNoVoice);
    EXPECT_TRUE(audio->IsPlaying(click));
    ASSERT_TRUE(WaitUntil([&] { return !audio->IsPlaying(click); }));
    EXPECT_EQ(audio->FinishedCount(), 1u);
}

TEST_F(MixerAudioTest, ALoopOutlastsAOneShotOfTheSameClipUntilStopped) {
    const VoiceId shot = audio->Play(Clip("click"), 1.0f, false);
    const VoiceId loop = audio->Play(Clip("click"), 1.0f, true);
    ASSERT_NE(shot, kNoVoice);
    ASSERT_NE(loop, kNoVoice);
    ASSERT_TRUE(WaitUntil([&] { return !audio->IsPlaying(shot); }));
    EXPECT_TRUE(audio->IsPlaying(loop));
    audio->Stop(loop);
    EXPECT_FALSE(audio->IsPlaying(loop));
    EXPECT_EQ(audio->FinishedCount(), 2u);
}

TEST_F(MixerAudioTest, AnOldVoiceIdNeverControlsTheSoundThatReusedItsChannel) {
    const VoiceId first = audio->Play(Clip("click"), 1.0f, false);
    audio->Stop(first);
    const VoiceId second = audio->Play(Clip("music"), 1.0f, true);
    ASSERT_NE(second, kNoVoice);
    EXPECT_NE(first, second);
    EXPECT_FALSE(audio->IsPlaying(first));
    audio->Stop(first);
    audio->SetVolume(first, 0.0f);
    EXPECT_TRUE(audio->IsPlaying(second));
}

TEST_F(MixerAudioTest, EveryBuiltInClipConvertsAndPlaysThenStopAllEndsThem) {
    std::vector<VoiceId> voices;
    for (std::string_view name : BuiltInClipNames()) {
        voices.push_back(audio->Play(Clip(name), 0.5f, true));
        EXPECT_NE(voices.back(), kNoVoice) << name;
        EXPECT_TRUE(audio->IsPlaying(voices.back())) << name;
    }
    audio->StopAll();
    for (VoiceId voice : voices)
        EXPECT_FALSE(audio->IsPlaying(voice));
}

TEST_F(MixerAudioTest, WhenEveryChannelIsBusyTheNextSoundIsDroppedWithAWarning) {
    for (int i = 0; i < MixerAudio::kChannels; ++i)
        ASSERT_NE(audio->Play(Clip("engine"), 0.1f, true), kNoVoice) << i;
    EXPECT_EQ(audio->Play(Clip("coin"), 1.0f, false), kNoVoice);
    EXPECT_TRUE(Log::Contains("channels are busy"));
    audio->StopAll();
    EXPECT_NE(audio->Play(Clip("coin"), 1.0f, false), kNoVoice);
}

TEST_F(MixerAudioTest, OnlyOneMixerMayBeOpen) {
    EXPECT_EQ(MixerAudio::Open(), nullptr);
    EXPECT_TRUE(Log::Contains("already open"));
}

TEST_F(MixerAudioTest, ADriverThatFailsFallsBackToTheDummyDriverAndLogsIt) {
    audio.reset();
    SDL_Quit();
    // A driver no machine has stands for a sound card that is not there.
    UseDriver("no-such-driver");
    audio = MixerAudio::Open();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->Driver(), "dummy");
    EXPECT_TRUE(Log::Contains("falling back to SDL's dummy driver"));
    const VoiceId click = audio->Play(Clip("click"), 1.0f, false);
    EXPECT_TRUE(audio->IsPlaying(click));
}

TEST_F(MixerAudioTest, AnEngineWithAWindowPlaysThroughTheMixer) {
    audio.reset();  // the engine opens its own
    test::TempDir data;
    EngineSettings settings;
    settings.assetsDir = HS_TEST_ASSETS;
    settings.dataDir = data.Path();
    settings.headless = false;
    settings.consoleLog = false;
    Engine windowed(settings);
    EXPECT_EQ(windowed.AudioOut().Name(), "SDL_mixer (dummy)");
}

}  // namespace
}  // namespace engine
