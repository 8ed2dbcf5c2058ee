// The three small cameras: FollowCamera (fixed offset, swings after the target's heading),
// MouseAimCamera (turns the target with "Mouse X", fixed -30 degree tilt) and LookAtCamera
// (only turns). Every placement is checked against the offset turned by hand-written rotations.

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/runtime/services_all.h"
#include "game/cameras/camera_fixture.h"
#include "game/cameras/follow_camera.h"
#include "game/cameras/look_at_camera.h"
#include "game/cameras/mouse_aim_camera.h"

namespace game_test {
namespace {

using game::FollowCamera;
using game::LookAtCamera;
using game::MouseAimCamera;

// ----- FollowCamera ----------------------------------------------------------------------------

class FollowCameraTest : public CameraTest {
protected:
    // The camera 4 above and 8 behind the target: target minus camera is (0, -4, 8).
    static constexpr engine::Vector3 kOffset{0.0f, -4.0f, 8.0f};

    FollowCamera& MakeRig(float damping, float targetYaw, float cameraYaw = 0.0f) {
        target = &MakeObject("Player", {0.0f, 0.0f, 0.0f}, {0.0f, targetYaw, 0.0f});
        camera = &MakeObject("Camera", -kOffset, {0.0f, cameraYaw, 0.0f});
        auto& follow = camera->AddComponent<FollowCamera>();
        follow.target = target;
        follow.damping = damping;
        return follow;
    }
    // Where the camera belongs for a heading of `yaw`, and that it faces the target from there.
    void ExpectPlaced(float yaw) {
        const engine::Vector3 focus = target->transform.Position();
        EXPECT_HEADING(Yaw(*camera), yaw);
        EXPECT_VEC3_NEAR(camera->transform.Position(), focus - TurnY(kOffset, yaw));
        EXPECT_TRUE(FacesPoint(*camera, focus));
    }

    engine::SceneObject* target = nullptr;
    engine::SceneObject* camera = nullptr;
};

TEST_F(FollowCameraTest, WithFullDampingTakesTheTargetsHeadingAndPositionEachFrame) {
    MakeRig(1.0f, 0.0f);
    auto& mover = target->AddComponent<TargetMover>();
    mover.step = {0.1f, 0.0f, 0.05f};
    mover.turn = 1.5f;
    for (int frame = 1; frame <= 40; ++frame) {
        SCOPED_TRACE(frame);
        engine->Step();
        // The target moved in this frame's per-frame step; the camera already answers it.
        EXPECT_VEC3_NEAR(target->transform.Position(), mover.step * static_cast<float>(frame));
        ExpectPlaced(Yaw(*target));
    }
    EXPECT_HEADING(Yaw(*target), 60.0f);
}

struct DampingCase {
    float damping;
    float yawAfterOneFrame;  // after the target turned from 0 to 40
    float yawAfterTwoFrames;
};

void PrintTo(const DampingCase& c, std::ostream* os) {
    *os << "damping " << c.damping;
}

class FollowCameraDampingTest : public FollowCameraTest,
                                public ::testing::WithParamInterface<DampingCase> {};

TEST_P(FollowCameraDampingTest, TakesThatFractionOfTheRemainingTurnEachFrame) {
    const DampingCase c = GetParam();
    MakeRig(c.damping, 0.0f);
    engine->Step();
    ExpectPlaced(0.0f);

    target->transform.SetEulerAngles({0.0f, 40.0f, 0.0f});
    engine->Step();
    ExpectPlaced(c.yawAfterOneFrame);
    engine->Step();
    ExpectPlaced(c.yawAfterTwoFrames);
}

INSTANTIATE_TEST_SUITE_P(
    Fractions, FollowCameraDampingTest,
    ::testing::Values(DampingCase{1.0f, 40.0f, 40.0f}, DampingCase{0.5f, 20.0f, 30.0f},
                      DampingCase{0.25f, 10.0f, 17.5f}, DampingCase{0.0f, 0.0f, 0.0f},
                      // Outside 0..1 counts as the nearer end.
                      DampingCase{1.5f, 40.0f, 40.0f}, DampingCase{-0.5f, 0.0f, 0.0f}));

TEST_F(FollowCameraTest, HalfDampingTurnsFrom350To10ByTenDegreesThroughZero) {
    MakeRig(0.5f, 350.0f, 350.0f);
    engine->Step();
    ExpectPlaced(350.0f);

    target->transform.SetEulerAngles({0.0f, 10.0f, 0.0f});
    engine->Step();
    // The long way round would have put the camera at 180, in front of the target.
    ExpectPlaced(0.0f);
    EXPECT_VEC3_NEAR(camera->transform.Position(), (engine::Vector3{0.0f, 4.0f, -8.0f}));
    engine->Step();
    ExpectPlaced(5.0f);
}

TEST_F(FollowCameraTest, ZeroDampingKeepsTheHeadingButFollowsAtTheTurnedOffset) {
    MakeRig(0.0f, 0.0f, 25.0f);
    auto& mover = target->AddComponent<TargetMover>();
    mover.step = {-0.2f, 0.05f, 0.3f};
    mover.turn = 4.0f;
    for (int frame = 1; frame <= 30; ++frame) {
        SCOPED_TRACE(frame);
        engine->Step();
        ExpectPlaced(25.0f);
    }
    EXPECT_HEADING(Yaw(*target), 120.0f);  // the target did turn; the camera did not follow
}

// ----- MouseAimCamera --------------------------------------------------------------------------

struct AimCase {
    float axis;         // "Mouse X", held every frame
    float rotateSpeed;  // degrees per unit of the axis
    float turn;         // degrees the target turns per frame
};

void PrintTo(const AimCase& c, std::ostream* os) {
    *os << "axis " << c.axis << ", rotateSpeed " << c.rotateSpeed;
}

class MouseAimCameraTest : public CameraTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(MouseAimCameraTest, TurnsTheTargetByAxisTimesSpeedAndSitsBehindItTiltedBy30) {
    const AimCase c = GetParam();
    const engine::Vector3 start{1.0f, 0.0f, 2.0f};
    const engine::Vector3 offset{0.0f, -3.0f, 10.0f};  // target minus camera, as placed
    engine::SceneObject& target = MakeObject("Player", start, {0.0f, 20.0f, 0.0f});
    engine::SceneObject& camera = MakeObject("Camera", start - offset);
    auto& aim = camera.AddComponent<MouseAimCamera>();
    aim.target = &target;
    aim.rotateSpeed = c.rotateSpeed;
    ASSERT_TRUE(engine->GetInput().SetAxisValue("Mouse X", c.axis));

    for (int frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE(frame);
        engine->Step();
        const float yaw = 20.0f + c.turn * static_cast<float>(frame);
        // Turned about its own vertical axis only: no tilt or roll creeps in, and it stays put.
        EXPECT_HEADING(Yaw(target), yaw);
        EXPECT_HEADING(target.transform.EulerAngles().x, 0.0f);
        EXPECT_HEADING(target.transform.EulerAngles().z, 0.0f);
        EXPECT_VEC3_NEAR(target.transform.Position(), start);
        // From the first frame on, the camera is where the tilted, turned offset puts it.
        EXPECT_VEC3_NEAR(camera.transform.Position(), start - TurnY(TiltX(offset, -30.0f), yaw));
        EXPECT_TRUE(FacesPoint(camera, start));
    }
}

INSTANTIATE_TEST_SUITE_P(Axes, MouseAimCameraTest,
                         ::testing::Values(AimCase{0.0f, 2.0f, 0.0f}, AimCase{3.0f, 2.0f, 6.0f},
                                           AimCase{-3.0f, 2.0f, -6.0f}, AimCase{3.0f, 0.5f, 1.5f},
                                           AimCase{4.0f, 0.0f, 0.0f}));

TEST_F(CameraTest, MouseAimCameraTurnsATiltedTargetAboutItsOwnUp) {
    // A character standing on a slope: its up is not the world's.
    engine::SceneObject& target = MakeObject("Player", {0.0f, 0.0f, 0.0f}, {10.0f, 20.0f, 5.0f});
    engine::SceneObject& camera = MakeObject("Camera", {0.0f, 3.0f, -10.0f});
    camera.AddComponent<MouseAimCamera>().target = &target;
    engine->GetInput().SetAxisValue("Mouse X", 3.0f);
    const engine::Vector3 up = target.transform.Up();
    const engine::Vector3 forward = target.transform.Forward();
    engine->Step();
    EXPECT_VEC3_NEAR(target.transform.Up(), up);
    // Forward turned by 6 degrees, to the right, about that up.
    const engine::Vector3 turned = target.transform.Forward();
    const float degrees =
        std::atan2(glm::dot(glm::cross(forward, turned), up), glm::dot(forward, turned)) * 180.0f /
        3.14159265358979323846f;
    EXPECT_NEAR(degrees, 6.0f, kAngleTolerance);
}

TEST_F(CameraTest, MouseAimCameraFollowsATargetThatMovesItself) {
    const engine::Vector3 offset{2.0f, -1.0f, 6.0f};
    engine::SceneObject& target = MakeObject("Player", {0.0f, 0.0f, 0.0f});
    engine::SceneObject& camera = MakeObject("Camera", -offset);
    camera.AddComponent<MouseAimCamera>().target = &target;
    auto& mover = target.AddComponent<TargetMover>();
    mover.step = {0.0f, 0.0f, 0.25f};
    mover.turn = 2.0f;
    engine->GetInput().SetAxisValue("Mouse X", 1.0f);
    for (int frame = 1; frame <= 20; ++frame) {
        SCOPED_TRACE(frame);
        engine->Step();
        // The target's own turn this frame plus the pointer's 2 degrees.
        const float yaw = 4.0f * static_cast<float>(frame);
        EXPECT_HEADING(Yaw(target), yaw);
        const engine::Vector3 focus = target.transform.Position();
        EXPECT_VEC3_NEAR(camera.transform.Position(), focus - TurnY(TiltX(offset, -30.0f), yaw));
        EXPECT_TRUE(FacesPoint(camera, focus));
    }
}

// ----- LookAtCamera ----------------------------------------------------------------------------

TEST_F(CameraTest, LookAtCameraTurnsToTheTargetAndNeverMoves) {
    const engine::Vector3 place{4.0f, 3.0f, -2.0f};
    engine::SceneObject& target = MakeObject("Player", {0.0f, 0.0f, 5.0f});
    engine::SceneObject& camera = MakeObject("Camera", place, {10.0f, 200.0f, 30.0f});
    camera.AddComponent<LookAtCamera>().target = &target;
    auto& mover = target.AddComponent<TargetMover>();
    mover.step = {-0.3f, 0.05f, 0.1f};
    mover.turn = 3.0f;
    for (int frame = 1; frame <= 30; ++frame) {
        SCOPED_TRACE(frame);
        engine->Step();
        EXPECT_EQ(camera.transform.Position(), place);
        // The roll of 30 it was placed with is gone: the world's up is its up.
        EXPECT_TRUE(FacesPoint(camera, target.transform.Position()));
    }
}

// ----- Without a target ------------------------------------------------------------------------

struct CameraKind {
    const char* name;
    std::function<void(engine::SceneObject& camera, engine::SceneObject* target)> add;
};

const CameraKind kCameraKinds[] = {
    {"FollowCamera", [](engine::SceneObject& c,
                        engine::SceneObject* t) { c.AddComponent<FollowCamera>().target = t; }},
    {"MouseAimCamera", [](engine::SceneObject& c,
                          engine::SceneObject* t) { c.AddComponent<MouseAimCamera>().target = t; }},
    {"LookAtCamera", [](engine::SceneObject& c,
                        engine::SceneObject* t) { c.AddComponent<LookAtCamera>().target = t; }},
};

TEST_F(CameraTest, WithoutATargetEachCameraStaysPutAndSaysSoOnce) {
    for (const CameraKind& kind : kCameraKinds) {
        SCOPED_TRACE(kind.name);
        const engine::Vector3 place{1.0f, 2.0f, 3.0f};
        engine::SceneObject& camera =
            MakeObject(std::string(kind.name) + "Rig", place, {5.0f, 45.0f, 0.0f});
        const engine::Quaternion rotation = camera.transform.Rotation();
        kind.add(camera, nullptr);
        engine->GetInput().SetAxisValue("Mouse X", 5.0f);
        Frames(10);
        EXPECT_EQ(camera.transform.Position(), place);
        EXPECT_EQ(camera.transform.Rotation(), rotation);
        EXPECT_EQ(engine::Log::Count(std::string(kind.name) + " on \"" + kind.name + "Rig\""), 1u);
    }
}

TEST_F(CameraTest, WhenTheTargetIsDestroyedEachCameraStopsWhereItWas) {
    for (const CameraKind& kind : kCameraKinds) {
        SCOPED_TRACE(kind.name);
        engine::SceneObject& target = MakeObject("Target", {0.0f, 0.0f, 0.0f});
        target.AddComponent<TargetMover>().step = {0.1f, 0.0f, 0.0f};
        engine::SceneObject& camera = MakeObject("Camera", {0.0f, 3.0f, -6.0f});
        kind.add(camera, &target);
        Frames(5);
        ASSERT_TRUE(FacesPoint(camera, target.transform.Position()))
            << "the camera should have been working before";
        World().Destroy(target);
        Frames(1);  // the target goes at the end of this frame, after the camera ran
        const engine::Vector3 position = camera.transform.Position();
        const engine::Quaternion rotation = camera.transform.Rotation();
        Frames(5);
        EXPECT_EQ(camera.transform.Position(), position);
        EXPECT_EQ(camera.transform.Rotation(), rotation);
        World().Destroy(camera);
        Frames(1);
    }
}

}  // namespace
}  // namespace game_test
