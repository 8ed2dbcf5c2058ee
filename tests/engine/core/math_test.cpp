// The axis and Euler-angle conventions, which the cameras' numbers depend on to the digit.

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/math.h"

namespace {

using engine::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& wanted) {
    EXPECT_NEAR(actual.x, wanted.x, 1e-5f);
    EXPECT_NEAR(actual.y, wanted.y, 1e-5f);
    EXPECT_NEAR(actual.z, wanted.z, 1e-5f);
}

TEST(MathTest, EulerAnglesTurnTheForwardAxisAsTheConventionSays) {
    const float s15 = std::sin(glm::radians(15.0f));
    const float c15 = std::cos(glm::radians(15.0f));
    struct Case {
        Vector3 euler;
        Vector3 forward;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}},   {{15, 0, 0}, {0, -s15, c15}},   // positive x tilts forward down
        {{0, 90, 0}, {1, 0, 0}},                                  // positive y turns towards +x
        {{0, 0, 90}, {0, 0, 1}},                                  // z turns about forward itself
        {{90, 0, 0}, {0, -1, 0}}, {{15, 90, 0}, {c15, -s15, 0}},  // tilt first, then heading
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << " " << c.euler.y << " " << c.euler.z);
        ExpectNear(engine::QuaternionFromEuler(c.euler) * engine::kForward, c.forward);
    }
}

TEST(MathTest, ZTurnsFirstThenXThenY) {
    // With q = qy * qx * qz, the right axis after (0, 0, 90) then x = 90 shows the order.
    const auto q = engine::QuaternionFromEuler({90, 0, 90});
    ExpectNear(q * engine::kRight, {0, 0, 1} /* right rolled to up, then tilted to forward */);
    const auto manual = engine::AngleAxis(0, engine::kUp) * engine::AngleAxis(90, engine::kRight) *
                        engine::AngleAxis(90, engine::kForward);
    ExpectNear(manual * engine::kRight, q * engine::kRight);
}

TEST(MathTest, EulerAnglesComeBackInTheRangeZeroTo360) {
    const Vector3 cases[] = {{10, 20, 30},  {350, 10, 0},  {0, 270, 0},
                             {45, 180, 90}, {-30, -90, 0}, {89, 1, 2}};
    for (const Vector3& e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << " " << e.y << " " << e.z);
        const Vector3 back = engine::EulerFromQuaternion(engine::QuaternionFromEuler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // The same rotation, whatever the angles' form.
        const auto a = engine::QuaternionFromEuler(e);
        const auto b = engine::QuaternionFromEuler(back);
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
    }
    ExpectNear(engine::EulerFromQuaternion(engine::QuaternionFromEuler({-30, -90, 0})),
               {330, 270, 0});
}

TEST(MathTest, LookRotationFacesTheDirectionWithTheWorldsUp) {
    const Vector3 direction = glm::normalize(Vector3(0, -1, 2));
    const auto q = engine::LookRotation(direction);
    ExpectNear(q * engine::kForward, direction);
    EXPECT_NEAR((q * engine::kRight).y, 0.0f, 1e-6f) << "no roll";
    // Straight down still gives a valid rotation.
    ExpectNear(engine::LookRotation({0, -1, 0}) * engine::kForward, {0, -1, 0});
}

}  // namespace

// Nlerp stands in for slerp between animation keys: it must meet both ends, take the shorter arc
// whichever sign a key was written with, and stay within a fraction of a degree of slerp over
// the turns that neighbouring keys make.
TEST(MathTest, NlerpMeetsItsEndsTakesTheShorterArcAndFollowsSlerp) {
    using engine::AngleAxis;
    using engine::Nlerp;
    using engine::Quaternion;
    const Quaternion a = AngleAxis(10.0f, Vector3(0, 1, 0));
    const Quaternion b = AngleAxis(70.0f, Vector3(0, 1, 0));
    EXPECT_LT(glm::angle(Nlerp(a, b, 0.0f) * glm::inverse(a)), 1e-3f);
    EXPECT_LT(glm::angle(Nlerp(a, b, 1.0f) * glm::inverse(b)), 1e-3f);
    const Quaternion half = Nlerp(a, -b, 0.5f);  // -b is b written the other way round
    EXPECT_NEAR(glm::degrees(glm::angle(half * glm::inverse(a))), 30.0f, 0.1f)
        << "went the long way round";
    for (float t : {0.1f, 0.25f, 0.5f, 0.75f, 0.9f}) {
        SCOPED_TRACE(t);
        const Quaternion n = Nlerp(a, b, t);
        const Quaternion s = glm::slerp(a, b, t);
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
        EXPECT_LT(glm::degrees(glm::angle(n * glm::inverse(s))), 0.5f);
    }
}
