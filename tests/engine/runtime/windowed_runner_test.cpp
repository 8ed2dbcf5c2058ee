// The windowed run draws Images' sprites from its assets' sprites/ folder: the drawing test
// scene in a hidden window on the tests' assets, read back from a screenshot. And while its
// window is open the world's animated figures pose every frame, since it draws them.

#include "engine/runtime/windowed_runner.h"

#include <stb_image.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "common/windowed_game.h"
#include "engine/animation/pose_watchers.h"
#include "engine/core/view_watchers.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_file.h"

namespace {

class WindowedSpritesTest : public test::WindowedGameTest {
protected:
    WindowedSpritesTest() {
        assetsDir = HS_TEST_ASSETS;
        windowSize = {200, 100};  // the scene's canvas: a unit is a pixel
    }
};

TEST_F(WindowedSpritesTest, SpritesComeFromTheAssetsSpritesFolder) {
    const std::string file = std::string(HS_TEST_ASSETS) + "/scenes/ui_drawing.json";
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    const auto data =
        engine::ParseTemplate(text.str(), file, "UI Drawing", engine->Assets(), error);
    ASSERT_TRUE(data) << error;
    ASSERT_FALSE(engine::BuildObjects(World(), *data, 0, error).empty()) << error;
    Frames(1);

    const std::string shot = (dataDir->Path() / "sprites.png").string();
    ASSERT_TRUE(window->Screenshot(shot, error)) << error;
    int w = 0, h = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load(shot.c_str(), &w, &h, &channels, 4),
                                                     stbi_image_free);
    ASSERT_TRUE(pixels) << shot;
    ASSERT_EQ(w, 200);
    ASSERT_EQ(h, 100);
    // The quadrants sprite's red bottom-left and white top-right, 66 and 86 pixels up (the
    // screenshot's rows run top-down).
    const auto at = [&](int x, int yUp) {
        const stbi_uc* p = pixels.get() + (static_cast<std::size_t>(h - 1 - yUp) * w + x) * 4;
        return glm::ivec3(p[0], p[1], p[2]);
    };
    EXPECT_EQ(at(14, 66), glm::ivec3(255, 0, 0));
    EXPECT_EQ(at(34, 86), glm::ivec3(255, 255, 255));
}

TEST_F(WindowedSpritesTest, AnOpenWindowWatchesTheFiguresPosesAndThePictureUntilItCloses) {
    EXPECT_TRUE(engine::PoseWatchers::AnyIn(World()));
    EXPECT_TRUE(engine::ViewWatchers::AnyIn(World()));
    window.reset();
    EXPECT_FALSE(engine::PoseWatchers::AnyIn(World()));
    EXPECT_FALSE(engine::ViewWatchers::AnyIn(World()));
}

}  // namespace
