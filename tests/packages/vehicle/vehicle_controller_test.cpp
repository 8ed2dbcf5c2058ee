// The car: resting on its suspension, driving, reversing, steering, braking, code overriding the
// controls, standing still with the game paused, leaving the physics world, and the mobile
// control scheme setting.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/physics/rigidbody.h"
#include "vehicle_scene.h"

namespace vehicle_test {
namespace {

using vehicle::MobileController;
using vehicle::VehicleController;

class VehicleControllerTest : public VehicleScene {};

// ----- At rest -----------------------------------------------------------------------------------

TEST_F(VehicleControllerTest, SettlesOnItsSprungWheelsAndStandsStill) {
    VehicleController& car = BuildCar({0.0f, 1.5f, 0.0f});  // dropped from above its ride height
    Run(3.0);

    ASSERT_TRUE(car.IsDriving());
    for (int wheel = 0; wheel < VehicleController::kWheelCount; ++wheel) {
        EXPECT_TRUE(car.WheelOnGround(wheel)) << "wheel " << wheel;
    }
    // The mounts ride above the tyres on partly compressed springs: higher than a bottomed-out
    // suspension, lower than an unloaded one.
    const float height = car.GetTransform().Position().y;
    EXPECT_GT(height, car.wheelRadius + 0.25f * car.suspensionRestLength);
    EXPECT_LT(height, car.wheelRadius + car.suspensionRestLength);
    EXPECT_GT(car.GetTransform().Up().y, 0.995f) << "the chassis should sit level";
    EXPECT_LT(car.CurrentSpeed(), 0.2f);
    EXPECT_LT(glm::length(VelocityKmh(car)), 1.0f) << "no more than the springs' push of a step";
}

// ----- Driving -----------------------------------------------------------------------------------

struct ThrottleCase {
    const char* name;
    float vertical;
    float minSpeedKmh;  // after 3 s
    float direction;    // +1: along the car's forward (+z), -1: backwards
};

// Its name is the name the test goes by (CTest shows it in place of the index).
void PrintTo(const ThrottleCase& c, std::ostream* out) {
    *out << c.name;
}

class ThrottleTest : public VehicleScene, public ::testing::WithParamInterface<ThrottleCase> {};

TEST_P(ThrottleTest, DrivesAlongTheCarsAxisAndReportsTheChassisSpeed) {
    const ThrottleCase& c = GetParam();
    VehicleController& car = BuildCar();
    Settle();
    const engine::Vector3 start = car.GetTransform().Position();

    HoldAxes(0.0f, c.vertical);
    Run(3.0);

    const engine::Vector3 moved = car.GetTransform().Position() - start;
    EXPECT_GT(car.CurrentSpeed(), c.minSpeedKmh);
    EXPECT_GT(moved.z * c.direction, 3.0f);
    EXPECT_LT(std::abs(moved.x), 0.25f) << "with the wheels straight it should not drift";
    EXPECT_NEAR(car.CurrentSpeed(), glm::length(PlanarVelocityKmh(car)), 0.05f);
    EXPECT_GT(car.ForwardSpeed() * c.direction, c.minSpeedKmh);
}

INSTANTIATE_TEST_SUITE_P(Vehicle, ThrottleTest,
                         ::testing::Values(ThrottleCase{"FullThrottle", 1.0f, 20.0f, 1.0f},
                                           ThrottleCase{"Reverse", -1.0f, 10.0f, -1.0f}));

// ----- Walls -------------------------------------------------------------------------------------

// Driven flat out at 35 degrees into a wall, a car whose chassis is slippery scrapes along it and
// keeps going; one that grips sticks to the wall, pivots round its nose and crawls.
struct WallCase {
    const char* name;
    float chassisFriction;
    bool slides;
};

void PrintTo(const WallCase& c, std::ostream* out) {
    *out << c.name;
}

class WallSlideTest : public VehicleScene, public ::testing::WithParamInterface<WallCase> {};

TEST_P(WallSlideTest, DrivenAtAnAngleIntoAWallItKeepsMovingAlongIt) {
    const WallCase& c = GetParam();
    VehicleController& car = BuildCar({0.0f, 1.0f, 0.0f}, 35.0f);
    car.GetComponent<engine::BoxCollider>()->friction = c.chassisFriction;
    BuildBlock("Wall", {0.0f, 1.5f, 9.0f}, {60.0f, 3.0f, 1.0f});  // its face at z = 8.5
    Settle();

    HoldAxes(0.0f, 1.0f);
    Run(3.0);  // at the wall by now
    const engine::Vector3 atWall = car.GetTransform().Position();
    ASSERT_GT(atWall.z, 5.5f) << "the car should have reached the wall";
    Run(2.0);
    const engine::Vector3 later = car.GetTransform().Position();
    EXPECT_LT(later.z, 8.5f) << "never through the wall";
    const float along = later.x - atWall.x;
    if (c.slides) {
        EXPECT_GT(along, 8.0f) << "it should scrape on along the wall";
        EXPECT_GT(car.CurrentSpeed(), 15.0f);
    } else {
        EXPECT_LT(along, 2.0f) << "the grip holds it to the wall";
    }
}

INSTANTIATE_TEST_SUITE_P(Vehicle, WallSlideTest,
                         ::testing::Values(WallCase{"SlipperyChassisSlides", 0.05f, true},
                                           WallCase{"GrippyChassisSticks", 1.0f, false}));

TEST_F(VehicleControllerTest, GivesUpPushingAtTheSpeedLimit) {
    VehicleController& car = BuildCar();
    car.maxSpeed = 30.0f;
    Settle();
    HoldAxes(0.0f, 1.0f);
    Run(8.0);
    EXPECT_GT(car.CurrentSpeed(), 25.0f);
    EXPECT_LT(car.CurrentSpeed(), 31.0f);
}

struct SteerCase {
    const char* name;
    float horizontal;
    float side;  // the sign of x the car should turn towards, driving off along +z
};

// Its name is the name the test goes by (CTest shows it in place of the index).
void PrintTo(const SteerCase& c, std::ostream* out) {
    *out << c.name;
}

class SteeringTest : public VehicleScene, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SteeringTest, TurnsTheHeadingTowardsTheSteeredSide) {
    const SteerCase& c = GetParam();
    VehicleController& car = BuildCar();
    Settle();
    HoldAxes(c.horizontal, 0.6f);
    Run(2.0);

    const engine::Vector3 forward = car.GetTransform().Forward();
    EXPECT_GT(forward.x * c.side, 0.3f) << "forward " << forward.x << " " << forward.z;
    EXPECT_GT(car.GetTransform().Position().x * c.side, 0.5f);
    EXPECT_GT(car.GetTransform().Up().y, 0.95f) << "the car should stay on its wheels";
}

INSTANTIATE_TEST_SUITE_P(Vehicle, SteeringTest,
                         ::testing::Values(SteerCase{"Right", 1.0f, 1.0f},
                                           SteerCase{"Left", -1.0f, -1.0f}));

// ----- Braking -----------------------------------------------------------------------------------

struct BrakeCase {
    const char* name;
    float vertical;  // held once the car is up to speed
    bool brakeButton;
    bool stops;  // within 2.5 s; otherwise still rolling faster than 10 km/h
};

// Its name is the name the test goes by (CTest shows it in place of the index).
void PrintTo(const BrakeCase& c, std::ostream* out) {
    *out << c.name;
}

class BrakeTest : public VehicleScene, public ::testing::WithParamInterface<BrakeCase> {};

TEST_P(BrakeTest, StopsTheCarOnlyWhenBraking) {
    const BrakeCase& c = GetParam();
    VehicleController& car = BuildCar();
    Settle();
    HoldAxes(0.0f, 1.0f);
    Run(3.0);
    ASSERT_GT(car.CurrentSpeed(), 30.0f);

    HoldAxes(0.0f, c.vertical);
    HoldBrake(c.brakeButton);
    Run(2.5);

    if (c.stops) {
        EXPECT_LT(car.CurrentSpeed(), 0.5f);
    } else {
        EXPECT_GT(car.CurrentSpeed(), 10.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Vehicle, BrakeTest,
    ::testing::Values(BrakeCase{"BrakeButton", 0.0f, true, true},
                      // The brake cuts the engine: holding the throttle as well still stops it.
                      BrakeCase{"BrakeButtonWithThrottleHeld", 1.0f, true, true},
                      BrakeCase{"PedalsReleasedCoasts", 0.0f, false, false}));

TEST_F(VehicleControllerTest, PullingBackWhileRollingForwardBrakesBeforeItReverses) {
    VehicleController& car = BuildCar();
    Settle();
    HoldAxes(0.0f, 1.0f);
    Run(3.0);
    ASSERT_GT(car.ForwardSpeed(), 35.0f);

    HoldAxes(0.0f, -1.0f);
    Run(0.5);
    // Braking at full force, not the engine's 3000 N the other way: a 0.5 s reverse push from
    // 40 km/h would take off about 7 km/h.
    EXPECT_LT(car.ForwardSpeed(), 25.0f);
    Run(3.5);
    EXPECT_LT(car.ForwardSpeed(), -5.0f) << "once stopped it should back up";
}

// ----- Driving from code -------------------------------------------------------------------------

TEST_F(VehicleControllerTest, DriveInputWinsOverTheAxesUntilCleared) {
    VehicleController& car = BuildCar();
    Settle();
    HoldAxes(1.0f, 1.0f);
    car.SetDriveInput(0.0f, -1.0f, false);
    EXPECT_TRUE(car.HasDriveInput());
    Run(2.0);
    EXPECT_LT(car.ForwardSpeed(), -5.0f) << "the override reverses against the held throttle";
    EXPECT_LT(std::abs(car.GetTransform().Forward().x), 0.05f) << "and holds the wheels straight";

    car.SetDriveInput(0.0f, 1.0f, true);
    Run(2.0);
    EXPECT_LT(car.CurrentSpeed(), 0.5f) << "the override's brake holds against its throttle";

    car.ClearDriveInput();
    EXPECT_FALSE(car.HasDriveInput());
    Run(2.0);
    EXPECT_GT(car.ForwardSpeed(), 10.0f) << "the axes drive again";
    EXPECT_GT(car.GetTransform().Forward().x, 0.1f) << "and steer right again";
}

TEST_F(VehicleControllerTest, ScreenControlsJoinTheAxesAndTheStrongerOfTheTwoWins) {
    VehicleController& car = BuildCar();
    Settle();
    // The thumb holds the gas while the keyboard steers.
    VehicleController::SetScreenControls(World(), {.steer = 0.0f, .throttle = 1.0f});
    HoldAxes(1.0f, 0.0f);
    Run(2.0);
    EXPECT_GT(car.ForwardSpeed(), 10.0f);
    EXPECT_GT(car.GetTransform().Forward().x, 0.1f);

    // The keyboard pulls back harder than the thumb pushes: the car brakes.
    const float before = car.ForwardSpeed();
    VehicleController::SetScreenControls(World(), {.steer = 0.0f, .throttle = 0.5f});
    HoldAxes(0.0f, -1.0f);
    Run(1.0);
    EXPECT_LT(car.ForwardSpeed(), before - 10.0f);

    // The screen's handbrake holds against the keyboard's throttle.
    VehicleController::SetScreenControls(World(), {.steer = 0.0f, .throttle = 0.0f, .brake = true});
    HoldAxes(0.0f, 1.0f);
    Run(3.0);
    EXPECT_LT(car.CurrentSpeed(), 0.5f);

    // Not a number from the screen reads as nothing pushed.
    VehicleController::SetScreenControls(World(), {.steer = std::nanf(""), .throttle = INFINITY});
    EXPECT_EQ(VehicleController::GetScreenControls(World()).steer, 0.0f);
    EXPECT_EQ(VehicleController::GetScreenControls(World()).throttle, 0.0f);
    VehicleController::ClearScreenControls(World());
}

TEST_F(VehicleControllerTest, NonFiniteDriveInputIsTreatedAsNeutral) {
    VehicleController& car = BuildCar();
    Settle();
    car.SetDriveInput(std::nanf(""), INFINITY, false);
    Run(1.0);
    EXPECT_TRUE(std::isfinite(car.GetTransform().Position().x));
    EXPECT_LT(car.CurrentSpeed(), 0.5f);
}

// ----- Game time ---------------------------------------------------------------------------------

TEST_F(VehicleControllerTest, StandsFrozenWhileTheTimeScaleIsZero) {
    VehicleController& car = BuildCar();
    Settle();
    HoldAxes(0.5f, 1.0f);
    Run(2.0);
    const engine::Vector3 position = car.GetTransform().Position();
    const float speed = car.CurrentSpeed();
    ASSERT_GT(speed, 10.0f);

    engine->GetWorld().GetTime().SetTimeScale(0.0f);
    Run(1.0);
    EXPECT_EQ(car.GetTransform().Position(), position);
    EXPECT_EQ(car.CurrentSpeed(), speed) << "the paused car keeps its speed for when play goes on";

    engine->GetWorld().GetTime().SetTimeScale(1.0f);
    Run(0.5);
    EXPECT_GT(glm::length(car.GetTransform().Position() - position), 1.0f);
}

// ----- Lifecycle ---------------------------------------------------------------------------------

TEST_F(VehicleControllerTest, DisabledControllerLeavesThePhysicsWorldAndComesBackEnabled) {
    VehicleController& car = BuildCar();
    Settle();
    HoldAxes(0.0f, 1.0f);
    Run(2.0);
    const float speed = car.CurrentSpeed();

    car.SetEnabled(false);
    EXPECT_FALSE(car.IsDriving());
    Run(2.0);
    // Without its wheels the chassis drops onto its box and slides: the held throttle must not
    // push it on.
    const float slidSpeed = glm::length(VelocityKmh(car));
    EXPECT_LT(slidSpeed, speed);

    car.SetEnabled(true);
    Run(3.0);
    EXPECT_TRUE(car.IsDriving());
    EXPECT_GT(car.ForwardSpeed(), slidSpeed + 10.0f);
}

TEST_F(VehicleControllerTest, DestroyingOneCarLeavesTheOthersDriving) {
    VehicleController& doomed = BuildCar({-5.0f, 1.0f, 0.0f}, 0.0f, "Doomed");
    VehicleController& other = BuildCar({5.0f, 1.0f, 0.0f}, 0.0f, "Other");
    Settle();
    HoldAxes(0.0f, 1.0f);
    Run(1.0);
    World().Destroy(doomed.GetObject());
    const float speed = other.CurrentSpeed();
    Run(1.0);
    EXPECT_EQ(World().Find("Doomed"), nullptr);
    EXPECT_GT(other.CurrentSpeed(), speed + 5.0f);
}

TEST_F(VehicleControllerTest, WithoutARigidbodyItSaysSoAndDoesNotDrive) {
    engine::SceneObject& object = World().CreateObject("Bare", World().ActiveSceneId());
    auto& car = object.AddComponent<VehicleController>();
    Run(0.5);
    EXPECT_FALSE(car.IsDriving());
    EXPECT_FALSE(car.WheelOnGround(0));
    EXPECT_TRUE(engine::Log::Contains("VehicleController on 'Bare' needs a Rigidbody"));
}

// ----- The mobile control scheme
// ------------------------------------------------------------------

TEST_F(VehicleControllerTest, MobileControllerKeepsEachSchemeAndRefusesOthers) {
    EXPECT_EQ(VehicleController::GetMobileController(World()), MobileController::TouchScreen);
    const engine::StaticInfo* setting =
        engine::Registry::Instance().Find("VehicleController")->FindStatic("mobileController");
    ASSERT_NE(setting, nullptr);

    for (int value : {1, 2, 3, 0}) {
        VehicleController::SetMobileController(World(), static_cast<MobileController>(value));
        EXPECT_EQ(static_cast<int>(VehicleController::GetMobileController(World())), value);
        EXPECT_EQ(setting->toText(World()), std::to_string(value))
            << "scripts read the same setting";
    }

    VehicleController::SetMobileController(World(), MobileController::SteeringWheel);
    for (int bad : {4, -1}) {
        VehicleController::SetMobileController(World(), static_cast<MobileController>(bad));
        EXPECT_EQ(VehicleController::GetMobileController(World()), MobileController::SteeringWheel);
    }
    EXPECT_EQ(engine::Log::Count("mobile control scheme"), 2u);
}

}  // namespace
}  // namespace vehicle_test
