#include "engine/audio/mixer_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/audio/audio_listener.h"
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
    const VoiceId click = audio->Play(Clip("click"), {});
    ASSERT_NE(click, kNoVoice);
    EXPECT_TRUE(audio->IsPlaying(click));
    ASSERT_TRUE(WaitUntil([&] { return !audio->IsPlaying(click); }));
    EXPECT_EQ(audio->FinishedCount(), 1u);
}

TEST_F(MixerAudioTest, ALoopOutlastsAOneShotOfTheSameClipUntilStopped) {
    const VoiceId shot = audio->Play(Clip("click"), {});
    const VoiceId loop = audio->Play(Clip("click"), {.loop = true});
    ASSERT_NE(shot, kNoVoice);
    ASSERT_NE(loop, kNoVoice);
    ASSERT_TRUE(WaitUntil([&] { return !audio->IsPlaying(shot); }));
    EXPECT_TRUE(audio->IsPlaying(loop));
    audio->Stop(loop);
    EXPECT_FALSE(audio->IsPlaying(loop));
    EXPECT_EQ(audio->FinishedCount(), 2u);
}

TEST_F(MixerAudioTest, AnOldVoiceIdNeverControlsTheSoundThatReusedItsVoice) {
    const VoiceId first = audio->Play(Clip("click"), {});
    audio->Stop(first);
    const VoiceId second = audio->Play(Clip("music"), {.loop = true});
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
        voices.push_back(audio->Play(Clip(name), {.volume = 0.5f, .loop = true}));
        EXPECT_NE(voices.back(), kNoVoice) << name;
        EXPECT_TRUE(audio->IsPlaying(voices.back())) << name;
    }
    audio->StopAll();
    for (VoiceId voice : voices)
        EXPECT_FALSE(audio->IsPlaying(voice));
}

TEST_F(MixerAudioTest, WhenEveryVoiceIsBusyTheNextSoundIsDroppedWithAWarning) {
    for (int i = 0; i < MixerAudio::kVoices; ++i)
        ASSERT_NE(audio->Play(Clip("engine"), {.volume = 0.1f, .loop = true}), kNoVoice) << i;
    EXPECT_EQ(audio->Play(Clip("coin"), {}), kNoVoice);
    EXPECT_TRUE(Log::Contains("voices are busy"));
    audio->StopAll();
    EXPECT_NE(audio->Play(Clip("coin"), {}), kNoVoice);
}

TEST_F(MixerAudioTest, APausedDeviceHoldsAOneShotUntilItIsResumed) {
    const AudioClip& click = Clip("click");
    const auto clipFrames = static_cast<std::uint64_t>(click.Duration() * audio->OutputRate());
    audio->SetPaused(true);
    const VoiceId voice = audio->Play(click, {});
    const std::uint64_t paused = audio->FramesMixed();
    ASSERT_TRUE(WaitUntil([&] { return audio->FramesMixed() > paused + 3 * clipFrames; }));
    EXPECT_TRUE(audio->IsPlaying(voice)) << "three times its length went by, paused";
    audio->SetPaused(false);
    ASSERT_TRUE(WaitUntil([&] { return !audio->IsPlaying(voice); }));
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
    const VoiceId click = audio->Play(Clip("click"), {});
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

// ----- Recordings through SDL's disk driver -------------------------------------------------
// The disk driver writes the device's output to a file, sample for sample, at the pace of a real
// sound card: what the speakers would have played.

// A call made on the main thread takes effect at the start of the next buffer the audio thread
// mixes: at a frame of the output between `from` (frames mixed before the call) and `to` (after).
struct Moment {
    std::int64_t from = 0;
    std::int64_t to = 0;
};

// A loop of 441 Hz at 22050 Hz: a whole number of periods, so it joins without a seam.
AudioClip Tone() {
    AudioClip clip{"test tone 441 Hz", 22050, {}};
    for (int i = 0; i < 22050; ++i) {
        const double phase = 6.283185307179586 * 441.0 * i / 22050.0;
        clip.samples.push_back(static_cast<std::int16_t>(std::lround(12000.0 * std::sin(phase))));
    }
    return clip;
}

class MixerRecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            GTEST_SKIP() << "SDL cannot start its disk audio driver here: " << SDL_GetError();
        }
        audio = MixerAudio::Open();
        if (!audio || audio->Driver() != "disk") {
            GTEST_SKIP() << "SDL cannot open its disk audio driver here ("
                         << (audio ? "SDL_mixer fell back to " + std::string(audio->Driver())
                                   : std::string("nothing opened"))
                         << ")";
        }
        rate = audio->OutputRate();
        channels = audio->OutputChannels();
        ears = std::make_unique<AudioListener>(*audio);
    }

    void TearDown() override {
        ears.reset();
        audio.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ::unsetenv("SDL_DISKAUDIOFILE");
        ::unsetenv("SDL_AUDIODRIVER");
    }

    std::int64_t Frames(double seconds) const { return std::llround(seconds * rate); }

    template <class Call>
    Moment At(Call call) {
        Moment m;
        m.from = static_cast<std::int64_t>(audio->FramesMixed());
        call();
        m.to = static_cast<std::int64_t>(audio->FramesMixed());
        return m;
    }

    // Lets the device write until `frames` frames have been mixed since it opened. The limit
    // only keeps a stuck audio thread from hanging the suite.
    void RecordUntil(std::int64_t frames) {
        for (int i = 0; i < 10000 && static_cast<std::int64_t>(audio->FramesMixed()) < frames; ++i)
            SDL_Delay(2);
        ASSERT_GE(static_cast<std::int64_t>(audio->FramesMixed()), frames) << "the device stalled";
    }

    // Closes the device and reads what it wrote: the first channel of every frame.
    std::vector<std::int16_t> Recording() {
        ears.reset();
        audio.reset();
        std::ifstream in(file, std::ios::binary);
        std::vector<std::int16_t> frames;
        std::vector<std::int16_t> frame(static_cast<std::size_t>(channels));
        const auto bytes = static_cast<std::streamsize>(frame.size() * sizeof(std::int16_t));
        while (in.read(reinterpret_cast<char*>(frame.data()), bytes))
            frames.push_back(frame[0]);
        return frames;
    }

    // The frame of the recording where the tone began: its first sample is a sine's zero, so one
    // before the first that is not silent.
    static std::int64_t ToneStart(const std::vector<std::int16_t>& samples) {
        const auto it =
            std::find_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; });
        return std::max<std::int64_t>(0, (it - samples.begin()) - 1);
    }

    // The frequency of a tone over frames [from, from + count) of a recording, from its zero
    // crossings (two a period).
    double Frequency(const std::vector<std::int16_t>& samples, std::int64_t from,
                     std::int64_t count) const {
        EXPECT_LE(from + count, static_cast<std::int64_t>(samples.size())) << "recorded too little";
        int crossings = 0;
        for (std::int64_t i = from + 1; i < from + count && i < std::ssize(samples); ++i) {
            if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
        }
        return crossings / 2.0 * rate / static_cast<double>(count);
    }

    static bool AllSilent(const std::vector<std::int16_t>& samples, std::int64_t from,
                          std::int64_t to) {
        EXPECT_LT(from, to) << "an empty span says nothing";
        EXPECT_LE(to, std::ssize(samples)) << "recorded too little";
        to = std::min(to, std::ssize(samples));
        for (std::int64_t i = from; i < to; ++i) {
            if (samples[i] != 0) return false;
        }
        return true;
    }

    test::TempDir dir;
    std::string file = (dir.Path() / "output.raw").string();
    std::unique_ptr<MixerAudio> audio;
    std::unique_ptr<AudioListener> ears;
    int rate = 0;
    int channels = 0;
    const AudioClip tone = Tone();
};

TEST_F(MixerRecordingTest, PitchTwoDoublesTheFrequencyOfAToneWhilePlaying) {
    VoiceId voice = kNoVoice;
    const Moment play = At([&] { voice = audio->Play(tone, {.loop = true}); });
    ASSERT_NE(voice, kNoVoice);
    RecordUntil(play.to + Frames(0.5));
    const Moment change = At([&] { audio->SetPitch(voice, 2.0f); });
    RecordUntil(change.to + Frames(0.5));
    const std::vector<std::int16_t> out = Recording();

    // Where in the file things happened, counted from the tone's start.
    const std::int64_t start = ToneStart(out);
    const std::int64_t window = Frames(0.4);
    const double before = Frequency(out, start + 16, window);
    const double after = Frequency(out, start + change.to - play.from + 16, window);
    EXPECT_LE(start + 16 + window, start + change.from - play.to) << "the first window ends first";
    EXPECT_NEAR(before, 441.0, 441.0 * 0.015);
    EXPECT_NEAR(after / before, 2.0, 0.03);
}

TEST_F(MixerRecordingTest, AMutedGroupWritesSilenceAndItsVoiceComesBackWhenUnmuted) {
    const Moment play = At([&] { audio->Play(tone, {.group = AudioGroup::Music, .loop = true}); });
    RecordUntil(play.to + Frames(0.2));
    const Moment mute = At([&] { ears->SetMuted(AudioGroup::Music, true); });
    RecordUntil(mute.to + Frames(0.3));
    const Moment unmute = At([&] { ears->SetMuted(AudioGroup::Music, false); });
    RecordUntil(unmute.to + Frames(0.2));
    const std::vector<std::int16_t> out = Recording();

    const std::int64_t start = ToneStart(out);
    // The mute fades out over one block of the mixer, then nothing.
    const std::int64_t silentFrom =
        start + mute.to - play.from + static_cast<std::int64_t>(VoiceMixer::kBlock);
    const std::int64_t silentTo = start + unmute.from - play.to;
    EXPECT_GE(silentTo - silentFrom, Frames(0.25));
    EXPECT_TRUE(AllSilent(out, silentFrom, silentTo));
    EXPECT_NEAR(Frequency(out, start + unmute.to - play.from + 512, Frames(0.1)), 441.0,
                441.0 * 0.05)
        << "the tone is back";
}

TEST_F(MixerRecordingTest, APausedDeviceWritesSilenceEvenForASoundAskedForDuringThePause) {
    const Moment play = At([&] { audio->Play(tone, {.loop = true}); });
    RecordUntil(play.to + Frames(0.2));
    AudioListener::PauseId hold = 0;
    const Moment pause = At([&] { hold = ears->Pause("test ad"); });
    audio->Play(tone, {.pitch = 2.0f, .group = AudioGroup::Interface});
    RecordUntil(pause.to + Frames(0.3));
    const Moment resume = At([&] { ears->Resume(hold); });
    RecordUntil(resume.to + Frames(0.2));
    const std::vector<std::int16_t> out = Recording();

    const std::int64_t start = ToneStart(out);
    const std::int64_t silentFrom = start + pause.to - play.from;
    const std::int64_t silentTo = start + resume.from - play.to;
    EXPECT_GE(silentTo - silentFrom, Frames(0.25));
    EXPECT_TRUE(AllSilent(out, silentFrom, silentTo));
    EXPECT_FALSE(
        AllSilent(out, start + resume.to - play.from, start + resume.to - play.from + Frames(0.1)))
        << "sound again once resumed";
}

TEST(MixerAudioFoldTest, AlsasComplaintsAreCountedAndTheRestKept) {
    std::string others;
    const int complaints = FoldAlsaComplaints(
        "ALSA lib confmisc.c:855:(parse_card) cannot find card '0'\n"
        "something else\n"
        "ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM default\n"
        "no newline at the end",
        others);
    EXPECT_EQ(complaints, 2);
    EXPECT_EQ(others, "something else\nno newline at the end");
    std::string none;
    EXPECT_EQ(FoldAlsaComplaints("", none), 0);
    EXPECT_EQ(none, "");
}

}  // namespace
}  // namespace engine
