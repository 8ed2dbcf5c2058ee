// Every shipped scene, drawn in a hidden window for a few frames: the picture is not blank, and
// the interface's colours stand where the scene puts them. Skipped where no GL context can be
// made (a machine without Mesa's drivers).

#include <stb_image.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "common/windowed_game.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    // Channel values 0..255 at column x, row y from the top.
    const unsigned char* At(int x, int y) const { return &rgba[(y * width + x) * 4]; }
};

Picture Load(const std::string& path) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 4);
    if (data) {
        p.rgba.assign(data, data + p.width * p.height * 4);
        stbi_image_free(data);
    }
    return p;
}

// How many distinct colours, coarsely: a blank or single-colour frame has one.
int CoarseColours(const Picture& p) {
    std::vector<bool> seen(4096, false);
    int count = 0;
    for (int y = 0; y < p.height; y += 7) {
        for (int x = 0; x < p.width; x += 7) {
            const unsigned char* c = p.At(x, y);
            const int key = (c[0] >> 4) << 8 | (c[1] >> 4) << 4 | (c[2] >> 4);
            if (!seen[key]) {
                seen[key] = true;
                ++count;
            }
        }
    }
    return count;
}

// A scene of the build list, by name.
struct ShippedScene {
    const char* name;
};

// Its name is the name the test goes by (CTest shows it in place of the index).
void PrintTo(const ShippedScene& scene, std::ostream* out) {
    *out << scene.name;
}

class ShippedScenesTest : public test::WindowedGameTest,
                          public ::testing::WithParamInterface<ShippedScene> {
protected:
    Picture Shot(const char* name) {
        const std::string path = (dataDir->Path() / name).string();
        std::string error;
        EXPECT_TRUE(window->Screenshot(path, error)) << error;
        return Load(path);
    }
};

TEST_P(ShippedScenesTest, DrawsAPictureWithTheInterfaceInPlace) {
    ASSERT_TRUE(engine->Scenes().LoadNow(GetParam().name));
    for (int i = 0; i < 30; ++i)
        engine->Step();
    const std::string path = (dataDir->Path() / "shot.png").string();
    std::string error;
    ASSERT_TRUE(window->Screenshot(path, error)) << error;
    const Picture picture = Load(path);
    ASSERT_EQ(picture.width, 1280);
    ASSERT_EQ(picture.height, 720);
    EXPECT_GT(CoarseColours(picture), 4) << "the frame looks blank";
}

INSTANTIATE_TEST_SUITE_P(Scenes, ShippedScenesTest,
                         ::testing::Values(ShippedScene{"SplashScreen"}, ShippedScene{"MainMenu"},
                                           ShippedScene{"Rewarded Menu"},
                                           ShippedScene{"Rewarded Banner"},
                                           ShippedScene{"LevelSelector 1"},
                                           ShippedScene{"LevelSelector 2"},
                                           ShippedScene{"Level Dry"}, ShippedScene{"Level Snow"},
                                           ShippedScene{"CharacterSelectionTestStore 1"},
                                           ShippedScene{"SELECTION SCENE"},
                                           ShippedScene{"DemoStart"}, ShippedScene{"DemoBack"}));

// The gameplay maps put the pause button (blue) in the top-right corner and the level label in
// the top middle, over the sky.
TEST_F(ShippedScenesTest, GameplayInterfaceColoursStandWhereTheSceneSaysTheyDo) {
    ASSERT_TRUE(engine->Scenes().LoadNow("Level Dry"));
    for (int i = 0; i < 5; ++i)
        engine->Step();
    const std::string path = (dataDir->Path() / "hud.png").string();
    std::string error;
    ASSERT_TRUE(window->Screenshot(path, error)) << error;
    const Picture p = Load(path);
    ASSERT_EQ(p.width, 1280);
    // The pause button: centred 860 px right and 460 px up of the middle on a 1920×1080 canvas.
    const int bx = static_cast<int>(std::lround(640 + 860.0 * 1280 / 1920));
    const int by = static_cast<int>(std::lround(360 - 460.0 * 720 / 1080)) + 20;
    const unsigned char* button = p.At(bx, by);
    EXPECT_GT(button[2], 180) << "blue";
    EXPECT_LT(button[0], 90);
    // The sky shows at the top left, away from every label.
    const unsigned char* sky = p.At(300, 10);
    EXPECT_GT(sky[2], sky[0]) << "the sky is bluer than it is red";
}

// A 4:3 tablet: the corner controls stay in their corners, and a dialog's dimmer covers the
// whole screen, not only the 16:9 area the interface was designed at.
class SquareScreenTest : public ShippedScenesTest {
protected:
    SquareScreenTest() { windowSize = {1024, 768}; }
};

TEST_F(SquareScreenTest, TheInterfaceHoldsToTheEdgesAndTheDimmerCoversEverything) {
    ASSERT_TRUE(engine->Scenes().LoadNow("Level Dry"));
    for (int i = 0; i < 5; ++i)
        engine->Step();
    const Picture playing = Shot("playing.png");
    ASSERT_EQ(playing.width, 1024);
    ASSERT_EQ(playing.height, 768);
    // 1024 / 1920 pixels a unit: the pause button's middle is 100 units in from the right edge
    // and 80 down from the top.
    const double scale = 1024.0 / 1920.0;
    const unsigned char* button = playing.At(static_cast<int>(std::lround(1024 - 100 * scale)),
                                             static_cast<int>(std::lround(80 * scale)) + 15);
    EXPECT_GT(button[2], 180) << "the pause button's blue in the top-right corner";
    EXPECT_LT(button[0], 90);

    engine::SceneObject* pause =
        engine->GetWorld().FindByPath("Canvas/UiInGame/PauseButton", false);
    ASSERT_NE(pause, nullptr);
    pause->GetComponent<engine::Button>()->Click();
    engine->Step();
    const Picture paused = Shot("paused.png");
    // The top-left corner lies outside the 16:9 area: the dimmer reaches it all the same.
    const auto brightness = [](const unsigned char* c) { return c[0] + c[1] + c[2]; };
    EXPECT_LT(brightness(paused.At(4, 4)), brightness(playing.At(4, 4)) * 3 / 4);
    EXPECT_LT(brightness(paused.At(1019, 763)), brightness(playing.At(1019, 763)) * 3 / 4);
}

}  // namespace
