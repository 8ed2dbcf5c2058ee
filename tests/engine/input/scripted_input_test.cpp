#include "engine/input/scripted_input.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "input_fixture.h"

namespace engine {
namespace {

class ScriptedInputTest : public InputFixture {};

TEST_F(ScriptedInputTest, QueuedEventsWaitForTheNextFrame) {
    scripted.KeyDown(Key::Space);
    scripted.Axis("Horizontal", 0.5f);
    scripted.Button("Fire1", true);
    scripted.PointerMove({3, 4});
    scripted.TouchBegin(1, {3, 4});
    EXPECT_EQ(scripted.PendingCount(), 5u);
    EXPECT_FALSE(input.GetKey(Key::Space));
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(input.GetButton("Fire1"));
    EXPECT_EQ(input.TouchCount(), 0);

    input.BeginFrame();
    EXPECT_EQ(scripted.PendingCount(), 0u);
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.5f);
    EXPECT_TRUE(input.GetButtonDown("Fire1"));
    EXPECT_EQ(input.MousePosition(), glm::vec2(3, 4));
    EXPECT_EQ(input.TouchCount(), 1);

    // Applied once: the next frame sees held state, not a second press.
    input.BeginFrame();
    EXPECT_TRUE(input.GetKey(Key::Space));
    EXPECT_FALSE(input.GetKeyDown(Key::Space));
    EXPECT_FALSE(input.GetButtonDown("Fire1"));
}

TEST_F(ScriptedInputTest, EventsApplyInTheOrderTheyWereQueued) {
    // Up before down, from released: the up is ignored and the key ends held.
    scripted.KeyUp(Key::T);
    scripted.KeyDown(Key::T);
    // Clear then set leaves the value; set then clear leaves the keys in charge.
    scripted.ClearAxis("Horizontal");
    scripted.Axis("Horizontal", -0.25f);
    scripted.Axis("Vertical", 0.75f);
    scripted.ClearAxis("Vertical");
    input.BeginFrame();
    EXPECT_TRUE(input.GetKey(Key::T));
    EXPECT_EQ(input.GetAxis("Horizontal"), -0.25f);
    EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
}

TEST_F(ScriptedInputTest, UnknownNamesAreReportedByInput) {
    scripted.Axis("Boost", 1.0f);
    scripted.Button("Sprint", true);
    input.BeginFrame();
    EXPECT_TRUE(Log::Contains("cannot set axis 'Boost'"));
    EXPECT_TRUE(Log::Contains("cannot press button 'Sprint'"));
}

}  // namespace
}  // namespace engine
