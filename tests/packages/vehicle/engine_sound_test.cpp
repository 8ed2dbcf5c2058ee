// The car's engine sound: what its pitch and volume aim at, how they follow a car that drives
// off, and its silence while the game stands still.

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "packages/vehicle/engine_sound.h"
#include "vehicle_scene.h"

namespace vehicle_test {
namespace {

using vehicle::EngineSound;

TEST(EngineSoundTargets, PitchClimbsWithSpeedAndJumpsWithThePedalVolumeRisesUnderLoad) {
    const EngineSound sound;  // idle 0.8, top 2, pedal +0.2, volume 0.35 to 0.75
    struct Case {
        const char* name;
        float speed, throttle, maxSpeed;
        float pitch, volume;
    };
    const Case cases[] = {
        {"standing, no pedal", 0.0f, 0.0f, 90.0f, 0.8f, 0.35f},
        {"top speed, coasting", 90.0f, 0.0f, 90.0f, 2.0f, 0.35f},
        {"half speed, full pedal", 45.0f, 1.0f, 90.0f, 1.6f, 0.75f},
        {"reversing counts as load", 10.0f, -1.0f, 90.0f, 0.8f + 1.2f / 9.0f + 0.2f, 0.75f},
        {"beyond top speed stays at the top", 200.0f, 0.0f, 90.0f, 2.0f, 0.35f},
        {"a car without a top speed idles", 50.0f, 0.5f, 0.0f, 0.9f, 0.55f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(sound.TargetPitch(c.speed, c.throttle, c.maxSpeed), c.pitch, 1e-5f);
        EXPECT_NEAR(sound.TargetVolume(c.throttle), c.volume, 1e-5f);
    }
}

class EngineSoundTest : public VehicleScene {
protected:
    // A car with its engine sound, filled before it wakes as the car prefabs are.
    vehicle::VehicleController& BuildSoundingCar(bool withSource = true) {
        vehicle::VehicleController& car = BuildCar();
        engine::SceneObject& object = car.GetObject();
        if (withSource) object.AddComponent<engine::AudioSource>().clip = "engine";
        object.AddComponent<EngineSound>();
        return car;
    }
};

TEST_F(EngineSoundTest, TheHumStartsWithTheCarFollowsItAndStandsStillWithTheGame) {
    vehicle::VehicleController& car = BuildSoundingCar();
    auto& hum = *car.GetObject().GetComponent<engine::AudioSource>();
    Settle();
    ASSERT_TRUE(hum.IsPlaying());
    EXPECT_TRUE(hum.loop);
    EXPECT_NEAR(hum.pitch, 0.8f, 0.05f);
    EXPECT_NEAR(hum.volume, 0.35f, 0.02f);

    HoldAxes(0.0f, 1.0f);
    Run(3.0);
    ASSERT_GT(car.CurrentSpeed(), 20.0f);
    EXPECT_GT(hum.pitch, 1.2f);
    EXPECT_NEAR(hum.volume, 0.75f, 0.02f);

    World().GetTime().SetTimeScale(0.0f);
    Frames(2);
    EXPECT_FALSE(hum.IsPlaying());
    World().GetTime().SetTimeScale(1.0f);
    Frames(2);
    EXPECT_TRUE(hum.IsPlaying());
}

TEST_F(EngineSoundTest, ACarWithoutASourceIsSilentAndSaysWhy) {
    BuildSoundingCar(/*withSource=*/false);
    Frames(3);
    EXPECT_TRUE(engine::Log::Contains(
        "EngineSound on 'Car' needs an AudioSource and a VehicleController beside it; silent"));
}

}  // namespace
}  // namespace vehicle_test
