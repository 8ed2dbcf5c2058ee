// The orbit camera's placement: distance, tilt and heading, the zoom and tilt controls and their
// limits, and what it does without a target. The see-through scenery is in its own file.

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/runtime/services_all.h"
#include "game/cameras/arpg_follow_camera_controller.h"
#include "game/cameras/camera_fixture.h"

namespace game_test {
namespace {

using game::ARPGFollowCameraController;

class OrbitCameraTest : public CameraTest {
protected:
    ARPGFollowCameraController& MakeRig(float cameraYaw = 0.0f, float targetYaw = 0.0f) {
        target = &MakeObject("Player", {0.0f, 0.0f, 0.0f}, {0.0f, targetYaw, 0.0f});
        // Anywhere: the camera is moved onto the target before its first frame.
        camera = &MakeObject("Camera", {50.0f, 7.0f, 3.0f}, {0.0f, cameraYaw, 0.0f});
        auto& orbit = camera->AddComponent<ARPGFollowCameraController>();
        orbit.target = target;
        return orbit;
    }

    // Where the camera belongs, worked out from the target's placement by hand.
    engine::Vector3 Expected(float distance, float tilt, float yaw, float height = 2.0f) const {
        const engine::Vector3 back = TurnY(TiltX(engine::kForward, tilt), yaw) * distance;
        return target->transform.Position() - back + engine::Vector3(0.0f, height, 0.0f);
    }
    engine::Vector3 LookPoint(float height = 2.0f) const {
        return target->transform.Position() + engine::Vector3(0.0f, height, 0.0f);
    }

    engine::SceneObject* target = nullptr;
    engine::SceneObject* camera = nullptr;
};

TEST_F(OrbitCameraTest, SettlesBehindTheTargetAtDefaultDistanceHeightAndTilt) {
    MakeRig(/*cameraYaw=*/120.0f);
    engine->Step();
    // 3 per second at 1/60 s: a twentieth of the 120 degrees in the first frame.
    EXPECT_HEADING(Yaw(*camera), 114.0f);
    EXPECT_VEC3_NEAR(camera->transform.Position(), Expected(10.0f, 15.0f, 114.0f));
    EXPECT_TRUE(FacesPoint(*camera, LookPoint()));

    Frames(599);
    const float tilt = Radians(15.0f);
    EXPECT_VEC3_NEAR(
        camera->transform.Position(),
        (engine::Vector3{0.0f, 2.0f + 10.0f * std::sin(tilt), -10.0f * std::cos(tilt)}));
    EXPECT_TRUE(FacesPoint(*camera, {0.0f, 2.0f, 0.0f}));
    EXPECT_HEADING(Yaw(*camera), 0.0f);
}

TEST_F(OrbitCameraTest, PlacesItselfWhereTheTargetMovedAndTurnedThisFrame) {
    auto& orbit = MakeRig();
    orbit.rotationDamping = 600.0f;  // the heading follows at once
    orbit.startingDistance = 6.0f;
    orbit.targetHeight = 1.5f;
    orbit.camXAngle = 30.0f;
    auto& mover = target->AddComponent<TargetMover>();
    mover.step = {0.2f, 0.01f, -0.1f};
    mover.turn = -3.0f;
    for (int frame = 1; frame <= 30; ++frame) {
        SCOPED_TRACE(frame);
        engine->Step();
        EXPECT_HEADING(Yaw(*camera), Yaw(*target));
        EXPECT_VEC3_NEAR(camera->transform.Position(), Expected(6.0f, 30.0f, Yaw(*target), 1.5f));
        EXPECT_TRUE(FacesPoint(*camera, LookPoint(1.5f)));
    }
    EXPECT_HEADING(Yaw(*target), 270.0f);
}

TEST_F(OrbitCameraTest, PlacementChangedElsewhereIsOverriddenFromTheCamerasActualHeading) {
    MakeRig();
    Frames(2);
    // Moved away: the next frame puts it back.
    camera->transform.SetPosition({100.0f, 100.0f, 100.0f});
    engine->Step();
    EXPECT_VEC3_NEAR(camera->transform.Position(), Expected(10.0f, 15.0f, 0.0f));
    // Turned: the heading is not remembered, so the swing back starts from the new yaw.
    camera->transform.SetEulerAngles({0.0f, 90.0f, 0.0f});
    engine->Step();
    EXPECT_HEADING(Yaw(*camera), 85.5f);
    EXPECT_VEC3_NEAR(camera->transform.Position(), Expected(10.0f, 15.0f, 85.5f));
}

// ----- Zoom ------------------------------------------------------------------------------------

// The distance wanted after a number of frames of 1/60 s.
using Checkpoints = std::vector<std::pair<int, float>>;

struct ZoomCase {
    float scroll;  // "Mouse ScrollWheel", held every frame
    Checkpoints distances;
};

void PrintTo(const ZoomCase& c, std::ostream* os) {
    *os << "scroll " << c.scroll;
}

class OrbitCameraZoomTest : public OrbitCameraTest,
                            public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(OrbitCameraZoomTest, MovesAtZoomSpeedByTheAxisSignAndStopsAtTheLimits) {
    const ZoomCase& c = GetParam();
    auto& orbit = MakeRig();
    engine->GetInput().SetAxisValue("Mouse ScrollWheel", c.scroll);
    int frame = 0;
    for (const auto& [until, distance] : c.distances) {
        for (; frame < until; ++frame) {
            engine->Step();
            ASSERT_GE(orbit.startingDistance, 3.0f) << "frame " << frame + 1;
            ASSERT_LE(orbit.startingDistance, 20.0f) << "frame " << frame + 1;
            // This frame's zoom is already in this frame's placement.
            ASSERT_NEAR(glm::distance(camera->transform.Position(), LookPoint()),
                        orbit.startingDistance, kPositionTolerance)
                << "frame " << frame + 1;
        }
        EXPECT_NEAR(orbit.startingDistance, distance, kPositionTolerance) << "frame " << until;
    }
}

// Zooming in from 10 at 20 per second reaches 3 at frame 21 (0.35 s); zooming out reaches 20 at
// frame 30 (0.5 s). Only the axis's sign counts.
const Checkpoints kZoomIn{{20, 10.0f - 20.0f / 3.0f}, {21, 3.0f}, {60, 3.0f}};
const Checkpoints kZoomOut{{29, 20.0f - 1.0f / 3.0f}, {30, 20.0f}, {60, 20.0f}};

INSTANTIATE_TEST_SUITE_P(Scroll, OrbitCameraZoomTest,
                         ::testing::Values(ZoomCase{1.0f, kZoomIn}, ZoomCase{0.01f, kZoomIn},
                                           ZoomCase{40.0f, kZoomIn}, ZoomCase{-1.0f, kZoomOut},
                                           ZoomCase{-0.01f, kZoomOut},
                                           ZoomCase{0.0f, {{60, 10.0f}}}));

// ----- Tilt ------------------------------------------------------------------------------------

struct TiltCase {
    bool fire3;    // the tilt button held
    float mouseY;  // "Mouse Y", held every frame
    Checkpoints angles;
};

void PrintTo(const TiltCase& c, std::ostream* os) {
    *os << (c.fire3 ? "Fire3 held" : "Fire3 up") << ", Mouse Y " << c.mouseY;
}

class OrbitCameraTiltTest : public OrbitCameraTest,
                            public ::testing::WithParamInterface<TiltCase> {};

TEST_P(OrbitCameraTiltTest, MovesAtCamRotationSpeedOnlyWhileFire3IsHeldWithin0And90) {
    const TiltCase& c = GetParam();
    auto& orbit = MakeRig();
    engine->GetInput().SetAxisValue("Mouse Y", c.mouseY);
    engine->GetInput().SetButtonState("Fire3", c.fire3);
    int frame = 0;
    for (const auto& [until, angle] : c.angles) {
        for (; frame < until; ++frame) {
            engine->Step();
            ASSERT_GE(orbit.camXAngle, 0.0f) << "frame " << frame + 1;
            ASSERT_LE(orbit.camXAngle, 90.0f) << "frame " << frame + 1;
            // This frame's tilt is already in this frame's placement.
            const engine::Vector3 fromTarget = camera->transform.Position();
            const float tilt = Radians(orbit.camXAngle);
            ASSERT_NEAR(fromTarget.y, 2.0f + 10.0f * std::sin(tilt), kPositionTolerance)
                << "frame " << frame + 1;
            ASSERT_NEAR(glm::length(engine::Vector2(fromTarget.x, fromTarget.z)),
                        10.0f * std::cos(tilt), kPositionTolerance)
                << "frame " << frame + 1;
        }
        EXPECT_NEAR(orbit.camXAngle, angle, kAngleTolerance) << "frame " << until;
    }
}

// From 15 at 70 degrees per second: 50 after half a second, 90 from frame 65 on, 0 from 13 on.
INSTANTIATE_TEST_SUITE_P(
    Fire3AndMouseY, OrbitCameraTiltTest,
    ::testing::Values(
        TiltCase{
            true, 1.0f, {{30, 50.0f}, {64, 15.0f + 70.0f * 64 / 60}, {65, 90.0f}, {600, 90.0f}}},
        TiltCase{true, -1.0f, {{12, 1.0f}, {13, 0.0f}, {600, 0.0f}}},
        TiltCase{true, 0.001f, {{30, 50.0f}}}, TiltCase{true, -25.0f, {{6, 8.0f}}},
        TiltCase{true, 0.0f, {{120, 15.0f}}}, TiltCase{false, 1.0f, {{600, 15.0f}}},
        TiltCase{false, -1.0f, {{600, 15.0f}}}));

// ----- Heading ---------------------------------------------------------------------------------

struct HeadingCase {
    float rotationDamping;
    float cameraYaw;  // the camera's heading before the first frame
    float targetYaw;
    float yawAfterOneFrame;
    float yawAfterTwoFrames;
};

void PrintTo(const HeadingCase& c, std::ostream* os) {
    *os << "rotationDamping " << c.rotationDamping << ", from " << c.cameraYaw << " to "
        << c.targetYaw;
}

class OrbitCameraHeadingTest : public OrbitCameraTest,
                               public ::testing::WithParamInterface<HeadingCase> {};

TEST_P(OrbitCameraHeadingTest, SwingsByRotationDampingTimesFrameTimeTheShorterWay) {
    const HeadingCase& c = GetParam();
    MakeRig(c.cameraYaw, c.targetYaw).rotationDamping = c.rotationDamping;
    for (const float yaw : {c.yawAfterOneFrame, c.yawAfterTwoFrames}) {
        engine->Step();
        EXPECT_HEADING(Yaw(*camera), yaw);
        EXPECT_VEC3_NEAR(camera->transform.Position(), Expected(10.0f, 15.0f, yaw));
        EXPECT_TRUE(FacesPoint(*camera, LookPoint()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Damping, OrbitCameraHeadingTest,
    ::testing::Values(
        // A twentieth of the remaining turn per frame at 3 per second.
        HeadingCase{3.0f, 0.0f, 135.0f, 6.75f, 13.1625f},
        HeadingCase{3.0f, 350.0f, 10.0f, 351.0f, 351.95f},
        HeadingCase{3.0f, 10.0f, 350.0f, 9.0f, 8.05f},
        // rotationDamping × frame time at 1 or more takes the target's heading at once.
        HeadingCase{60.0f, 0.0f, 135.0f, 135.0f, 135.0f},
        HeadingCase{600.0f, 350.0f, 10.0f, 10.0f, 10.0f},
        HeadingCase{0.0f, 40.0f, 135.0f, 40.0f, 40.0f}));

// ----- Time and a missing target ---------------------------------------------------------------

TEST_F(OrbitCameraTest, StandsStillWhileGameTimeIsStopped) {
    auto& orbit = MakeRig();
    Frames(2);
    engine->GetWorld().GetTime().SetTimeScale(0.0f);
    engine->GetInput().SetAxisValue("Mouse ScrollWheel", 1.0f);
    engine->GetInput().SetAxisValue("Mouse Y", 1.0f);
    engine->GetInput().SetButtonState("Fire3", true);
    target->transform.SetEulerAngles({0.0f, 90.0f, 0.0f});
    Frames(30);
    EXPECT_EQ(orbit.startingDistance, 10.0f);
    EXPECT_EQ(orbit.camXAngle, 15.0f);
    EXPECT_HEADING(Yaw(*camera), 0.0f);

    engine->GetWorld().GetTime().SetTimeScale(1.0f);
    Frames(1);
    EXPECT_LT(orbit.startingDistance, 10.0f);
    EXPECT_GT(orbit.camXAngle, 15.0f);
    EXPECT_HEADING(Yaw(*camera), 4.5f);
}

TEST_F(OrbitCameraTest, WithoutATargetWarnsOnceAndIdlesUntilItHasOne) {
    engine::SceneObject& player = MakeObject("Player", {3.0f, 0.0f, 4.0f});
    const engine::Vector3 place{1.0f, 2.0f, 3.0f};
    engine::SceneObject& rig = MakeObject("Camera", place, {0.0f, 30.0f, 0.0f});
    const engine::Quaternion rotation = rig.transform.Rotation();
    auto& orbit = rig.AddComponent<ARPGFollowCameraController>();
    engine->GetInput().SetAxisValue("Mouse ScrollWheel", 1.0f);
    Frames(10);
    const std::vector<std::string> lines = engine::Log::Tail(engine::Log::kRetainedLines);
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         std::string("No taget added, please add target Game object ")),
              1);
    EXPECT_EQ(rig.transform.Position(), place);
    EXPECT_EQ(rig.transform.Rotation(), rotation);
    EXPECT_EQ(orbit.startingDistance, 10.0f);

    // Given a target later, it starts working in the next frame.
    orbit.target = &player;
    target = &player;
    camera = &rig;
    Frames(1);
    EXPECT_LT(orbit.startingDistance, 10.0f);
    EXPECT_VEC3_NEAR(rig.transform.Position(),
                     Expected(orbit.startingDistance, 15.0f, 30.0f - 0.05f * 30.0f));
    EXPECT_TRUE(FacesPoint(rig, LookPoint()));
}

TEST_F(OrbitCameraTest, IdlesOnceTheTargetIsDestroyed) {
    MakeRig();
    Frames(3);
    World().Destroy(*target);
    Frames(1);
    const engine::Vector3 position = camera->transform.Position();
    const engine::Quaternion rotation = camera->transform.Rotation();
    engine->GetInput().SetAxisValue("Mouse ScrollWheel", -1.0f);
    Frames(10);
    EXPECT_EQ(camera->transform.Position(), position);
    EXPECT_EQ(camera->transform.Rotation(), rotation);
    EXPECT_EQ(camera->GetComponent<ARPGFollowCameraController>()->startingDistance, 10.0f);
}

}  // namespace
}  // namespace game_test
