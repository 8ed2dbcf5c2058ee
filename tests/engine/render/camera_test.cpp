// The camera's view on screens of every shape: a fixed vertical angle on wide screens, and on
// tall (portrait) ones the width a square screen shows, so the road ahead stays in view. And
// which camera is the main one as cameras come, go and change their tags.

#include <cmath>
#include <functional>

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

// The main camera is the first in creation order among the active, enabled cameras on objects
// tagged "MainCamera", whichever was enabled last; each step below changes the world and says
// which camera is main after it.
TEST_F(CameraViewTest, TheMainCameraIsTheFirstTaggedActiveEnabledOneInCreationOrder) {
    const auto make = [&](const char* name, const char* tag) -> engine::Camera& {
        engine::SceneObject& object = World().CreateObject(name, World().ActiveSceneId());
        object.SetTag(tag);
        return object.AddComponent<engine::Camera>();
    };
    engine::Camera& first = make("First", "MainCamera");
    engine::Camera& untagged = make("Untagged", "Untagged");
    engine::Camera& second = make("Second", "MainCamera");
    // A second camera on the first's object: the object's first camera decides for it.
    first.GetObject().AddComponent<engine::Camera>();
    struct Step {
        const char* what;
        std::function<void()> change;
        const engine::Camera* main;
    };
    const Step steps[] = {
        {"both tagged: the first made", [] {}, &first},
        {"the first switched off and on again (it rejoins the list last)",
         [&] {
             first.SetEnabled(false);
             first.SetEnabled(true);
         },
         &first},
        {"the first's object inactive", [&] { first.GetObject().SetActive(false); }, &second},
        {"back", [&] { first.GetObject().SetActive(true); }, &first},
        {"the first camera disabled hides its object's other camera",
         [&] { first.SetEnabled(false); }, &second},
        {"the second untagged as well", [&] { second.GetObject().SetTag("Untagged"); }, nullptr},
        {"the untagged one tagged", [&] { untagged.GetObject().SetTag("MainCamera"); }, &untagged},
        {"the first enabled again", [&] { first.SetEnabled(true); }, &first},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(engine::Camera::Main(World()), step.main) << step.what;
    }
    World().Destroy(first.GetObject());
    Frames(1);
    EXPECT_EQ(engine::Camera::Main(World()), &untagged) << "the first destroyed";
}

}  // namespace
