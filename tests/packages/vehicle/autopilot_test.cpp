// The autopilot: it reaches targets wherever they stand, picks the nearest live one, brakes with
// none, backs away from a wall it is stuck against, keeps to its cruising speed, backs round to
// a target beside its rear wheels, backs off one riding on its bumper and comes at it again, and
// hands the car back when switched off.

#include <algorithm>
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

// Keeps its object `ahead` metres in front of `car` while `riding`: a creature carried along
// on the bumper.
class VehicleTestRider : public engine::Component {
public:
    void Update() override {
        if (!riding || !car) return;
        const engine::Transform& t = car->GetTransform();
        GetTransform().SetPosition(t.Position() + t.Forward() * ahead);
    }
    vehicle::VehicleController* car = nullptr;
    float ahead = 2.6f;
    bool riding = true;
};
HS_REGISTER_TYPE(VehicleTestRider) {}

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

TEST_F(VehicleAutopilotTest, KeepsToItsCruisingSpeedOnTheWayToAFarTarget) {
    BuildBot();
    car->maxEngineForce = 8000.0f;  // a car that would otherwise be far quicker
    BuildTarget("Target", {0.0f, 0.0f, 150.0f});
    Run(6.0);
    EXPECT_GT(car->CurrentSpeed(), autopilot->cruiseSpeed - 5.0f);
    EXPECT_LT(car->CurrentSpeed(), autopilot->cruiseSpeed + 3.0f);
}

struct BehindCase {
    const char* name;
    engine::Vector3 target;  // the car stands at the origin facing +z
    bool backsRound;         // true: it reverses to swing round; false: it drives off forward
};

void PrintTo(const BehindCase& c, std::ostream* out) {
    *out << c.name;
}

class AutopilotBehindTest : public VehicleAutopilotTest,
                            public ::testing::WithParamInterface<BehindCase> {};

// Close behind the car, a forward turn would circle the target for good: beside the rear wheels
// it backs round, right behind (where backing would shove it along) it drives off first.
TEST_P(AutopilotBehindTest, ATargetCloseBehindIsReachedWithoutCirclingIt) {
    const BehindCase& c = GetParam();
    BuildBot();
    engine::SceneObject& target = BuildTarget("Target", c.target);
    autopilot->SetEnabled(false);
    Settle();
    autopilot->SetEnabled(true);

    bool reversed = false;
    for (int frame = 0; frame < 30; ++frame) {
        engine->Step();
        reversed = reversed || autopilot->IsReversing();
    }
    EXPECT_EQ(reversed, c.backsRound);
    Run(0.5);
    if (c.backsRound) {
        EXPECT_LT(car->ForwardSpeed(), -2.0f) << "backing";
    } else {
        EXPECT_GT(car->ForwardSpeed(), 2.0f) << "driving off";
    }
    EXPECT_LT(TimeToReach(target, 12.0, 2.5f), 12.0) << "and then it gets there";
}

INSTANTIATE_TEST_SUITE_P(
    Vehicle, AutopilotBehindTest,
    ::testing::Values(BehindCase{"BesideTheRearWheels", {4.0f, 0.0f, -2.0f}, true},
                      BehindCase{"RightBehind", {0.0f, 0.0f, -5.0f}, false}));

TEST_F(VehicleAutopilotTest, BacksOffATargetRidingOnItsBumperAndComesAtItAgainAtSpeed) {
    BuildBot();
    // The shipped cars' pull; and a crawl, as when it shoves a creature along a wall.
    car->maxEngineForce = 7000.0f;
    car->maxSpeed = 6.0f;
    engine::SceneObject& target = BuildTarget("Target", {0.0f, 0.0f, 2.6f});
    auto& rider = target.AddComponent<VehicleTestRider>();
    rider.car = car;

    double elapsed = 0.0;
    while (!autopilot->IsReversing() && elapsed < 5.0) {
        engine->Step();
        elapsed += engine->FrameTime();
    }
    ASSERT_TRUE(autopilot->IsReversing()) << "a target stuck at the bumper is backed away from";
    EXPECT_LT(elapsed, autopilot->stuckTime + 0.5);
    rider.riding = false;  // the creature stays where it is

    float farthest = 0.0f;
    for (int frame = 0; frame < 60 && autopilot->IsReversing(); ++frame) {
        engine->Step();
        farthest = std::max(farthest, GroundDistance(car->GetObject(), target));
    }
    EXPECT_GT(farthest, autopilot->bumperDistance) << "out of the attack volume's reach";
    car->maxSpeed = 90.0f;
    EXPECT_LT(TimeToReach(target, 5.0, 2.6f), 5.0) << "then it comes back at it";
    EXPECT_GT(car->ForwardSpeed(), 3.0f) << "fast enough to land a blow";
}

}  // namespace
}  // namespace vehicle_test
