// The sky: the fog's colour at and below the horizon, the zenith's overhead, the sun where the
// light comes from; without an enabled sky the plain background.

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/render/sky.h"
#include "render_fixture.h"

namespace test {
namespace {

using engine::Color;

constexpr Color kHorizon{0.6f, 0.7f, 0.8f, 1.0f};
constexpr Color kZenith{0.1f, 0.2f, 0.9f, 1.0f};
constexpr Color kSun{1.0f, 0.9f, 0.5f, 1.0f};

class RenderSkyTest : public GlTest {
protected:
    engine::Sky& AddSky() {
        engine::SceneObject& object = scene->World().CreateObject("Sky", 0);
        auto& sky = object.AddComponent<engine::Sky>();
        sky.zenithColor = kZenith;
        sky.sunColor = kSun;
        sky.sunSize = 5.0f;
        return sky;
    }
};

TEST_F(RenderSkyTest, TheHorizonIsTheFogsColourTheZenithAboveAndTheSunWhereTheLightComesFrom) {
    scene->AddCamera({0, 0, 0}, {0, 0, 1}, kHorizon);
    AddSky();
    engine::Lighting lighting = renderer->GetLighting();
    lighting.direction = {0, 0, -1};  // towards the camera: the sun stands straight ahead
    renderer->SetLighting(lighting);
    const engine::PixelImage frame = Draw();

    EXPECT_TRUE(ColorNear(frame.Pixel(160, 120), kSun, 4.0f / 255.0f)) << "the sun's disc";
    // Below the horizon nothing but the fog's colour, so that the ground's far edge melts into it.
    EXPECT_TRUE(ColorNear(frame.Pixel(5, 235), kHorizon, 2.0f / 255.0f));
    // Towards the top the zenith's colour takes over.
    const Color top = frame.Pixel(5, 1);
    EXPECT_LT(top.r, kHorizon.r - 0.1f);
    EXPECT_GT(top.b, kHorizon.b + 0.03f);
}

TEST_F(RenderSkyTest, ADisabledSkyLeavesThePlainBackground) {
    scene->AddCamera({0, 0, 0}, {0, 0, 1}, kHorizon);
    AddSky().SetEnabled(false);
    const engine::PixelImage frame = Draw();
    EXPECT_TRUE(ColorNear(frame.Pixel(160, 1), kHorizon, 1.0f / 255.0f));
    EXPECT_TRUE(ColorNear(frame.Pixel(160, 120), kHorizon, 1.0f / 255.0f));
}

}  // namespace
}  // namespace test
