// The animal figure's animation driver: axes to float parameters, the space key to the jump
// trigger.

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/input/key.h"
#include "engine/input/scripted_input.h"
#include "game/level/kitten_movement.h"

namespace game_test {
namespace {

using engine::Animator;

class KittenMovementTest : public test::EngineTest {
protected:
    Animator& MakeKitten() {
        engine::SceneObject& kitten = World().CreateObject("Kitten", 0);
        auto& animator = kitten.AddComponent<Animator>();
        kitten.AddComponent<game::kittenMovement>();
        return animator;
    }
};

TEST_F(KittenMovementTest, AxesDriveSpeedAndDirectionAndSpaceFiresJumpOnce) {
    Animator& animator = MakeKitten();
    engine->Scripted().Axis("Vertical", 0.75f);
    engine->Scripted().Axis("Horizontal", -0.25f);
    engine->Scripted().KeyDown(engine::Key::Space);
    Frames(1);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.75f);
    EXPECT_FLOAT_EQ(animator.GetFloat("Direction"), -0.25f);
    EXPECT_TRUE(animator.ConsumeTrigger(Animator::StringToHash("Jump")));

    // Held, the key does not fire again; the axes are read anew every frame.
    engine->Scripted().Axis("Vertical", 0.0f);
    Frames(3);
    EXPECT_FALSE(animator.IsTriggerSet("Jump"));
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.0f);
    EXPECT_FLOAT_EQ(animator.GetFloat("Direction"), -0.25f);
}

TEST_F(KittenMovementTest, AFigureWithoutAnAnimationControllerIsReportedAndLeftAlone) {
    World().CreateObject("Statue", 0).AddComponent<game::kittenMovement>();
    engine->Scripted().KeyDown(engine::Key::Space);
    Frames(2);
    EXPECT_TRUE(engine::Log::Contains("kittenMovement on \"Statue\" has no Animator"));
}

}  // namespace
}  // namespace game_test
