#include "engine/audio/null_audio.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/builtin_clips.h"
#include "engine/core/log.h"

namespace engine {
namespace {

using Action = NullAudio::Action;

class NullAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        Log::ClearMemory();
    }
    const AudioClip& Clip(std::string_view name) { return *FindClip(name); }
    NullAudio audio;
};

TEST_F(NullAudioTest, RecordsEachPlayWithItsClipVolumeAndLoop) {
    const VoiceId music = audio.Play(Clip("music"), 0.5f, true);
    const VoiceId click = audio.Play(Clip("click"), 1.0f, false);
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
    EXPECT_EQ(audio.Records()[1].clip, "click");
    EXPECT_FALSE(audio.Records()[1].loop);
    EXPECT_TRUE(audio.IsPlaying(music));
    EXPECT_TRUE(audio.IsPlaying(click));
}

TEST_F(NullAudioTest, VolumesOutsideZeroToOneAreClamped) {
    struct Case {
        float asked;
        float played;
    };
    for (const Case& c : std::vector<Case>{{1.5f, 1.0f}, {-0.25f, 0.0f}, {0.3f, 0.3f}}) {
        const VoiceId voice = audio.Play(Clip("hit"), c.asked, false);
        EXPECT_FLOAT_EQ(audio.Records().back().volume, c.played) << c.asked;
        audio.SetVolume(voice, c.asked);
        EXPECT_FLOAT_EQ(audio.Records().back().volume, c.played) << c.asked;
    }
}

TEST_F(NullAudioTest, StopRecordsOnlyWhatWasPlaying) {
    const VoiceId voice = audio.Play(Clip("engine"), 0.8f, true);
    audio.Stop(voice);
    EXPECT_FALSE(audio.IsPlaying(voice));
    audio.Stop(voice);     // already stopped
    audio.Stop(kNoVoice);  // never was
    audio.SetVolume(voice, 0.1f);
    ASSERT_EQ(audio.Records().size(), 2u);
    EXPECT_EQ(audio.Records()[1].action, Action::Stop);
    EXPECT_EQ(audio.Records()[1].clip, "engine");
    EXPECT_FLOAT_EQ(audio.Records()[1].volume, 0.8f);
}

TEST_F(NullAudioTest, OneShotsEndWhenTheirClipHasAndLoopsPlayOn) {
    const AudioClip& click = Clip("click");
    const VoiceId shot = audio.Play(click, 1.0f, false);
    const VoiceId loop = audio.Play(click, 1.0f, true);
    audio.Advance(click.Duration() * 0.5);
    EXPECT_TRUE(audio.IsPlaying(shot));
    audio.Advance(click.Duration() * 0.6);
    EXPECT_FALSE(audio.IsPlaying(shot));
    EXPECT_TRUE(audio.IsPlaying(loop));
    audio.Advance(100.0);
    EXPECT_TRUE(audio.IsPlaying(loop));
    // Ending by itself is not a stop.
    EXPECT_EQ(audio.Records().size(), 2u);
}

TEST_F(NullAudioTest, StopAllStopsEveryVoice) {
    const VoiceId a = audio.Play(Clip("groan"), 1.0f, false);
    const VoiceId b = audio.Play(Clip("music"), 1.0f, true);
    audio.StopAll();
    EXPECT_FALSE(audio.IsPlaying(a));
    EXPECT_FALSE(audio.IsPlaying(b));
    EXPECT_EQ(audio.PlayingCount(), 0u);
    ASSERT_EQ(audio.Records().size(), 4u);
    EXPECT_EQ(audio.Records()[2].action, Action::Stop);
    EXPECT_EQ(audio.Records()[3].action, Action::Stop);
}

TEST_F(NullAudioTest, AClipWithNoSoundIsRefusedAndLogged) {
    const AudioClip empty{"silence", kBuiltInSampleRate, {}};
    EXPECT_EQ(audio.Play(empty, 1.0f, false), kNoVoice);
    EXPECT_TRUE(audio.Records().empty());
    EXPECT_TRUE(Log::Contains("cannot play 'silence'"));
}

}  // namespace
}  // namespace engine
