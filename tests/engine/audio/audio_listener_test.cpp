/*
 * Drives AudioListener against NullAudio, which records what it is told, to check volumes, mutes
 * and pause holds, and then the hold that Engine takes when the focus is lost. Gains reach the
 * device per group, so the tests compare what the listener reports with what a playing voice is
 * heard at. Holds carry ids: the first pauses the device, and it resumes only when the last is
 * given back.
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/app/app.h"
#include "engine/audio/builtin_clips.h"
#include "engine/audio/null_audio.h"
#include "engine/core/log.h"

namespace engine {
namespace {

using Action = NullAudio::Action;

class AudioListenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        // The log's memory is shared by the whole process, so a line from an earlier test could
        // otherwise satisfy Log::Contains.
        Log::ClearMemory();
    }
    VoiceId Play(AudioGroup group, float volume = 1.0f) {
        // Looped, so that the voice does not end by itself while a test is still measuring it.
        return device.Play(*FindClip("engine"), {.volume = volume, .group = group, .loop = true});
    }

    // The listener is built on the device, so the device has to be declared first; it is then also
    // destroyed last.
    NullAudio device;
    AudioListener ears{device};
};

TEST_F(AudioListenerTest, AVoiceIsHeardAtItsVolumeTimesItsGroupsVolumeTimesTheListeners) {
    struct Case {
        float listener;
        float group;
        bool muted;
        float gain;  // what the group's voices are scaled by
    };
    const std::vector<Case> cases = {
        {1.0f, 1.0f, false, 1.0f},  {1.0f, 0.5f, false, 0.5f},  {0.5f, 0.5f, false, 0.25f},
        {0.5f, 1.0f, false, 0.5f},  {0.0f, 1.0f, false, 0.0f},  {1.0f, 0.0f, false, 0.0f},
        {1.0f, 1.0f, true, 0.0f},   {0.5f, 0.8f, true, 0.0f},   {2.0f, 1.5f, false, 1.0f},
        {-1.0f, 0.5f, false, 0.0f}, {0.5f, -3.0f, false, 0.0f},
    };
    const VoiceId music = Play(AudioGroup::Music, 0.5f);
    const VoiceId click = Play(AudioGroup::Interface, 0.5f);
    // The same two voices play through all cases. Each case sets all three values again, so
    // nothing from the one before remains.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "listener " << c.listener << ", music " << c.group
                                        << (c.muted ? " muted" : ""));
        ears.SetVolume(c.listener);
        ears.SetGroupVolume(AudioGroup::Music, c.group);
        ears.SetMuted(AudioGroup::Music, c.muted);
        EXPECT_FLOAT_EQ(ears.Gain(AudioGroup::Music), c.gain);
        // The voice already playing follows at once, and nothing else changes.
        EXPECT_FLOAT_EQ(device.Heard(music), 0.5f * c.gain);
        // The Interface group is left alone, so click follows the listener's volume only, whatever
        // happens to Music.
        EXPECT_FLOAT_EQ(device.Heard(click), 0.5f * ears.Volume());
        EXPECT_FLOAT_EQ(ears.Volume(), std::clamp(c.listener, 0.0f, 1.0f));
    }
}

// The mute is kept apart from the volume: 0.6 is still reported while the voice is heard at 0, and
// it returns without being set again.
TEST_F(AudioListenerTest, MutingKeepsTheGroupsVolumeForWhenItIsUnmuted) {
    const VoiceId music = Play(AudioGroup::Music);
    ears.SetGroupVolume(AudioGroup::Music, 0.6f);
    ears.SetMuted(AudioGroup::Music, true);
    EXPECT_TRUE(ears.IsMuted(AudioGroup::Music));
    EXPECT_FLOAT_EQ(ears.GroupVolume(AudioGroup::Music), 0.6f);
    EXPECT_FLOAT_EQ(device.Heard(music), 0.0f);
    EXPECT_TRUE(device.IsPlaying(music)) << "a muted voice goes on";
    ears.SetMuted(AudioGroup::Music, false);
    EXPECT_FLOAT_EQ(device.Heard(music), 0.6f);
}

TEST_F(AudioListenerTest, TheDeviceHearsOfAGainOnlyWhenItChanges) {
    // Drops whatever was recorded before this point, so that only the four calls below are
    // compared.
    device.ClearRecords();
    ears.SetGroupVolume(AudioGroup::Effects, 0.5f);
    ears.SetGroupVolume(AudioGroup::Effects, 0.5f);
    ears.SetMuted(AudioGroup::Interface, false);  // it was not muted
    // Effects is already at 0.5 and goes to 0.5 × 0.5 = 0.25, while Music and Interface go from 1
    // to 0.5. The repeated volume and the needless unmute send nothing, which leaves one record
    // from the first call and three from this one.
    ears.SetVolume(0.5f);                         // every group's gain changes
    std::vector<std::pair<AudioGroup, float>> sent;
    for (const NullAudio::Record& r : device.Records()) {
        ASSERT_EQ(r.action, Action::GroupGain);
        sent.emplace_back(r.group, r.volume);
    }
    EXPECT_EQ(sent, (std::vector<std::pair<AudioGroup, float>>{{AudioGroup::Effects, 0.5f},
                                                               {AudioGroup::Music, 0.5f},
                                                               {AudioGroup::Effects, 0.25f},
                                                               {AudioGroup::Interface, 0.5f}}));
}

TEST_F(AudioListenerTest, AudioStaysPausedWhileAnyHoldIsTaken) {
    const VoiceId music = Play(AudioGroup::Music);
    const AudioListener::PauseId ad = ears.Pause("interstitial ad");
    const AudioListener::PauseId away = ears.Pause("the app lost the focus");
    EXPECT_NE(ad, 0u);
    EXPECT_NE(ad, away);
    EXPECT_TRUE(device.IsPaused());
    EXPECT_TRUE(Log::Contains("game audio paused (interstitial ad)"));

    ears.Resume(away);
    EXPECT_TRUE(ears.IsPaused()) << "the ad still holds it";
    EXPECT_TRUE(device.IsPaused());
    EXPECT_TRUE(Log::Contains("stays paused (interstitial ad)"));
    // An id that was already given back, and 0, are ignored. If they counted, this call would
    // release the ad's hold and the audio would start under the ad.
    ears.Resume(away);  // given back already
    ears.Resume(0);
    EXPECT_EQ(ears.PauseHolds(), 1u);

    ears.Resume(ad);
    EXPECT_FALSE(ears.IsPaused());
    EXPECT_FALSE(device.IsPaused());
    EXPECT_TRUE(device.IsPlaying(music)) << "pausing stops nothing";

    std::size_t pauses = 0;
    std::size_t resumes = 0;
    for (const NullAudio::Record& r : device.Records()) {
        // A comparison adds 0 or 1. The listener's two Pause and four Resume calls must reach the
        // device as one of each.
        pauses += r.action == Action::Pause;
        resumes += r.action == Action::Resume;
    }
    EXPECT_EQ(pauses, 1u);
    EXPECT_EQ(resumes, 1u);
}

// The Engine takes a hold of its own while the app has lost the focus.
class EngineFocusTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The cast gives null if the engine uses another kind of device, and the ASSERT then keeps
        // the test body from running.
        device = dynamic_cast<NullAudio*>(&engine->AudioOut());
        ASSERT_NE(device, nullptr);
    }
    NullAudio* device = nullptr;
};

// A lost focus is one hold however often it is reported, and an ad's hold is separate, so audio
// plays only when both are gone. With an ad open, regaining the focus still leaves one hold and
// the audio paused, and so does closing the ad while away.
TEST_F(EngineFocusTest, LosingTheFocusPausesGameAudioUntilItComesBackUnlessAnAdHoldsIt) {
    struct Step {
        const char* what;
        enum { Lose, Gain, AdShows, AdCloses } event;
        bool paused;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"away and back", {{"focus lost", Step::Lose, true}, {"focus back", Step::Gain, false}}},
        {"twice away is one hold",
         {{"focus lost", Step::Lose, true},
          {"lost again", Step::Lose, true},
          {"focus back", Step::Gain, false}}},
        {"back under an ad",
         {{"ad", Step::AdShows, true},
          {"focus lost", Step::Lose, true},
          {"focus back", Step::Gain, true},
          {"ad closed", Step::AdCloses, false}}},
        {"the ad closes while away",
         {{"ad", Step::AdShows, true},
          {"focus lost", Step::Lose, true},
          {"ad closed", Step::AdCloses, true},
          {"focus back", Step::Gain, false}}},
        {"focus back without a loss", {{"focus back", Step::Gain, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioListener::PauseId ad = 0;
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.what);
            switch (s.event) {
                case Step::Lose:
                    engine->OnFocus(false);
                    break;
                case Step::Gain:
                    engine->OnFocus(true);
                    break;
                case Step::AdShows:
                    ad = engine->Audio().Pause("interstitial ad");
                    break;
                case Step::AdCloses:
                    engine->Audio().Resume(ad);
                    break;
            }
            EXPECT_EQ(engine->Audio().IsPaused(), s.paused);
            EXPECT_EQ(device->IsPaused(), s.paused);
        }
        // All cases run on one engine, so a hold left over here would make the next case start
        // paused.
        EXPECT_EQ(engine->Audio().PauseHolds(), 0u);
    }
}

TEST_F(EngineFocusTest, AFocusListenerThatPlaysASoundOnTheWayOutIsNotHeardUntilTheGameIsBack) {
    VoiceId played = kNoVoice;
    engine->GetApp().AddFocusListener([&](bool focused) {
        if (!focused) played = device->Play(*FindClip("click"), {});
    });
    engine->OnFocus(false);
    ASSERT_NE(played, kNoVoice);
    EXPECT_TRUE(device->IsPaused()) << "paused before the listeners hear of the loss";
    // Ten seconds are enough for the click to end, as the same step after the focus returns shows.
    // That it is still playing here means the paused device does not move its voices on.
    device->Advance(10.0);
    EXPECT_TRUE(device->IsPlaying(played)) << "held at its start";
    engine->OnFocus(true);
    device->Advance(10.0);
    EXPECT_FALSE(device->IsPlaying(played));
}

}  // namespace
}  // namespace engine
