#include "common/windowed_game.h"

#include <string>

#include "common/gl_libraries.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace test {

void WindowedGameTest::SetUp() {
    engine::Log::ClearMemory();
    engine::Registry::Instance().ResetStatics();
    dir = std::make_unique<TempDir>();
    engine::EngineSettings settings;
    settings.assetsDir = HS_SOURCE_ASSETS;
    settings.dataDir = dir->Path();
    settings.consoleLog = false;
    game = std::make_unique<engine::Engine>(settings);
    std::string error;
    ASSERT_TRUE(game->Open(error)) << error;
    window = std::make_unique<engine::WindowedRunner>(*game);
    engine::WindowSettings windowSettings;
    windowSettings.offscreen = true;
    windowSettings.width = windowSize.x;
    windowSettings.height = windowSize.y;
    if (!window->Open(windowSettings, /*interactive=*/false, error)) {
        window.reset();
        GTEST_SKIP() << "no GL context here: " << error;
    }
    KeepLoadedLibrariesLoaded();
}

void WindowedGameTest::TearDown() {
    window.reset();
    game.reset();
    dir.reset();
}

}  // namespace test
