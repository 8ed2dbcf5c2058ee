/*
 * Checks the mixer through the 16-bit samples it writes, with no audio device involved. Most tests
 * play a ramp clip whose sample values encode their own index, so the output can be turned back
 * into clip positions and compared with where the voice should be; a sine tone serves where
 * frequency or channel layout matters. Voices advance only through calls to Mix, so the number of
 * frames asked for acts as the clock. Because a voice keeps its place between those calls, the
 * order and sizes of the Mix calls within a test are part of what it checks.
 */
#include "engine/audio/voice_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Used for both the mixer and the clips, so at pitch 1 a voice moves exactly one clip sample per
// output frame.
constexpr int kRate = 22050;
// Ramps have to fit in 16 bits: the last of the default 1000 samples is 999 × 30 = 29970, and
// beyond 1093 samples the values would pass 32767.
constexpr int kRampStep = 30;  // a ramp clip's sample i is i × kRampStep

// A clip whose sample i is i × kRampStep, at the output's rate: read back through linear
// interpolation, every output sample says exactly where in the clip the voice was.
AudioClip Ramp(int samples = 1000) {
    AudioClip clip{"ramp", kRate, {}};
    for (int i = 0; i < samples; ++i)
        clip.samples.push_back(static_cast<std::int16_t>(i * kRampStep));
    return clip;
}

// A loop of 441 Hz, a whole number of periods long so that it joins without a seam.
AudioClip Tone() {
    AudioClip clip{"tone", kRate, {}};
    // One second of samples. A period is 22050 / 441 = 50 samples, so the clip holds exactly 441
    // periods.
    for (int i = 0; i < kRate; ++i) {
        const double t = static_cast<double>(i) / kRate;
        clip.samples.push_back(static_cast<std::int16_t>(
            std::lround(16000.0 * std::sin(6.283185307179586 * 441.0 * t))));
    }
    return clip;
}

class VoiceMixerTest : public ::testing::Test {
protected:
    // `frames` mono frames.
    std::vector<std::int16_t> Mix(int frames) {
        // The filler is neither silence nor a multiple of the ramp's step, so a frame that Mix
        // failed to write would show up in the checks.
        std::vector<std::int16_t> out(static_cast<std::size_t>(frames), 12345);
        mixer.Mix(out.data(), frames, 1);
        return out;
    }
    // Where in a ramp clip each output frame read, at full gain.
    static std::vector<double> Positions(const std::vector<std::int16_t>& out) {
        std::vector<double> positions;
        for (std::int16_t s : out)
            positions.push_back(static_cast<double>(s) * 32768.0 / 32767.0 / kRampStep);
        return positions;
    }

    VoiceMixer mixer{kRate};
};

int ZeroCrossings(const std::vector<std::int16_t>& out) {
    int crossings = 0;
    for (std::size_t i = 1; i < out.size(); ++i) {
        // Zero counts as positive, so a sample that lands exactly on zero does not add a second
        // crossing.
        if ((out[i - 1] < 0) != (out[i] < 0)) ++crossings;
    }
    return crossings;
}

TEST_F(VoiceMixerTest, PitchScalesTheFrequencyOfATone) {
    const AudioClip tone = Tone();
    for (float pitch : {0.25f, 0.5f, 1.0f, 1.5f, 2.0f, 4.0f}) {
        SCOPED_TRACE(pitch);
        const VoiceId voice = mixer.Play(tone, {.pitch = pitch, .loop = true});
        ASSERT_NE(voice, kNoVoice);
        // Mixing exactly one second makes the number of periods equal to the frequency in hertz.
        const std::vector<std::int16_t> second = Mix(kRate);
        // Two zero crossings a period.
        EXPECT_NEAR(ZeroCrossings(second) / 2.0, 441.0 * pitch, 1.0);
        // The loop would never end by itself, and leaving it on would blend it into the next
        // pitch's output.
        mixer.Stop(voice);
    }
}

TEST_F(VoiceMixerTest, APitchOutsideTheRangeIsClampedAndNotANumberPlaysAtOne) {
    struct Case {
        float asked;
        double step;  // clip samples per output frame
    };
    const AudioClip ramp = Ramp();
    for (const Case& c : std::vector<Case>{{10.0f, 4.0},
                                           {0.1f, 0.25},
                                           {-3.0f, 0.25},
                                           {std::numeric_limits<float>::quiet_NaN(), 1.0},
                                           {3.0f, 3.0}}) {
        SCOPED_TRACE(c.asked);
        const VoiceId voice = mixer.Play(ramp, {.pitch = c.asked});
        const std::vector<double> at = Positions(Mix(8));
        EXPECT_NEAR(at[0], 0.0, 0.05);
        // Frame 0 reads sample 0, so frame 7 has moved seven steps: an asked pitch of 10 is held
        // at 4 and reads at 28.
        EXPECT_NEAR(at[7], 7 * c.step, 0.05);
        mixer.Stop(voice);
    }
}

TEST_F(VoiceMixerTest, APitchChangeGoesOnFromWhereThePlayingVoiceIs) {
    const VoiceId voice = mixer.Play(Ramp(), {});
    const std::vector<double> before = Positions(Mix(100));
    EXPECT_NEAR(before[99], 99.0, 0.05);
    // The 100 frames so far read samples 0 to 99, leaving the voice at 100. The new step applies
    // from there, giving 100, 102, 104 and so on.
    mixer.SetPitch(voice, 2.0f);
    const std::vector<double> after = Positions(Mix(10));
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_NEAR(after[i], 100.0 + 2.0 * static_cast<double>(i), 0.05) << i;
}

TEST_F(VoiceMixerTest, PausedVoicesAreSilentAndGoOnFromTheirPlaceWhenResumed) {
    const VoiceId voice = mixer.Play(Ramp(), {});
    Mix(100);
    mixer.SetPaused(true);
    for (std::int16_t s : Mix(500))
        ASSERT_EQ(s, 0);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    mixer.SetPaused(false);
    const std::vector<double> resumed = Positions(Mix(5));
    for (std::size_t i = 0; i < resumed.size(); ++i)
        EXPECT_NEAR(resumed[i], 100.0 + static_cast<double>(i), 0.05) << i;
    // 100 before the pause, 500 during it and 5 after.
    EXPECT_EQ(mixer.FramesMixed(), 605u) << "silent frames count too";
}

TEST_F(VoiceMixerTest, APlayDuringAPauseWaitsAtItsFirstSample) {
    mixer.SetPaused(true);
    const VoiceId voice = mixer.Play(Ramp(200), {});
    ASSERT_NE(voice, kNoVoice);
    Mix(1000);  // longer than the clip
    EXPECT_TRUE(mixer.IsPlaying(voice));
    mixer.SetPaused(false);
    const std::vector<double> first = Positions(Mix(3));
    EXPECT_NEAR(first[0], 0.0, 0.05);
    EXPECT_NEAR(first[2], 2.0, 0.05);
}

TEST_F(VoiceMixerTest, AOneShotEndsWithItsClipSoonerAtAHigherPitch) {
    const VoiceId slow = mixer.Play(Ramp(1000), {});
    const VoiceId fast = mixer.Play(Ramp(1000), {.pitch = 2.0f});
    // At two samples a frame the fast voice is at 998 after 499 frames, just inside the
    // 1000-sample clip. Two more frames take it to 1002 and end it, with the slow voice only at
    // 501.
    Mix(499);
    EXPECT_TRUE(mixer.IsPlaying(fast));
    Mix(2);
    EXPECT_FALSE(mixer.IsPlaying(fast));
    EXPECT_TRUE(mixer.IsPlaying(slow));
    Mix(500);
    EXPECT_FALSE(mixer.IsPlaying(slow));
    EXPECT_EQ(mixer.FinishedCount(), 2u);
    for (std::int16_t s : Mix(10))
        EXPECT_EQ(s, 0) << "nothing left to play";
}

TEST_F(VoiceMixerTest, ALoopWrapsAroundItsEnd) {
    mixer.Play(Ramp(100), {.pitch = 3.0f, .loop = true});
    const std::vector<double> at = Positions(Mix(40));
    // Frame 33 reads at 99 (the last sample), frame 34 at 102 - 100 = 2.
    EXPECT_NEAR(at[33], 99.0, 0.05);
    EXPECT_NEAR(at[34], 2.0, 0.05);
}

TEST_F(VoiceMixerTest, AVoiceIsHeardAtItsVolumeTimesItsGroupsGain) {
    struct Case {
        float volume;
        float musicGain;
        float heard;
    };
    const AudioClip ramp = Ramp();
    for (const Case& c : std::vector<Case>{
             {1.0f, 1.0f, 1.0f}, {0.5f, 1.0f, 0.5f}, {0.5f, 0.5f, 0.25f}, {1.0f, 0.0f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << c.volume << " x " << c.musicGain);
        mixer.SetGroupGain(AudioGroup::Music, c.musicGain);
        const VoiceId music = mixer.Play(ramp, {.volume = c.volume, .group = AudioGroup::Music});
        const std::vector<double> at = Positions(Mix(11));
        // Full level holds this early in the voice's life: at volume 0.5 and gain 0.5, position 10
        // already reads as 2.5. A slow fade-in on Play would break this.
        EXPECT_NEAR(at[10], 10.0 * c.heard, 0.05);
        mixer.Stop(music);
    }
    // Another group's gain leaves the voice alone.
    mixer.SetGroupGain(AudioGroup::Music, 1.0f);
    mixer.SetGroupGain(AudioGroup::Effects, 0.0f);
    mixer.Play(ramp, {.group = AudioGroup::Music});
    EXPECT_NEAR(Positions(Mix(11))[10], 10.0, 0.05);
}

TEST_F(VoiceMixerTest, AGainChangeReachesAPlayingVoiceWithinOneBlockWithoutAJump) {
    const VoiceId voice = mixer.Play(Ramp(), {.group = AudioGroup::Interface});
    // Brings the ramp to a value of about 3000, so an abrupt mute would show as a drop far above
    // the 60 allowed below.
    Mix(100);
    mixer.SetGroupGain(AudioGroup::Interface, 0.0f);
    const std::vector<std::int16_t> fading = Mix(static_cast<int>(VoiceMixer::kBlock));
    // Down by steps of a fraction of the gain, not at once.
    for (std::size_t i = 1; i < fading.size(); ++i)
        EXPECT_LE(std::abs(fading[i] - fading[i - 1]), 2 * kRampStep) << i;
    EXPECT_EQ(fading.back(), 0);
    for (std::int16_t s : Mix(100))
        ASSERT_EQ(s, 0) << "a muted group is silent";
    EXPECT_TRUE(mixer.IsPlaying(voice)) << "and its voices go on";

    mixer.SetGroupGain(AudioGroup::Interface, 1.0f);
    mixer.SetVolume(voice, 0.5f);
    // Lets the change settle for a block, so the two frames measured next share one steady gain.
    // The blocks mixed in this test must also leave the voice inside its 1000-sample clip.
    Mix(static_cast<int>(VoiceMixer::kBlock));
    const std::vector<double> at = Positions(Mix(2));
    // Compares neighbouring frames because the absolute position depends on kBlock.
    EXPECT_NEAR(at[1] - at[0], 0.5, 0.05) << "at half volume a step of the ramp is half as tall";
}

TEST_F(VoiceMixerTest, EveryChannelOfAFrameCarriesTheSameSample) {
    mixer.Play(Tone(), {.loop = true});
    std::vector<std::int16_t> out(3 * 64);
    mixer.Mix(out.data(), 64, 3);
    for (std::size_t f = 0; f < 64; ++f) {
        EXPECT_EQ(out[3 * f], out[3 * f + 1]);
        EXPECT_EQ(out[3 * f], out[3 * f + 2]);
    }
    // Silence would pass the equality checks too, so some sample has to be non-zero.
    EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](std::int16_t s) { return s != 0; }));
}

TEST_F(VoiceMixerTest, WhenEveryVoiceIsBusyPlayRefusesAndOldIdsControlNothing) {
    const AudioClip ramp = Ramp();
    std::vector<VoiceId> voices;
    // Loops never finish, so each voice stays taken until it is stopped.
    for (int i = 0; i < VoiceMixer::kVoices; ++i) {
        voices.push_back(mixer.Play(ramp, {.loop = true}));
        ASSERT_NE(voices.back(), kNoVoice) << i;
    }
    EXPECT_EQ(mixer.Play(ramp, {}), kNoVoice);
    mixer.Stop(voices[3]);
    const VoiceId reused = mixer.Play(ramp, {.loop = true});
    ASSERT_NE(reused, kNoVoice);
    // Stopping one voice leaves just one free, so this play must reuse it, yet under a new id.
    // Otherwise a caller holding the old id could stop a sound it never started.
    EXPECT_NE(reused, voices[3]);
    mixer.Stop(voices[3]);  // the old id on the same voice
    EXPECT_TRUE(mixer.IsPlaying(reused));
    EXPECT_FALSE(mixer.IsPlaying(voices[3]));
    mixer.StopAll();
    for (VoiceId v : voices)
        EXPECT_FALSE(mixer.IsPlaying(v));
    // StopAll has freed the voices, so this refusal comes from the clip having no samples, not
    // from a full mixer.
    EXPECT_EQ(mixer.Play(AudioClip{"empty", kRate, {}}, {}), kNoVoice);
}

}  // namespace
}  // namespace engine
