// The sky: the fog's colour at and below the horizon, the zenith's overhead, the sun where the
// light comes from; without an enabled sky the plain background. The sun's disc and halo are
// worked out only while some of them may be in view, and leaving them out shows nowhere.

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/render/sky.h"
#include "render_fixture.h"

namespace test {
namespace {

using engine::Color;
using engine::Vector3;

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

// The sun stands in the horizon's plane, `beyond` degrees past the view's right edge.
TEST_F(RenderSkyTest, TheSunIsLeftOutOnlyWhereNothingOfItShows) {
    scene->AddCamera({0, 0, 0}, {0, 0, 1}, kHorizon);
    engine::Sky& sky = AddSky();
    sky.glow = 1.0f;
    const glm::ivec2 size = window->Size();
    const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
    const float edge = glm::degrees(std::atan(std::tan(glm::radians(30.0f)) * aspect));
    const float reach = sky.SunReach();
    const auto frameWithTheSun = [&](float beyond, bool drawn) {
        const float azimuth = glm::radians(edge + beyond);
        engine::Lighting lighting = renderer->GetLighting();
        // The light travels from the sun: right of +z is -x in the engine's left-handed axes.
        lighting.direction = -Vector3(-std::sin(azimuth), 0.0f, std::cos(azimuth));
        renderer->SetLighting(lighting);
        engine::PixelImage frame = Draw();
        EXPECT_EQ(renderer->Stats().skySun, drawn) << beyond << " degrees past the edge";
        return frame;
    };
    // The halo's last trace just inside the view against the gradient alone just past it.
    const engine::PixelImage inside = frameWithTheSun(reach - 0.5f, true);
    const engine::PixelImage outside = frameWithTheSun(reach + 0.5f, false);
    frameWithTheSun(-5.0f, true);                  // the disc itself in view
    frameWithTheSun(180.0f - 2.0f * edge, false);  // behind
    float largest = 0.0f;
    for (int y = 0; y < inside.height; y += 4) {
        for (int x = 0; x < inside.width; x += 4) {
            const Color a = inside.Pixel(x, y), b = outside.Pixel(x, y);
            largest =
                std::max({largest, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
    }
    EXPECT_LE(largest, 1.0f / 255.0f + 1e-4f) << "the halo stops where it still shows";
}

TEST(SkySunReachTest, TheHaloFadesBelowAQuarterStepAtTheReachAndNotBefore) {
    engine::Sky sky;
    sky.sunSize = 3.0f;
    struct Case {
        float glow;
        Color color;
    };
    for (const Case& c : {Case{0.45f, {1, 0.96f, 0.82f, 1}}, Case{1.0f, {0.5f, 0.5f, 1, 1}},
                          Case{0.0f, {1, 1, 1, 1}}}) {
        SCOPED_TRACE(testing::Message() << "glow " << c.glow);
        sky.glow = c.glow;
        sky.sunColor = c.color;
        const float reach = sky.SunReach();
        const auto halo = [&](float degrees) {
            return c.glow * std::max({c.color.r, c.color.g, c.color.b}) *
                   std::pow(std::cos(glm::radians(degrees)), 48.0f) * 255.0f;
        };
        EXPECT_GT(reach, sky.sunSize) << "the disc's soft edge lies beyond its size";
        EXPECT_LE(halo(reach), 0.2501f);
        if (c.glow > 0.0f) {
            EXPECT_GT(halo(reach - 1.0f), 0.25f);
        }
    }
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
