// The interface is laid out once a frame in a window, for the drawing, and the next frame's
// pointer and fingers are hit-tested on that same layout; a headless frame with no pointer lays
// out nothing at all.

#include <gtest/gtest.h>

#include "common/windowed_game.h"
#include "engine/runtime/services_all.h"
#include "engine/ui_render/interface.h"

namespace {

class HeadlessInterfaceTest : public test::EngineTest {
protected:
    HeadlessInterfaceTest() { assetsDir = HS_SOURCE_ASSETS; }
};

TEST_F(HeadlessInterfaceTest, AFrameWithoutAPointerLaysNothingOutAndAPressLaysOutOnce) {
    ASSERT_TRUE(engine->Scenes().LoadNow("Level Dry"));
    engine::Interface& interface = engine->Interface();
    Frames(2);
    const std::uint64_t idle = interface.Computations();
    Frames(60);
    EXPECT_EQ(interface.Computations(), idle) << "a minute of headless play with no pointer";

    engine::SceneObject* pause = Object("Canvas/UiInGame/PauseButton");
    ASSERT_NE(pause, nullptr);
    std::string error;
    ASSERT_TRUE(interface.Press(*pause, engine::Interface::PressKind::Click, error)) << error;
    EXPECT_EQ(interface.Computations(), idle + 1);
}

class InterfaceFrameTest : public test::WindowedGameTest {};

TEST_F(InterfaceFrameTest, OneLayoutAFrameForTheDrawingAndTheFingersAlike) {
    ASSERT_TRUE(engine->Scenes().LoadNow("Level Dry"));
    engine::Interface& interface = engine->Interface();
    Frames(5);
    // A finger down and moving on the pedal: the screen controls and the pointer both look.
    engine->Scripted().TouchBegin(1, {1100.0f, 150.0f});
    Frames(1);
    const std::uint64_t before = interface.Computations();
    for (int i = 0; i < 30; ++i) {
        engine->Scripted().TouchMove(1, {1100.0f, 150.0f + static_cast<float>(i)});
        Frames(1);
    }
    EXPECT_EQ(interface.Computations() - before, 30u);
}

}  // namespace
