/*
 * Drives sound sources on scene objects and reads back what they told a recording device, the
 * NullAudio. Tests build a source through the fixture, then call it, write its fields, move the
 * clock or disable its object. Play and Stop leave a record at once, while a field changed during
 * play reaches the device only when Frames() runs an update, so the order of writes, frames and
 * checks matters. The closing tests reach the same fields and methods by name, through the type
 * registry and through scene data.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/builtin_clips.h"
#include "engine/audio/null_audio.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_file.h"

namespace engine {
namespace {

using Action = NullAudio::Action;

// Gives each test an engine whose device keeps a list of records. Tests index that list from 0 and
// count its entries, which works only because SetUp empties it after the engine has started.
class AudioSourceTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        null = dynamic_cast<NullAudio*>(&engine->AudioOut());
        ASSERT_NE(null, nullptr) << "a headless engine plays into a NullAudio";
        null->ClearRecords();  // the listener's first word to the device: every gain at 1
    }

    // An object with a source, filled before it wakes as a scene load does.
    AudioSource& Source(const std::string& clip, float volume = 1.0f, bool loop = false,
                        bool playOnAwake = false) {
        // The object is created unplaced so that it doesn't wake yet. Woken here, the source would
        // still hold its default fields, and playOnAwake would be false whatever the caller asked
        // for.
        SceneObject& object = World().CreateObject("Speaker", World().ActiveSceneId(), nullptr,
                                                   /*place=*/false);
        auto& source = object.AddComponent<AudioSource>();
        source.clip = clip;
        source.volume = volume;
        source.loop = loop;
        source.playOnAwake = playOnAwake;
        // Placing wakes the object. With playOnAwake set, the Play record already exists when this
        // helper returns, without a frame in between.
        World().Place({&object});
        return source;
    }

    // Calling back() on an empty list is undefined, so use this only once something has surely
    // been recorded; the first test asserts that before it looks.
    const NullAudio::Record& Last() const { return null->Records().back(); }
    AudioListener& Ears() { return engine->Audio(); }

    NullAudio* null = nullptr;
};

TEST_F(AudioSourceTest, IsHeardAtItsVolumeTimesItsGroupsVolumeTimesTheListeners) {
    struct Case {
        AudioGroup group;
        float source;
        float groupVolume;
        bool muted;
        float listener;
        float heard;
    };
    // The expected value is the product of the parts, with a mute counting as 0: the third row is
    // 0.5 x 0.5 x 0.5 = 0.125. In the row with 7.0 the source counts as 1, which leaves the
    // group's 0.5.
    const std::vector<Case> cases = {
        {AudioGroup::Effects, 1.0f, 1.0f, false, 1.0f, 1.0f},
        {AudioGroup::Effects, 0.5f, 1.0f, false, 0.5f, 0.25f},
        {AudioGroup::Music, 0.5f, 0.5f, false, 0.5f, 0.125f},
        {AudioGroup::Music, 1.0f, 0.8f, true, 1.0f, 0.0f},
        {AudioGroup::Interface, 0.3f, 1.0f, false, 1.0f, 0.3f},
        {AudioGroup::Interface, 7.0f, 0.5f, false, 1.0f, 0.5f},  // a source clamps to 1
        {AudioGroup::Effects, 1.0f, 1.0f, false, 0.0f, 0.0f},
    };
    AudioSource& source = Source("click");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << ToString(c.group) << ": " << c.source << " x " << c.groupVolume
                     << (c.muted ? " (muted)" : "") << " x " << c.listener);
        Ears().SetVolume(c.listener);
        Ears().SetGroupVolume(c.group, c.groupVolume);
        Ears().SetMuted(c.group, c.muted);
        source.group = c.group;
        source.volume = c.source;
        // One source serves all rows. Playing again stops the voice of the row before and then
        // starts a new one, so the last record is a Play carrying this row's fields, with no frame
        // needed.
        source.Play();
        ASSERT_FALSE(null->Records().empty());
        EXPECT_EQ(Last().action, Action::Play);
        EXPECT_EQ(Last().clip, "click");
        EXPECT_EQ(Last().group, c.group);
        // The record holds only the source's own clamped volume; the group's and the listener's
        // parts are applied by the device and show up in Heard(). The second row records 0.5 but
        // is heard at 0.25.
        EXPECT_FLOAT_EQ(Last().volume, std::min(c.source, 1.0f)) << "the source's own part";
        EXPECT_FLOAT_EQ(null->Heard(Last().voice), c.heard);
        EXPECT_FLOAT_EQ(source.EffectiveVolume(), c.heard);
        // The group goes back to full and unmuted so that a row leaves nothing behind. The
        // listener's volume needs no reset because each row sets it.
        Ears().SetGroupVolume(c.group, 1.0f);
        Ears().SetMuted(c.group, false);
    }
}

TEST_F(AudioSourceTest, EveryChangeReachesASoundAlreadyPlayingWithinTheFrame) {
    AudioSource& music = Source("music", 0.8f, /*loop=*/true);
    music.group = AudioGroup::Music;
    music.Play();
    // The later checks all ask about this one voice, which proves that changes reach the running
    // sound and not a restarted one.
    const VoiceId voice = Last().voice;
    Frames(1);

    // The listener and the groups reach the device at once.
    Ears().SetVolume(0.5f);
    // 0.8 from the source times 0.5 from the listener gives 0.4; halving the group next brings it
    // to 0.2. No frame runs between these calls and checks.
    EXPECT_FLOAT_EQ(null->Heard(voice), 0.4f);
    Ears().SetGroupVolume(AudioGroup::Music, 0.5f);
    EXPECT_FLOAT_EQ(null->Heard(voice), 0.2f);
    Ears().SetMuted(AudioGroup::Music, true);
    EXPECT_FLOAT_EQ(null->Heard(voice), 0.0f);
    // Unmuting brings back 0.2, not 0.4, because a mute leaves the group's volume of 0.5 as it
    // was.
    Ears().SetMuted(AudioGroup::Music, false);
    Ears().SetMuted(AudioGroup::Effects, true);  // not this source's group
    EXPECT_FLOAT_EQ(null->Heard(voice), 0.2f);

    // The source's own fields, set by code or a script, by the next frame: one message each.
    const std::size_t before = null->Records().size();
    music.volume = 0.25f;
    music.pitch = 1.5f;
    // One frame is enough to send both changes. The other two show that a field that has not
    // changed since is not sent again, so exactly two records are added, volume before pitch.
    Frames(3);
    ASSERT_EQ(null->Records().size(), before + 2);
    EXPECT_EQ(null->Records()[before].action, Action::Volume);
    EXPECT_FLOAT_EQ(null->Records()[before].volume, 0.25f);
    EXPECT_EQ(null->Records()[before + 1].action, Action::Pitch);
    EXPECT_FLOAT_EQ(null->Records()[before + 1].pitch, 1.5f);
    // 0.25 x 0.5 for the group x 0.5 for the listener = 0.0625; pitch has no part in loudness.
    EXPECT_FLOAT_EQ(null->Heard(voice), 0.0625f);

    music.group = AudioGroup::Effects;  // muted above
    Frames(1);
    EXPECT_EQ(Last().action, Action::Group);
    EXPECT_FLOAT_EQ(null->Heard(voice), 0.0f);
    EXPECT_EQ(Last().voice, voice) << "the same voice goes on";
}

TEST_F(AudioSourceTest, APitchOutsideItsRangeIsClampedWhenApplied) {
    struct Case {
        float field;
        float played;
    };
    AudioSource& hum = Source("engine", 1.0f, /*loop=*/true);
    // The range runs from 0.25 to 4: 0.1 and -1 are raised to 0.25, 10 is lowered to 4, and 0.25
    // itself passes unchanged.
    for (const Case& c : std::vector<Case>{{1.0f, 1.0f},
                                           {2.0f, 2.0f},
                                           {0.25f, 0.25f},
                                           {0.1f, 0.25f},
                                           {10.0f, 4.0f},
                                           {-1.0f, 0.25f}}) {
        SCOPED_TRACE(c.field);
        hum.pitch = c.field;
        hum.Play();
        EXPECT_FLOAT_EQ(Last().pitch, c.played);
        EXPECT_FLOAT_EQ(hum.pitch, c.field) << "the field keeps what was set";
    }
    // A change while playing is clamped the same way; one past the end changes nothing.
    hum.pitch = 1.0f;
    hum.Play();
    hum.pitch = 9.0f;
    Frames(1);
    EXPECT_EQ(Last().action, Action::Pitch);
    EXPECT_FLOAT_EQ(Last().pitch, 4.0f);
    const std::size_t count = null->Records().size();
    // A change is judged by the clamped value. Both 9 and 5 come out as 4, which the device
    // already has, so the frame sends nothing.
    hum.pitch = 5.0f;
    Frames(1);
    EXPECT_EQ(null->Records().size(), count);
}

TEST_F(AudioSourceTest, PausedSoundsKeepTheirPlaceAndAPlayDuringThePauseWaits) {
    AudioSource& music = Source("music", 1.0f, /*loop=*/true);
    AudioSource& early = Source("groan");
    const double length = FindClip("groan")->Duration();
    music.Play();
    early.Play();
    // Half of the groan is used up before the pause, so the clip's remaining half tells later
    // whether it resumed or started over.
    null->Advance(length * 0.5);
    // The returned id stands for this one pause and must be handed back to Resume.
    const AudioListener::PauseId ad = Ears().Pause("interstitial ad");
    AudioSource& late = Source("groan");
    late.Play();  // a creature groans while the ad covers the game
    Frames(10);
    // A minute is far longer than a groan. If paused time counted, both groans would have ended by
    // now.
    null->Advance(60.0);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_TRUE(early.IsPlaying()) << "its time stands still";
    EXPECT_TRUE(late.IsPlaying()) << "waits at its start, not heard over the ad";
    EXPECT_TRUE(null->IsPaused());

    Ears().Resume(ad);
    // The early groan reaches 0.5 + 0.6 = 1.1 of its length and ends, while the late one is only
    // 0.6 through. Had the early one restarted, it would still be playing too.
    null->Advance(length * 0.6);
    Frames(1);
    EXPECT_FALSE(early.IsPlaying()) << "it went on from half-way";
    EXPECT_TRUE(late.IsPlaying()) << "it started when the ad went";
    EXPECT_TRUE(music.IsPlaying());
    for (const NullAudio::Record& r : null->Records())
        EXPECT_NE(r.action, Action::Stop) << "a pause stops nothing";
}

TEST_F(AudioSourceTest, ALoopPlaysUntilStoppedAndAOneShotEndsByItself) {
    AudioSource& engineHum = Source("engine", 1.0f, /*loop=*/true);
    AudioSource& click = Source("click");
    engineHum.Play();
    click.Play();
    // The list starts empty and neither source plays on waking, so records 0 and 1 are the two
    // Play calls in order.
    EXPECT_TRUE(null->Records()[0].loop);
    EXPECT_FALSE(null->Records()[1].loop);
    null->Advance(5.0);
    Frames(1);
    EXPECT_TRUE(engineHum.IsPlaying());
    EXPECT_FALSE(click.IsPlaying());

    engineHum.Stop();
    EXPECT_FALSE(engineHum.IsPlaying());
    EXPECT_EQ(Last().action, Action::Stop);
    EXPECT_EQ(Last().clip, "engine");
    // Stop on a source that has no voice sends nothing, whether it was stopped before or ran out
    // by itself; the unchanged count proves both.
    const std::size_t count = null->Records().size();
    engineHum.Stop();
    click.Stop();  // ended by itself: nothing to stop
    EXPECT_EQ(null->Records().size(), count);
}

TEST_F(AudioSourceTest, ASourceThatPausesWithTheClockIsSilentWhileTimeStandsStill) {
    AudioSource& music = Source("music", 1.0f, /*loop=*/true);
    AudioSource& other = Source("engine", 1.0f, /*loop=*/true);
    music.pauseWithClock = true;
    music.Play();
    other.Play();
    World().GetTime().SetTimeScale(0.0f);
    // Frames still update the sources at time scale 0. That is how the music notices that the
    // clock has stopped.
    Frames(3);
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_TRUE(other.IsPlaying()) << "only sources that ask for it stop with the clock";
    World().GetTime().SetTimeScale(1.0f);
    Frames(1);
    EXPECT_TRUE(music.IsPlaying());
    // Coming back is a second Play to the device rather than a voice that was held, hence a count
    // of 2.
    EXPECT_EQ(null->PlayCount("music"), 2u);

    // Stopped on purpose while the clock stood still, it stays stopped when time runs again.
    World().GetTime().SetTimeScale(0.0f);
    Frames(1);
    // The source has no voice at this point, yet Stop still matters: it cancels the pending
    // restart. Without that, the frames below would raise the count to 3.
    music.Stop();
    World().GetTime().SetTimeScale(1.0f);
    Frames(3);
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(null->PlayCount("music"), 2u);
}

TEST_F(AudioSourceTest, AOneShotIsAVoiceOfItsOwnThatOutlivesItsSource) {
    AudioSource& click = Source("click", 0.5f);
    click.group = AudioGroup::Interface;
    click.pitch = 1.5f;
    // A one-shot takes group, volume and pitch from the source's fields as they stand at the call,
    // but the source does not keep the voice as its own.
    click.PlayOneShot();
    click.PlayOneShot();  // overlaps the first instead of starting it over
    EXPECT_EQ(null->PlayingCount(), 2u);
    EXPECT_EQ(Last().action, Action::Play);
    EXPECT_EQ(Last().group, AudioGroup::Interface);
    EXPECT_FLOAT_EQ(Last().volume, 0.5f);
    EXPECT_FLOAT_EQ(Last().pitch, 1.5f);
    EXPECT_FALSE(Last().loop);
    EXPECT_FALSE(click.IsPlaying()) << "the source's own voice is not the one-shots'";

    // Destroying a source stops the voice it started with Play, as another test here shows, but
    // one-shot voices are not tied to it and run to their end.
    World().Destroy(click.GetObject());
    Frames(1);
    EXPECT_EQ(null->PlayingCount(), 2u) << "a button's click is heard after its scene is gone";
    Frames(10);  // the click is 0.1 s long; the engine lets a headless run's sounds end
    EXPECT_EQ(null->PlayingCount(), 0u);
}

TEST_F(AudioSourceTest, PlayWhilePlayingStartsOver) {
    AudioSource& groan = Source("groan");
    groan.Play();
    groan.Play();
    // The second Play sends a Stop for the old voice first, giving Play, Stop, Play. PlayOneShot,
    // in contrast, lets its sounds overlap.
    ASSERT_EQ(null->Records().size(), 3u);
    EXPECT_EQ(null->Records()[1].action, Action::Stop);
    EXPECT_EQ(null->Records()[2].action, Action::Play);
    EXPECT_EQ(null->PlayingCount(), 1u);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWheneverEnabledAndDisablingStops) {
    AudioSource& music = Source("music", 1.0f, /*loop=*/true, /*playOnAwake=*/true);
    ASSERT_EQ(null->Records().size(), 1u);
    EXPECT_EQ(Last().action, Action::Play);
    // Enabling and disabling act inside the call, so the records can be checked without running a
    // frame.
    music.GetObject().SetActive(false);
    EXPECT_EQ(Last().action, Action::Stop);
    EXPECT_FALSE(music.IsPlaying());
    music.GetObject().SetActive(true);
    EXPECT_EQ(Last().action, Action::Play);
    EXPECT_TRUE(music.IsPlaying());

    Source("hit");  // without playOnAwake nothing plays
    // The music's Play, Stop and Play make three; waking the second source must add none.
    EXPECT_EQ(null->Records().size(), 3u);
}

TEST_F(AudioSourceTest, DestroyingTheObjectStopsItsSound) {
    AudioSource& music = Source("music", 1.0f, /*loop=*/true);
    music.Play();
    World().Destroy(music.GetObject());
    Frames(1);
    EXPECT_EQ(null->PlayingCount(), 0u);
    EXPECT_EQ(Last().action, Action::Stop);
}

TEST_F(AudioSourceTest, SetClipStopsAnotherClipAndTheNextPlayUsesTheNewOne) {
    AudioSource& source = Source("music", 1.0f, /*loop=*/true);
    source.Play();
    // Setting the name it already has must not interrupt the sound. A different name stops the
    // voice but starts nothing, so the new clip is silent until the next Play.
    source.SetClip("music");  // the same clip goes on
    EXPECT_TRUE(source.IsPlaying());
    source.SetClip("click");
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(Last().action, Action::Stop);
    source.Play();
    EXPECT_EQ(Last().clip, "click");
}

TEST_F(AudioSourceTest, AnUnknownClipPlaysNothingAndWarnsOncePerName) {
    // Empties the log kept in memory so that the counts below cover this test alone.
    Log::ClearMemory();
    AudioSource& source = Source("laser");
    source.Play();
    source.Play();
    EXPECT_TRUE(null->Records().empty());
    EXPECT_FALSE(source.IsPlaying());
    // Two failed plays leave a single warning, which keeps a source that is triggered again and
    // again from flooding the log.
    EXPECT_EQ(Log::Count("no clip named 'laser'"), 1u);
    source.SetClip("");
    source.Play();
    EXPECT_EQ(Log::Count("no clip named ''"), 1u);
}

TEST_F(AudioSourceTest, IsRegisteredWithItsFieldsAndMethods) {
    const TypeInfo* type = Registry::Instance().Find("AudioSource");
    ASSERT_NE(type, nullptr);
    AudioSource& source = Source("");
    struct FieldCase {
        const char* name;
        const char* text;  // a fresh source's value
    };
    // The texts are compared exactly: a volume of 1.0 must read as 1, and the group as its
    // lower-case word. Changing a default or its text form fails here.
    for (const FieldCase& f : std::vector<FieldCase>{{"clip", ""},
                                                     {"volume", "1"},
                                                     {"pitch", "1"},
                                                     {"group", "effects"},
                                                     {"loop", "false"},
                                                     {"playOnAwake", "false"},
                                                     {"pauseWithClock", "false"}}) {
        const FieldInfo* field = type->FindField(f.name);
        ASSERT_NE(field, nullptr) << f.name;
        EXPECT_EQ(field->toText(&source), f.text) << f.name;
    }
    // The automation sets a group by its word, and is told what a wrong one should have been.
    const FieldInfo* group = type->FindField("group");
    std::string error;
    for (const char* word : {"music", "interface", "effects"}) {
        EXPECT_TRUE(group->fromText(&source, word, error)) << error;
        EXPECT_EQ(group->toText(&source), word);
    }
    // The words are case-sensitive. A refusal returns false, fills in the error and leaves the
    // field at its last good value, effects from the loop above.
    EXPECT_FALSE(group->fromText(&source, "Music", error));
    EXPECT_EQ(error, "expected \"music\", \"effects\" or \"interface\", got \"Music\"");
    EXPECT_EQ(source.group, AudioGroup::Effects) << "a refused word changes nothing";

    // The menu's buttons call them by name.
    const MethodInfo* setClip = type->FindMethod("SetClip");
    const MethodInfo* play = type->FindMethod("Play");
    const MethodInfo* stop = type->FindMethod("Stop");
    // All the lookups are asserted together because the pointers are dereferenced right after.
    ASSERT_TRUE(setClip && play && stop && type->FindMethod("PlayOneShot"));
    EXPECT_EQ(setClip->arg, ArgKind::String);
    // The clip's name travels inside the MethodArg, matching the declared String kind; Play and
    // Stop are given an empty one.
    setClip->invoke(source, MethodArg{std::string("coin")});
    play->invoke(source, MethodArg{});
    EXPECT_EQ(Last().clip, "coin");
    stop->invoke(source, MethodArg{});
    EXPECT_EQ(Last().action, Action::Stop);
}

TEST_F(AudioSourceTest, SceneDataNamesTheGroupAndThePitch) {
    // Wraps a JSON object of fields in the smallest scene that holds one source, so each case
    // needs to spell out only its fields.
    const auto scene = [](const std::string& fields) {
        return R"({"objects": [{"id": "radio", "components": [{"type": "AudioSource", "fields": )" +
               fields + "}]}]}";
    };
    std::string error;
    auto data = ParseTemplate(
        scene(
            R"({"clip": "music", "group": "music", "pitch": 0.5, "loop": true, "playOnAwake": true})"),
        "scenes/radio.json", "Radio", engine->Assets(), error);
    ASSERT_NE(data, nullptr) << error;
    // Building the objects also wakes them, so playOnAwake has left its Play record by the next
    // line. Its group and pitch show that the fields were filled in before waking.
    ASSERT_FALSE(BuildObjects(World(), *data, World().ActiveSceneId(), error).empty()) << error;
    EXPECT_EQ(Last().action, Action::Play);
    EXPECT_EQ(Last().group, AudioGroup::Music);
    EXPECT_FLOAT_EQ(Last().pitch, 0.5f);

    struct Bad {
        const char* fields;
        const char* message;
    };
    // A group is accepted only as one of its words: a misspelling is quoted back, while a number
    // is reported by its kind.
    for (const Bad& b :
         std::vector<Bad>{{R"({"group": "musik"})",
                           R"(expected "music", "effects" or "interface", got "musik")"},
                          {R"({"group": 2})",
                           R"(expected "music", "effects" or "interface", got a whole number)"}}) {
        SCOPED_TRACE(b.fields);
        // Cleared so that the text searched below comes from this row. The message must name the
        // file, the field and what was expected, since that is all a scene's author has to go by.
        error.clear();
        EXPECT_EQ(
            ParseTemplate(scene(b.fields), "scenes/radio.json", "Radio", engine->Assets(), error),
            nullptr);
        EXPECT_NE(error.find("scenes/radio.json"), std::string::npos) << error;
        EXPECT_NE(error.find("field \"group\""), std::string::npos) << error;
        EXPECT_NE(error.find(b.message), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace engine
