// The camera's view on screens of every shape: a fixed vertical angle on wide screens, and on
// tall (portrait) ones the width a square screen shows, so the road ahead stays in view.

#include <cmath>

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/render/camera.h"

namespace {

class CameraViewTest : public test::EngineTest {};

TEST_F(CameraViewTest, TallScreensKeepTheWidthOfASquareOneAndWideOnesTheirHeight) {
    engine::SceneObject& eye = World().CreateObject("Eye", World().ActiveSceneId());
    auto& camera = eye.AddComponent<engine::Camera>();  // 60 degrees, at the origin facing +z
    const auto seen = [&](float degreesRight, float degreesUp, glm::ivec2 size) {
        const float right = std::tan(glm::radians(degreesRight));
        const float up = std::tan(glm::radians(degreesUp));
        const engine::Vector3 p = camera.WorldToPixel({right * 10.0f, up * 10.0f, 10.0f}, size);
        return p.z > 0.0f && p.x >= 0.0f && p.x <= static_cast<float>(size.x) && p.y >= 0.0f &&
               p.y <= static_cast<float>(size.y);
    };
    struct Case {
        const char* screen;
        glm::ivec2 size;
        float right, up;
        bool inView;
    };
    const Case cases[] = {
        {"square: 29 degrees to the side", {1000, 1000}, 29.0f, 0.0f, true},
        {"square: 31 degrees to the side", {1000, 1000}, 31.0f, 0.0f, false},
        {"portrait: as wide as the square", {562, 1000}, 29.0f, 0.0f, true},
        {"portrait: no wider", {562, 1000}, 31.0f, 0.0f, false},
        {"portrait: taller instead", {562, 1000}, 0.0f, 40.0f, true},
        {"landscape: 29 degrees up", {1778, 1000}, 0.0f, 29.0f, true},
        {"landscape: 31 degrees up", {1778, 1000}, 0.0f, 31.0f, false},
        {"landscape: wider than the square", {1778, 1000}, 40.0f, 0.0f, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(seen(c.right, c.up, c.size), c.inView) << c.screen;
    }
}

}  // namespace
