// Screenshots: the frame read back the right way up, written as PNG, and read again.

#include <filesystem>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "common/engine_fixture.h"
#include "render_fixture.h"

namespace test {
namespace {

class ScreenshotTest : public GlTest {};

TEST_F(ScreenshotTest, APngReadsBackWithTheFramesSizeAndPixelsTheRightWayUp) {
    scene->AddCamera({0, 0, 0}, {0, 0, 1}, {0, 0, 1, 1});
    // A cube above the centre: the file's top half shows it, its bottom half does not.
    scene->AddMesh("cube", {0, 1.5f, 6}, {1, 1, 1}, {1, 0, 0, 1});
    // SaveScreenshot is given no image, so the frame must be drawn before it, with no other
    // drawing in between if file and frame are to match.
    const engine::PixelImage frame = Draw();
    const TempDir folder;
    const std::string path = (folder.Path() / "shot.png").string();
    std::string error;
    ASSERT_TRUE(engine::SaveScreenshot(path, error)) << error;

    int width = 0, height = 0, channels = 0;
    // The last argument makes stb deliver four channels per pixel whatever the file has, while
    // `channels` still reports the file's own count. That is why it is checked separately below.
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    const std::vector<std::uint8_t> loaded(pixels, pixels + width * height * 4);
    stbi_image_free(pixels);
    EXPECT_EQ(glm::ivec2(width, height), window->Size());
    EXPECT_EQ(channels, 4);
    EXPECT_TRUE(loaded == frame.rgba) << "the file holds the frame as read back";

    const engine::Vector3 at =
        engine::Camera::Main(scene->World())->WorldToPixel({0, 1.5f, 6}, {width, height});
    ASSERT_LT(at.y, height / 2.0f);
    // Red is the first of a pixel's four bytes, and rows run from the top. On a 240-row frame, row
    // 68 mirrors to row 171: an upside-down file would swap the two and fail both checks.
    auto red = [&](int x, int y) { return loaded[(static_cast<std::size_t>(y) * width + x) * 4]; };
    EXPECT_GT(red(static_cast<int>(at.x), static_cast<int>(at.y)), 128);
    EXPECT_EQ(red(static_cast<int>(at.x), height - 1 - static_cast<int>(at.y)), 0);
}

TEST_F(ScreenshotTest, AFileThatCannotBeWrittenFailsWithItsName) {
    scene->AddCamera({0, 0, 0}, {0, 0, 1}, {0, 0, 1, 1});
    Draw();
    const std::string path = "/nonexistent-folder/deeper/shot.png";
    std::string error;
    EXPECT_FALSE(engine::SaveScreenshot(path, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
}

TEST(ScreenshotNamingTest, F12ShotsAreNamedByFrameInTheDataFolder) {
    EXPECT_EQ(engine::ScreenshotPath("/data/hordesmash", 1234),
              std::filesystem::path("/data/hordesmash/screenshot-1234.png"));
}

// Relies on no context being current: a plain TEST opens no window, and a GlTest suite deletes its
// own in teardown before the next suite runs.
TEST(ScreenshotNamingTest, ReadingWithoutAContextFails) {
    engine::PixelImage image;
    std::string error;
    EXPECT_FALSE(engine::ReadFramebuffer(image, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace test
