/*
 * Puts an offscreen window over the engine that EngineTest opened, and skips the test when that
 * window cannot be opened.
 */
#include "common/windowed_game.h"

#include <string>

namespace test {

void WindowedGameTest::SetUp() {
    EngineTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function only, so this check stops the
    // window from being built on an engine that did not open.
    if (HasFatalFailure()) return;
    window = std::make_unique<engine::WindowedRunner>(*engine);
    engine::WindowSettings windowSettings;
    windowSettings.offscreen = true;
    windowSettings.width = windowSize.x;
    windowSettings.height = windowSize.y;
    std::string error;
    if (!window->Open(windowSettings, /*interactive=*/false, error)) {
        window.reset();
        GTEST_SKIP() << "no GL context here: " << error;
    }
}

void WindowedGameTest::TearDown() {
    window.reset();  // before the engine it draws
    EngineTest::TearDown();
}

}  // namespace test
