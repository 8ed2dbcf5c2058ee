// The autopilot: it reaches targets wherever they stand, picks the nearest live one, brakes with
// none, backs away from a wall it is stuck against, and hands the car back when switched off.

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/registry.h"
#include "packages/vehicle/autopilot.h"
#include "vehicle_scene.h"

namespace vehicle_test {

// Something to drive at, for the cases that need no creature behaviour.
class VehicleTestTarget : public engine::Component {};
HS_REGISTER_TYPE(VehicleTestTarget) {}

namespace {

using vehicle::Autopilot;
using vehicle::VehicleController;

class VehicleAutopilotTest : public VehicleScene {
protected:
    // A car facing +z at the origin with an autopilot that chases `targetType` (null: the
    // autopilot's own default).
    Autopilot& BuildBot(const char* targetType = "VehicleTestTarget") {
        car = &BuildCar();
        autopilot = &car->GetObject().AddComponent<Autopilot>();
        if (targetType) autopilot->targetType = targetType;
        return *autopilot;
    }

    engine::SceneObject& BuildTarget(const std::string& name, const engine::Vector3& position,
                                     const std::string& type = "VehicleTestTarget") {
        engine::SceneObject& target = World().CreateObject(name, World().ActiveSceneId());
        target.transform.SetPosition(position);
        const engine::TypeInfo* info = engine::Registry::Instance().Find(type);
        if (info) World().AddComponent(target, *info);
        return target;
    }

    static float GroundDistance(const engine::SceneObject& a, const engine::SceneObject& b) {
        const engine::Vector3 d = a.transform.Position() - b.transform.Position();
        return std::hypot(d.x, d.z);
    }

    // Runs up to `seconds` of game time; the time at which the car came within `reach` of
    // `target`, or infinity.
    double TimeToReach(const engine::SceneObject& target, double seconds, float reach = 3.0f) {
        const int frames = static_cast<int>(std::lround(seconds / engine->FrameTime()));
        for (int i = 1; i <= frames; ++i) {
            engine->Step();
            if (GroundDistance(car->GetObject(), target) < reach) return i * engine->FrameTime();
        }
        return std::numeric_limits<double>::infinity();
    }

    VehicleController* car = nullptr;
    Autopilot* autopilot = nullptr;
};

struct ReachCase {
    const char* name;
    engine::Vector3 target;  // 30 m from the car, which faces +z
};

// Its name is the name the test goes by (CTest shows it in place of the index).
void PrintTo(const ReachCase& c, std::ostream* out) {
    *out << c.name;
}

class AutopilotReachTest : public VehicleAutopilotTest,
                           public ::testing::WithParamInterface<ReachCase> {};

TEST_P(AutopilotReachTest, ReachesATarget30MetresAwayWithin15Seconds) {
    BuildBot();
    engine::SceneObject& target = BuildTarget("Target", GetParam().target);
    EXPECT_LT(TimeToReach(target, 15.0), 15.0);
    EXPECT_EQ(autopilot->Target(), &target);
}

INSTANTIATE_TEST_SUITE_P(Vehicle, AutopilotReachTest,
                         ::testing::Values(ReachCase{"Ahead", {0.0f, 0.0f, 30.0f}},
                                           ReachCase{"Behind", {0.0f, 0.0f, -30.0f}},
                                           ReachCase{"Right", {30.0f, 0.0f, 0.0f}},
                                           ReachCase{"Left", {-30.0f, 0.0f, 0.0f}},
                                           ReachCase{"BehindLeft", {-21.2f, 0.0f, -21.2f}}));

TEST_F(VehicleAutopilotTest, ReachesARealCreatureByDefault) {
    if (!engine::Registry::Instance().Find("CreatureAI")) {
        GTEST_SKIP() << "creature_ai's CreatureAI is not linked into this build";
    }
    BuildBot(/*targetType=*/nullptr);
    engine::SceneObject& creature = BuildTarget("Zombie", {0.0f, 0.0f, -30.0f}, "CreatureAI");
    EXPECT_LT(TimeToReach(creature, 15.0), 15.0);
}

TEST_F(VehicleAutopilotTest, ChasesTheNearestActiveTarget) {
    BuildBot();
    engine::SceneObject& far = BuildTarget("Far", {0.0f, 0.0f, 40.0f});
    engine::SceneObject& near = BuildTarget("Near", {-15.0f, 0.0f, 5.0f});
    engine::SceneObject& hidden = BuildTarget("Hidden", {3.0f, 0.0f, 3.0f});
    hidden.SetActive(false);
    engine::SceneObject& disabled = BuildTarget("Disabled", {-3.0f, 0.0f, 3.0f});
    disabled.Components().front()->SetEnabled(false);

    EXPECT_LT(TimeToReach(near, 10.0), 10.0);
    near.SetActive(false);
    EXPECT_LT(TimeToReach(far, 15.0), 15.0) << "with the near one gone it goes for the far one";
}

TEST_F(VehicleAutopilotTest, WithNoTargetItBrakesAndStandsWhateverThePlayerHolds) {
    BuildBot();
    Settle();
    const engine::Vector3 start = car->GetTransform().Position();
    HoldAxes(1.0f, 1.0f);
    Run(2.0);
    EXPECT_EQ(autopilot->Target(), nullptr);
    EXPECT_LT(car->CurrentSpeed(), 0.5f);
    EXPECT_LT(glm::length(car->GetTransform().Position() - start), 0.1f);

    autopilot->SetEnabled(false);
    EXPECT_FALSE(car->HasDriveInput()) << "switched off, it hands the car back";
    Run(2.0);
    EXPECT_GT(car->ForwardSpeed(), 10.0f);
}

TEST_F(VehicleAutopilotTest, BacksAwayWhenStuckAgainstAWall) {
    BuildBot();
    BuildBlock("Wall", {0.0f, 1.5f, 8.0f}, {20.0f, 3.0f, 1.0f});
    BuildTarget("Target", {0.0f, 0.0f, 20.0f});

    float lowestForwardSpeed = 0.0f;
    bool reversed = false;
    for (int frame = 0; frame < 8 * 60 && !reversed; ++frame) {
        engine->Step();
        if (autopilot->IsReversing()) {
            reversed = true;
            Run(0.5);
            lowestForwardSpeed = car->ForwardSpeed();
        }
    }
    ASSERT_TRUE(reversed) << "pressed against the wall it should count itself stuck";
    EXPECT_LT(lowestForwardSpeed, -2.0f) << "and back up";
    EXPECT_LT(car->GetTransform().Position().z, 8.0f - 2.0f) << "never through the wall";
}

}  // namespace
}  // namespace vehicle_test
