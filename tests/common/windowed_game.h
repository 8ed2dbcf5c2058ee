#pragma once
// A game on the shipped assets in a hidden window: EngineTest's engine with the windowed runner,
// both renderers and the interface's pointer, and the scripted input backend, so a test taps and
// clicks as a player would and the frame is really drawn. Skipped where no GL context can be made
// (a machine without Mesa's drivers).

#include <memory>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "common/engine_fixture.h"
#include "engine/runtime/windowed_runner.h"

namespace test {

class WindowedGameTest : public EngineTest {
protected:
    WindowedGameTest() { assetsDir = HS_SOURCE_ASSETS; }
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<engine::WindowedRunner> window;
    // The window's size; a derived fixture may change it in its constructor.
    glm::ivec2 windowSize{1280, 720};
};

}  // namespace test
