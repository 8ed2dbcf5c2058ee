// A creature's groans: how loud they are heard by distance, how often they come, and when the
// creature keeps quiet.

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/audio/null_audio.h"
#include "packages/creature_ai/creature_voice.h"

namespace test {
namespace {

using creature_ai::CreatureVoice;

TEST(CreatureVoiceVolume, FallsWithTheSquareOfTheDistancesShareAndStopsAtTheHearingDistance) {
    const CreatureVoice voice;  // 0.6 at the player, nothing from 25 m on
    struct Case {
        float distance, heard;
    };
    for (const Case c : {Case{0.0f, 0.6f}, Case{12.5f, 0.15f}, Case{20.0f, 0.024f},
                         Case{25.0f, 0.0f}, Case{40.0f, 0.0f}, Case{-3.0f, 0.6f}}) {
        EXPECT_NEAR(voice.VolumeAt(c.distance), c.heard, 1e-5f) << c.distance << " m";
    }
}

class CreatureVoiceTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        recorder = dynamic_cast<engine::NullAudio*>(&engine->AudioOut());
        ASSERT_NE(recorder, nullptr);
        World().CreateObject("Car", World().ActiveSceneId()).SetTag("Player");
    }
    CreatureVoice& Creature(const engine::Vector3& position) {
        engine::SceneObject& o = World().CreateObject("Walker", World().ActiveSceneId());
        o.transform.SetPosition(position);
        return o.AddComponent<CreatureVoice>();
    }
    engine::NullAudio* recorder = nullptr;
};

TEST_F(CreatureVoiceTest, ANearCreatureGroansEveryFewSecondsAFarOneAndAStoppedGameKeepQuiet) {
    Creature({5.0f, 0.0f, 0.0f});
    Frames(60 * 60);
    // A wait of 3 to 8 s between groans: between 7 and 20 in a minute.
    const std::size_t near = recorder->PlayCount("groan");
    EXPECT_GE(near, 7u);
    EXPECT_LE(near, 20u);
    EXPECT_FLOAT_EQ(recorder->Records().back().volume, 0.6f * 0.8f * 0.8f);

    Creature({0.0f, 0.0f, 30.0f});  // beyond hearing
    World().GetTime().SetTimeScale(0.0f);
    Frames(60 * 20);
    EXPECT_EQ(recorder->PlayCount("groan"), near) << "no groan while the game stands still";
    World().GetTime().SetTimeScale(1.0f);
    Frames(60 * 60);
    for (const auto& record : recorder->Records()) {
        if (record.action == engine::NullAudio::Action::Play) {
            EXPECT_FLOAT_EQ(record.volume, 0.6f * 0.8f * 0.8f) << "only the near one is heard";
        }
    }
}

}  // namespace
}  // namespace test
