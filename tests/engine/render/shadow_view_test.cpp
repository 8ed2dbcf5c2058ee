// Where the shadow map lies: around the focus, in whole texels of a grid that stays put as the
// focus moves (so the shadows' edges do not shimmer), deep enough along the light; and what
// the camera looks at.

#include <cmath>

#include <gtest/gtest.h>

#include "engine/render/shadow_view.h"

namespace test {
namespace {

using engine::Vector3;

Vector3 ToMap(const engine::ShadowView& view, const Vector3& world) {
    return Vector3(view.textureMatrix * glm::vec4(world, 1.0f));
}

struct Light {
    const char* name;
    Vector3 direction;
};
const Light kLights[] = {
    {"slanted", {0.35f, -1.0f, 0.55f}},
    {"straight down", {0.0f, -1.0f, 0.0f}},
    {"low from the side", {1.0f, -0.2f, 0.0f}},
    {"not normalised", {0.0f, -5.0f, 5.0f}},
};

TEST(ShadowViewTest, TheFocusLiesInTheMiddleOfTheMapAndItsSidesSpanTheExtent) {
    const engine::ShadowViewDef def{.extent = 50.0f, .depth = 100.0f, .resolution = 500};
    for (const Light& light : kLights) {
        SCOPED_TRACE(light.name);
        const Vector3 focus{12.3f, 0.0f, -7.7f};
        const engine::ShadowView view = engine::MakeShadowView(focus, light.direction, def);
        EXPECT_FLOAT_EQ(view.texelMetres, 0.1f);
        const Vector3 at = ToMap(view, focus);
        // Snapping moves it by at most half a texel each way.
        EXPECT_NEAR(at.x, 0.5f, 0.5f / 500.0f + 1e-5f);
        EXPECT_NEAR(at.y, 0.5f, 0.5f / 500.0f + 1e-5f);
        EXPECT_NEAR(at.z, 0.5f, 1e-4f);
        // Along the light: nearer the sun is shallower, and the box holds depth/2 either way.
        const Vector3 along = glm::normalize(light.direction);
        EXPECT_LT(ToMap(view, focus - along * 10.0f).z, at.z);
        EXPECT_NEAR(ToMap(view, focus - along * 49.0f).z, 0.01f, 1e-3f);
        EXPECT_NEAR(ToMap(view, focus + along * 49.0f).z, 0.99f, 1e-3f);
        // Across the light, 25 m from the centre is the map's edge.
        const Vector3 across = glm::normalize(glm::cross(along, Vector3(0.3f, 0.1f, 0.9f)));
        const Vector3 edge = ToMap(view, view.centre + across * 25.0f);
        const float fromCentre = glm::length(glm::vec2(edge) - glm::vec2(0.5f));
        EXPECT_NEAR(fromCentre, 0.5f, 1e-3f) << "a point 25 m off the centre, across the light";
    }
}

TEST(ShadowViewTest, AFixedPointStaysOnTheSameSpotOfItsTexelWhileTheFocusMoves) {
    const engine::ShadowViewDef def{.extent = 64.0f, .depth = 120.0f, .resolution = 1024};
    const float texels = 1024.0f;
    for (const Light& light : kLights) {
        SCOPED_TRACE(light.name);
        const Vector3 stone{3.21f, 0.4f, 8.76f};
        const engine::ShadowView first = engine::MakeShadowView({0, 0, 0}, light.direction, def);
        const Vector3 start = ToMap(first, stone) * texels;
        for (int step = 1; step <= 40; ++step) {
            // The car drives on: the focus glides by small, uneven steps.
            const Vector3 focus{0.0137f * static_cast<float>(step), 0.0f,
                                0.0291f * static_cast<float>(step)};
            const engine::ShadowView view = engine::MakeShadowView(focus, light.direction, def);
            const Vector3 now = ToMap(view, stone) * texels;
            // Where it falls within a texel never changes: the map slides in whole texels.
            const float dx = now.x - start.x, dy = now.y - start.y;
            EXPECT_NEAR(dx, std::round(dx), 2e-3f) << "step " << step;
            EXPECT_NEAR(dy, std::round(dy), 2e-3f) << "step " << step;
        }
        // A move of under half a texel leaves the map where it was across the light (along
        // it the box may follow freely).
        const engine::ShadowView nudged =
            engine::MakeShadowView({0.01f, 0.0f, 0.0f}, light.direction, def);
        const Vector3 along = glm::normalize(light.direction);
        const Vector3 moved = nudged.centre - first.centre;
        EXPECT_LT(glm::length(moved - along * glm::dot(moved, along)), 1e-4f);
    }
}

TEST(ShadowFocusTest, TheCameraLooksAtTheGroundWhereItsLineOfSightMeetsItOrAsFarAsItReaches) {
    struct Case {
        const char* name;
        Vector3 eye, forward;
        Vector3 wanted;
    };
    const Case cases[] = {
        {"down at 45 degrees", {0, 10, 0}, {0, -1, 1}, {0, 0, 10}},
        {"straight down", {4, 8, -2}, {0, -1, 0}, {4, 0, -2}},
        {"level: as far as it reaches", {0, 2, 0}, {1, 0, 0}, {40, 0, 0}},
        {"up at the sky", {0, 2, 0}, {0, 1, 1}, {0, 0, 40.0f / std::sqrt(2.0f)}},
        {"down but far off", {0, 1, 0}, {0, -0.01f, 1}, {0, 0, 40}},
        {"under the ground", {0, -1, 0}, {0, -1, 1}, {0, 0, 40.0f / std::sqrt(2.0f)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 focus = engine::ShadowFocus(c.eye, c.forward, 40.0f);
        EXPECT_NEAR(focus.x, c.wanted.x, 1e-3f);
        EXPECT_EQ(focus.y, 0.0f);
        EXPECT_NEAR(focus.z, c.wanted.z, 1e-2f);
    }
}

}  // namespace
}  // namespace test
