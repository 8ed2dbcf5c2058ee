/*
 * Drives the audio backend through plays, changes, pauses and stops, then reads back its records
 * and which voices it still counts as playing. The tests move time themselves with Advance, in
 * fractions of a clip's duration, so the end of a one-shot is checked without waiting. Plays,
 * stops and real changes append records in call order, while refused or redundant calls append
 * none, which is why exact counts and positions matter here. Each test gets a fresh backend from
 * the fixture, but the log is static state shared between tests.
 */
#include "engine/audio/null_audio.h"

#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/builtin_clips.h"
#include "engine/core/log.h"

namespace engine {
namespace {

using Action = NullAudio::Action;

// Googletest builds a new fixture for each test, so voices and records never carry over from one
// test to the next.
class NullAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        // The log outlives the fixture. Without this, a message left by an earlier test could
        // satisfy the Log::Contains check for the refused clip.
        Log::ClearMemory();
    }
    // The lookup result is dereferenced unchecked, so the name has to be one that FindClip knows.
    const AudioClip& Clip(std::string_view name) { return *FindClip(name); }
    NullAudio audio;
};

TEST_F(NullAudioTest, RecordsEachPlayWithItsClipVolumeAndLoop) {
    const VoiceId music =
        audio.Play(Clip("music"), {.volume = 0.5f, .group = AudioGroup::Music, .loop = true});
    const VoiceId click = audio.Play(Clip("click"), {.pitch = 2.0f});
    ASSERT_NE(music, kNoVoice);
    ASSERT_NE(click, kNoVoice);
    EXPECT_NE(music, click);
    ASSERT_EQ(audio.Records().size(), 2u);
    const NullAudio::Record& first = audio.Records()[0];
    EXPECT_EQ(first.action, Action::Play);
    EXPECT_EQ(first.clip, "music");
    EXPECT_FLOAT_EQ(first.volume, 0.5f);
    EXPECT_TRUE(first.loop);
    EXPECT_EQ(first.voice, music);
    EXPECT_EQ(first.group, AudioGroup::Music);
    EXPECT_FLOAT_EQ(first.pitch, 1.0f);
    EXPECT_EQ(audio.Records()[1].clip, "click");
    EXPECT_FALSE(audio.Records()[1].loop);
    EXPECT_EQ(audio.Records()[1].group, AudioGroup::Effects) << "the default group";
    EXPECT_FLOAT_EQ(audio.Records()[1].pitch, 2.0f);
    EXPECT_TRUE(audio.IsPlaying(music));
    EXPECT_TRUE(audio.IsPlaying(click));
}

TEST_F(NullAudioTest, VolumesAndPitchesOutsideTheirRangesAreClamped) {
    struct Case {
        float asked;
        float volume;
        float pitch;
    };
    // NaN compares false with everything, so a plain range check would let it through. It has its
    // own outcome here: volume 0, pitch 1.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c : std::vector<Case>{{1.5f, 1.0f, 1.5f},
                                           {-0.25f, 0.0f, 0.25f},
                                           {0.3f, 0.3f, 0.3f},
                                           {9.0f, 1.0f, 4.0f},
                                           {nan, 0.0f, 1.0f}}) {
        SCOPED_TRACE(c.asked);
        // One number is asked for as both volume and pitch, because the two ranges differ: 9.0
        // ends as volume 1.0 but pitch 4.0, and -0.25 as volume 0.0 but pitch 0.25.
        const VoiceId voice = audio.Play(Clip("hit"), {.volume = c.asked, .pitch = c.asked});
        EXPECT_FLOAT_EQ(audio.Records().back().volume, c.volume);
        EXPECT_FLOAT_EQ(audio.Records().back().pitch, c.pitch);
        // Play has already stored the clamped values. Moving both to 0.5 first means the setters
        // below must do their own clamping to bring them back.
        audio.SetVolume(voice, 0.5f);
        audio.SetPitch(voice, 0.5f);
        audio.SetVolume(voice, c.asked);
        audio.SetPitch(voice, c.asked);
        EXPECT_FLOAT_EQ(audio.Find(voice)->volume, c.volume);
        EXPECT_FLOAT_EQ(audio.Find(voice)->pitch, c.pitch);
    }
}

TEST_F(NullAudioTest, StopRecordsOnlyWhatWasPlaying) {
    const VoiceId voice = audio.Play(Clip("engine"), {.volume = 0.8f, .loop = true});
    audio.Stop(voice);
    EXPECT_FALSE(audio.IsPlaying(voice));
    audio.Stop(voice);     // already stopped
    audio.Stop(kNoVoice);  // never was
    audio.SetVolume(voice, 0.1f);
    // Two records, the play and the first stop: the repeated stop, the stop of kNoVoice and the
    // volume change on an ended voice leave no trace.
    ASSERT_EQ(audio.Records().size(), 2u);
    EXPECT_EQ(audio.Records()[1].action, Action::Stop);
    EXPECT_EQ(audio.Records()[1].clip, "engine");
    // A stop record carries the volume the voice had, not the 0.1 asked for after it ended.
    EXPECT_FLOAT_EQ(audio.Records()[1].volume, 0.8f);
}

TEST_F(NullAudioTest, OneShotsEndWhenTheirClipHasAndLoopsPlayOn) {
    const AudioClip& click = Clip("click");
    const VoiceId shot = audio.Play(click, {});
    const VoiceId loop = audio.Play(click, {.loop = true});
    audio.Advance(click.Duration() * 0.5);
    EXPECT_TRUE(audio.IsPlaying(shot));
    // The steps add up to 1.1 durations, just past the end of the one-shot. Overshooting avoids
    // depending on rounding at exactly one duration.
    audio.Advance(click.Duration() * 0.6);
    EXPECT_FALSE(audio.IsPlaying(shot));
    EXPECT_TRUE(audio.IsPlaying(loop));
    audio.Advance(100.0);
    EXPECT_TRUE(audio.IsPlaying(loop));
    // Ending by itself is not a stop.
    EXPECT_EQ(audio.Records().size(), 2u);
}

TEST_F(NullAudioTest, StopAllStopsEveryVoice) {
    const VoiceId a = audio.Play(Clip("groan"), {});
    const VoiceId b = audio.Play(Clip("music"), {.loop = true});
    audio.StopAll();
    EXPECT_FALSE(audio.IsPlaying(a));
    EXPECT_FALSE(audio.IsPlaying(b));
    EXPECT_EQ(audio.PlayingCount(), 0u);
    // Two plays followed by one stop for each voice. StopAll is recorded voice by voice, not as a
    // single entry.
    ASSERT_EQ(audio.Records().size(), 4u);
    EXPECT_EQ(audio.Records()[2].action, Action::Stop);
    EXPECT_EQ(audio.Records()[3].action, Action::Stop);
}

TEST_F(NullAudioTest, AVoiceIsHeardAtItsVolumeTimesItsGroupsGainAndChangesAreRecorded) {
    const VoiceId music = audio.Play(Clip("music"), {.volume = 0.8f, .group = AudioGroup::Music});
    const VoiceId hit = audio.Play(Clip("hit"), {.volume = 0.5f});
    audio.SetGroupGain(AudioGroup::Music, 0.5f);
    // 0.8 × 0.5 = 0.4. The hit was played without a group, so it is in Effects and keeps its own
    // 0.5.
    EXPECT_FLOAT_EQ(audio.Heard(music), 0.4f);
    EXPECT_FLOAT_EQ(audio.Heard(hit), 0.5f) << "another group";
    EXPECT_FLOAT_EQ(audio.GroupGain(AudioGroup::Music), 0.5f);
    const NullAudio::Record& gain = audio.Records().back();
    EXPECT_EQ(gain.action, Action::GroupGain);
    EXPECT_EQ(gain.group, AudioGroup::Music);
    EXPECT_FLOAT_EQ(gain.volume, 0.5f);
    // A group's gain belongs to no single voice, so its record holds kNoVoice and carries the gain
    // in the volume field.
    EXPECT_EQ(gain.voice, kNoVoice);

    audio.SetGroup(hit, AudioGroup::Music);
    EXPECT_EQ(audio.Records().back().action, Action::Group);
    // The hit takes on the gain its new group already had: 0.5 × 0.5 = 0.25.
    EXPECT_FLOAT_EQ(audio.Heard(hit), 0.25f);
    audio.SetPitch(hit, 1.25f);
    EXPECT_EQ(audio.Records().back().action, Action::Pitch);
    EXPECT_FLOAT_EQ(audio.Records().back().pitch, 1.25f);
    // The three calls below repeat values the voice already holds, so the count must stay as it is
    // here.
    const std::size_t count = audio.Records().size();
    audio.SetPitch(hit, 1.25f);  // no change, no record
    audio.SetGroup(hit, AudioGroup::Music);
    audio.SetVolume(hit, 0.5f);
    EXPECT_EQ(audio.Records().size(), count);
    audio.Stop(hit);
    EXPECT_FLOAT_EQ(audio.Heard(hit), 0.0f) << "not playing";
}

TEST_F(NullAudioTest, APauseHoldsEveryVoiceAndTheirTimeAndPlaysDuringItWait) {
    const AudioClip& groan = Clip("groan");
    const VoiceId before = audio.Play(groan, {});
    audio.Advance(groan.Duration() * 0.5);
    audio.SetPaused(true);
    audio.SetPaused(true);  // already: no second record
    const VoiceId during = audio.Play(groan, {});
    audio.Advance(100.0);
    EXPECT_TRUE(audio.IsPaused());
    EXPECT_TRUE(audio.IsPlaying(before));
    EXPECT_TRUE(audio.IsPlaying(during)) << "asked for while paused: waits at its start";
    audio.SetPaused(false);
    // The first voice now stands at 0.5 + 0.6 = 1.1 durations and has ended, while the one played
    // during the pause is only at 0.6. The 100 seconds spent paused count for neither.
    audio.Advance(groan.Duration() * 0.6);
    EXPECT_FALSE(audio.IsPlaying(before)) << "went on from half-way";
    EXPECT_TRUE(audio.IsPlaying(during));
    audio.Advance(groan.Duration() * 0.5);
    EXPECT_FALSE(audio.IsPlaying(during));

    std::vector<Action> actions;
    for (const NullAudio::Record& r : audio.Records())
        actions.push_back(r.action);
    EXPECT_EQ(actions,
              (std::vector<Action>{Action::Play, Action::Pause, Action::Play, Action::Resume}));
}

TEST_F(NullAudioTest, AOneShotAtAHigherPitchEndsSooner) {
    const AudioClip& coin = Clip("coin");
    const VoiceId fast = audio.Play(coin, {.pitch = 2.0f});
    const VoiceId slow = audio.Play(coin, {.pitch = 0.5f});
    // At pitch 2 the clip lasts 0.5 durations, so 0.6 is past its end. At pitch 0.5 it lasts 2, so
    // the slow voice is still playing at 0.6 + 1.3 = 1.9 and gone at 2.1.
    audio.Advance(coin.Duration() * 0.6);
    EXPECT_FALSE(audio.IsPlaying(fast));
    audio.Advance(coin.Duration() * 1.3);
    EXPECT_TRUE(audio.IsPlaying(slow)) << "at half speed it lasts twice as long";
    audio.Advance(coin.Duration() * 0.2);
    EXPECT_FALSE(audio.IsPlaying(slow));
}

TEST_F(NullAudioTest, TheRecordKeepsTheLatestEntriesAndPlayCountCountsEveryPlay) {
    const VoiceId hum = audio.Play(Clip("engine"), {.loop = true});
    // An hour of an engine's pitch following the car, in small.
    for (std::size_t i = 0; i < 3 * NullAudio::kKeptRecords; ++i)
        audio.SetPitch(hum, i % 2 == 0 ? 1.5f : 1.0f);
    EXPECT_LE(audio.Records().size(), NullAudio::kKeptRecords);
    // The lower bound leaves room for discarding old records in bulk, but at least half the limit
    // must survive.
    EXPECT_GE(audio.Records().size(), NullAudio::kKeptRecords / 2);
    EXPECT_EQ(audio.Records().back().action, Action::Pitch);
    EXPECT_FLOAT_EQ(audio.Records().back().pitch, 1.0f);  // the latest change is kept

    audio.Play(Clip("coin"), {});
    audio.Play(Clip("coin"), {});
    EXPECT_EQ(audio.PlayCount("engine"), 1u) << "its play went from the record, not the count";
    EXPECT_EQ(audio.PlayCount("coin"), 2u);
    EXPECT_EQ(audio.PlayCount("groan"), 0u);
}

TEST_F(NullAudioTest, AClipWithNoSoundIsRefusedAndLogged) {
    // Name and sample rate are filled in; the empty sample list is the reason for the refusal.
    const AudioClip empty{"silence", kBuiltInSampleRate, {}};
    EXPECT_EQ(audio.Play(empty, {}), kNoVoice);
    EXPECT_TRUE(audio.Records().empty());
    EXPECT_TRUE(Log::Contains("cannot play 'silence'"));
}

}  // namespace
}  // namespace engine
