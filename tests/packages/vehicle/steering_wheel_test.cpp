// The on-screen steering wheel's turning: following the finger round the hub (across the seam
// at ±180 degrees too), the stops, the hub where nothing turns, and the way back once let go.

#include "packages/vehicle/steering_wheel.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

namespace vehicle {
namespace {

// A point on a circle of radius 100 at `degrees` counter-clockwise from the right.
engine::Vector2 At(float degrees) {
    const float r = glm::radians(degrees);
    return {100.0f * std::cos(r), 100.0f * std::sin(r)};
}

TEST(SteeringWheelTest, TurnsAsFarAsTheFingerGoesRoundWithinTheStops) {
    struct Case {
        const char* name;
        float grab;                // where the finger takes hold, degrees
        std::vector<float> drags;  // where it goes, frame by frame
        float turn;                // the wheel's turn after, degrees (right > 0)
    };
    const Case cases[] = {
        {"a quarter turn clockwise from the top", 90, {60, 30, 0}, 90},
        {"a quarter turn counter-clockwise", 90, {120, 150, 180}, -90},
        {"across the seam at the left", 170, {-170, -150}, -40},
        {"grabbing anywhere turns nothing", -45, {}, 0},
        {"past the right stop it stays there", 90, {45, 0, -45, -90, -135}, 120},
        {"back from the stop at once", 90, {45, 0, -45, -90, -135, -90}, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SteeringWheel wheel;
        wheel.Grab(At(c.grab));
        for (float d : c.drags)
            wheel.Drag(At(d));
        EXPECT_NEAR(wheel.Turn(), c.turn, 1e-3f);
        EXPECT_NEAR(wheel.Steer(), c.turn / wheel.maxTurn, 1e-5f);
    }
}

TEST(SteeringWheelTest, AFingerOverTheHubTurnsNothingUntilItMovesOut) {
    SteeringWheel wheel;
    wheel.Grab(At(90));
    wheel.Drag({5.0f, -5.0f});  // through the hub to the other side
    wheel.Drag(At(-90));
    EXPECT_NEAR(wheel.Turn(), 0.0f, 1e-3f) << "the jump across the hub is not a half turn";
    wheel.Drag(At(-120));
    EXPECT_NEAR(wheel.Turn(), 30.0f, 1e-3f);

    SteeringWheel fromHub;
    fromHub.Grab({1.0f, 1.0f});
    fromHub.Drag(At(0));
    fromHub.Drag(At(-30));
    EXPECT_NEAR(fromHub.Turn(), 30.0f, 1e-3f) << "the angle counts from where it left the hub";
}

TEST(SteeringWheelTest, LetGoItTurnsBackToStraightAtItsSpeedAndHeldItStays) {
    SteeringWheel wheel;
    wheel.Grab(At(90));
    wheel.Drag(At(0));
    wheel.Update(1.0f);
    EXPECT_NEAR(wheel.Turn(), 90.0f, 1e-3f) << "held, the wheel does not spring back";

    wheel.Release();
    wheel.Update(0.125f);  // 45 degrees at 360 a second
    EXPECT_NEAR(wheel.Turn(), 45.0f, 1e-3f);
    wheel.Update(1.0f);
    EXPECT_EQ(wheel.Turn(), 0.0f) << "and stops at straight, not beyond";
    wheel.Drag(At(45));
    EXPECT_EQ(wheel.Turn(), 0.0f) << "a wheel nobody holds follows no finger";
}

}  // namespace
}  // namespace vehicle
