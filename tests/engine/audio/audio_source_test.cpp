#include "engine/audio/audio_source.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/audio/builtin_clips.h"
#include "engine/audio/null_audio.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace engine {
namespace {

using Action = NullAudio::Action;

class AudioSourceTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        null = dynamic_cast<NullAudio*>(&engine->AudioOut());
        ASSERT_NE(null, nullptr) << "a headless engine plays into a NullAudio";
    }

    // An object with a source, filled before it wakes as a scene load does.
    AudioSource& Source(const std::string& clip, float volume = 1.0f, bool loop = false,
                        bool playOnAwake = false) {
        SceneObject& object = World().CreateObject("Speaker", World().ActiveSceneId(), nullptr,
                                                   /*place=*/false);
        auto& source = object.AddComponent<AudioSource>();
        source.clip = clip;
        source.volume = volume;
        source.loop = loop;
        source.playOnAwake = playOnAwake;
        World().Place({&object});
        return source;
    }

    const NullAudio::Record& Last() const { return null->Records().back(); }

    NullAudio* null = nullptr;
};

struct VolumeCase {
    float listener;
    float source;
    float played;
};

TEST_F(AudioSourceTest, PlaysAtItsVolumeTimesTheListeners) {
    const std::vector<VolumeCase> cases = {
        {1.0f, 1.0f, 1.0f}, {0.5f, 1.0f, 0.5f}, {0.5f, 0.5f, 0.25f},
        {0.0f, 1.0f, 0.0f}, {1.0f, 0.3f, 0.3f}, {0.5f, 7.0f, 0.5f},  // a source clamps to 1
    };
    AudioSource& source = Source("click");
    for (const VolumeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.listener << " x " << c.source);
        engine->Audio().SetVolume(c.listener);
        source.volume = c.source;
        source.Play();
        ASSERT_FALSE(null->Records().empty());
        EXPECT_EQ(Last().action, Action::Play);
        EXPECT_EQ(Last().clip, "click");
        EXPECT_FLOAT_EQ(Last().volume, c.played);
        EXPECT_FLOAT_EQ(source.EffectiveVolume(), c.played);
    }
}

TEST_F(AudioSourceTest, AListenerChangeReachesASoundAlreadyPlayingOnce) {
    AudioSource& music = Source("music", 0.8f, /*loop=*/true);
    music.Play();
    Frames(1);
    const std::size_t played = null->Records().size();
    engine->Audio().SetVolume(0.5f);
    Frames(3);
    ASSERT_EQ(null->Records().size(), played + 1) << "one change, one message to the device";
    EXPECT_EQ(Last().action, Action::Volume);
    EXPECT_FLOAT_EQ(Last().volume, 0.4f);
    // The source's own volume set by code is passed on the same way.
    music.volume = 0.25f;
    Frames(1);
    EXPECT_EQ(Last().action, Action::Volume);
    EXPECT_FLOAT_EQ(Last().volume, 0.125f);
}

TEST_F(AudioSourceTest, ALoopPlaysUntilStoppedAndAOneShotEndsByItself) {
    AudioSource& engineHum = Source("engine", 1.0f, /*loop=*/true);
    AudioSource& click = Source("click");
    engineHum.Play();
    click.Play();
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
    const std::size_t count = null->Records().size();
    engineHum.Stop();
    click.Stop();  // ended by itself: nothing to stop
    EXPECT_EQ(null->Records().size(), count);
}

TEST_F(AudioSourceTest, PlayWhilePlayingStartsOver) {
    AudioSource& groan = Source("groan");
    groan.Play();
    groan.Play();
    ASSERT_EQ(null->Records().size(), 3u);
    EXPECT_EQ(null->Records()[1].action, Action::Stop);
    EXPECT_EQ(null->Records()[2].action, Action::Play);
    EXPECT_EQ(null->PlayingCount(), 1u);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWheneverEnabledAndDisablingStops) {
    AudioSource& music = Source("music", 1.0f, /*loop=*/true, /*playOnAwake=*/true);
    ASSERT_EQ(null->Records().size(), 1u);
    EXPECT_EQ(Last().action, Action::Play);
    music.GetObject().SetActive(false);
    EXPECT_EQ(Last().action, Action::Stop);
    EXPECT_FALSE(music.IsPlaying());
    music.GetObject().SetActive(true);
    EXPECT_EQ(Last().action, Action::Play);
    EXPECT_TRUE(music.IsPlaying());

    Source("hit");  // without playOnAwake nothing plays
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
    source.SetClip("music");  // the same clip goes on
    EXPECT_TRUE(source.IsPlaying());
    source.SetClip("click");
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(Last().action, Action::Stop);
    source.Play();
    EXPECT_EQ(Last().clip, "click");
}

TEST_F(AudioSourceTest, AnUnknownClipPlaysNothingAndWarnsOncePerName) {
    Log::ClearMemory();
    AudioSource& source = Source("laser");
    source.Play();
    source.Play();
    EXPECT_TRUE(null->Records().empty());
    EXPECT_FALSE(source.IsPlaying());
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
    for (const FieldCase& f : std::vector<FieldCase>{
             {"clip", ""}, {"volume", "1"}, {"loop", "false"}, {"playOnAwake", "false"}}) {
        const FieldInfo* field = type->FindField(f.name);
        ASSERT_NE(field, nullptr) << f.name;
        EXPECT_EQ(field->toText(&source), f.text) << f.name;
    }
    // The menu's buttons call them by name.
    const MethodInfo* setClip = type->FindMethod("SetClip");
    const MethodInfo* play = type->FindMethod("Play");
    const MethodInfo* stop = type->FindMethod("Stop");
    ASSERT_TRUE(setClip && play && stop);
    EXPECT_EQ(setClip->arg, ArgKind::String);
    setClip->invoke(source, MethodArg{std::string("coin")});
    play->invoke(source, MethodArg{});
    EXPECT_EQ(Last().clip, "coin");
    stop->invoke(source, MethodArg{});
    EXPECT_EQ(Last().action, Action::Stop);
}

}  // namespace
}  // namespace engine
