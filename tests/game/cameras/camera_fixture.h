#pragma once
// The fixture of the camera tests: a headless engine on the common test assets, with the camera
// and its target made in code in the active scene, and comparisons of placements and headings
// to the precision the cameras are expected to keep.

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"

namespace game_test {

// Positions agree to this many world units, angles to this many degrees.
inline constexpr float kPositionTolerance = 1e-4f;
inline constexpr float kAngleTolerance = 1e-3f;

inline float Radians(float degrees) {
    return degrees * 3.14159265358979323846f / 180.0f;
}

// The distance between two headings, the shorter way round (0 to 180).
inline float AngleBetween(float a, float b) {
    const float d = engine::WrapDegrees(a - b);
    return std::min(d, 360.0f - d);
}

// Reference rotations written out from the engine's axis convention (x right, y up, z forward;
// a positive yaw turns forward towards +x, a positive tilt turns it down), so that the tests do
// not lean on the engine's own Euler code.
inline engine::Vector3 TurnY(const engine::Vector3& v, float yawDegrees) {
    const float s = std::sin(Radians(yawDegrees));
    const float c = std::cos(Radians(yawDegrees));
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}
inline engine::Vector3 TiltX(const engine::Vector3& v, float tiltDegrees) {
    const float s = std::sin(Radians(tiltDegrees));
    const float c = std::cos(Radians(tiltDegrees));
    return {v.x, v.y * c - v.z * s, v.y * s + v.z * c};
}

#define EXPECT_VEC3_NEAR(actual, expected)                                \
    do {                                                                  \
        const engine::Vector3 hsActual = (actual);                        \
        const engine::Vector3 hsExpected = (expected);                    \
        EXPECT_NEAR(hsActual.x, hsExpected.x, kPositionTolerance) << "x"; \
        EXPECT_NEAR(hsActual.y, hsExpected.y, kPositionTolerance) << "y"; \
        EXPECT_NEAR(hsActual.z, hsExpected.z, kPositionTolerance) << "z"; \
    } while (false)

#define EXPECT_HEADING(actual, expected)                           \
    EXPECT_LT(AngleBetween((actual), (expected)), kAngleTolerance) \
        << "heading " << (actual) << " wanted " << (expected)

// Moves and turns its object in the per-frame step, as a player's character would before the
// cameras run.
class TargetMover : public engine::Component {
public:
    engine::Vector3 step{0.0f};  // world units per frame
    float turn = 0.0f;           // degrees of yaw per frame

    void Update() override {
        GetTransform().SetPosition(GetTransform().Position() + step);
        GetTransform().Rotate({0.0f, turn, 0.0f}, engine::Space::World);
    }
};

class CameraTest : public test::EngineTest {
protected:
    // An object of the active scene at `position` with Euler angles `euler`.
    engine::SceneObject& MakeObject(const std::string& name, const engine::Vector3& position,
                                    const engine::Vector3& euler = engine::Vector3(0.0f)) {
        engine::SceneObject& object = World().CreateObject(name, World().ActiveSceneId());
        object.transform.SetPosition(position);
        object.transform.SetEulerAngles(euler);
        return object;
    }

    // The yaw the engine reports for the object.
    static float Yaw(const engine::SceneObject& object) { return object.transform.EulerAngles().y; }

    // True when the object's forward points at `point` (to the angle tolerance).
    static ::testing::AssertionResult FacesPoint(const engine::SceneObject& object,
                                                 const engine::Vector3& point) {
        const engine::Vector3 wanted = glm::normalize(point - object.transform.Position());
        const engine::Vector3 forward = object.transform.Forward();
        // atan2 keeps its precision for small angles, where acos of a float does not.
        const float degrees =
            std::atan2(glm::length(glm::cross(wanted, forward)), glm::dot(wanted, forward)) *
            180.0f / 3.14159265358979323846f;
        // Looking at a point with the world's up as up leaves the camera's right level.
        const float roll = std::abs(object.transform.Right().y);
        if (degrees < 0.01f && roll < 1e-4f) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "forward is " << degrees << " degrees off the point, right tilts by " << roll;
    }
};

}  // namespace game_test
