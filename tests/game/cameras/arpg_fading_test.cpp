// The orbit camera's see-through scenery: static boxes with renderers on listed and unlisted
// layers, put on the ray from the camera to the target's pivot, and the material colours that
// the camera leaves on them.

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/view_watchers.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/services_all.h"
#include "game/cameras/arpg_follow_camera_controller.h"
#include "game/cameras/camera_fixture.h"

namespace game_test {
namespace {

using game::ARPGFollowCameraController;

constexpr engine::Color kRed{0.8f, 0.1f, 0.1f, 1.0f};
constexpr engine::Color kBlue{0.1f, 0.2f, 0.9f, 1.0f};
constexpr engine::Color kGreen{0.1f, 0.9f, 0.2f, 1.0f};
constexpr engine::Color kOpaqueWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color Faded(float alpha) {
    return {1.0f, 1.0f, 1.0f, alpha};
}

constexpr int kListedLayer = 8;
constexpr int kOtherListedLayer = 9;
constexpr int kSceneryLayer = 3;  // not listed

#define EXPECT_COLOUR(renderer, expected)                          \
    do {                                                           \
        const engine::Color hsActual = (renderer).MaterialColor(); \
        const engine::Color hsExpected = (expected);               \
        EXPECT_FLOAT_EQ(hsActual.r, hsExpected.r) << "red";        \
        EXPECT_FLOAT_EQ(hsActual.g, hsExpected.g) << "green";      \
        EXPECT_FLOAT_EQ(hsActual.b, hsExpected.b) << "blue";       \
        EXPECT_FLOAT_EQ(hsActual.a, hsExpected.a) << "opacity";    \
    } while (false)

class OrbitCameraFadingTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        target = &MakeObject("Player", {0.0f, 0.0f, 0.0f});
        camera = &MakeObject("Camera", {0.0f, 0.0f, 0.0f});
        orbit = &camera->AddComponent<ARPGFollowCameraController>();
        orbit->target = target;
        orbit->fadeObjects = true;
        orbit->layersToTransparent = {kListedLayer, kOtherListedLayer};
        // The colours are read here as a window would draw them.
        engine::ViewWatchers::Of(World()).Add();
    }

    // Where the camera stands from its first frame on, with the defaults and the target at rest
    // at the origin facing +z.
    static engine::Vector3 CameraPlace() {
        const float tilt = Radians(15.0f);
        return {0.0f, 2.0f + 10.0f * std::sin(tilt), -10.0f * std::cos(tilt)};
    }
    // A point `fraction` of the way from the camera to `towards` (the target's pivot).
    static engine::Vector3 OnTheWay(float fraction, const engine::Vector3& towards = {}) {
        return CameraPlace() + fraction * (towards - CameraPlace());
    }

    // A static box of `size` at `position` on `layer`, with a renderer of `colour` unless
    // `withRenderer` is false.
    engine::SceneObject& Box(const std::string& name, int layer, const engine::Vector3& position,
                             bool withRenderer = true, const engine::Color& colour = kRed,
                             float size = 1.0f) {
        engine::SceneObject& box = MakeObject(name, position);
        box.SetLayer(layer);
        if (withRenderer) box.AddComponent<engine::MeshRenderer>().color = colour;
        box.AddComponent<engine::BoxCollider>().size = engine::Vector3(size);
        return box;
    }
    static engine::MeshRenderer& RendererOf(engine::SceneObject& object) {
        return *object.GetComponent<engine::MeshRenderer>();
    }
    static void SetColliding(engine::SceneObject& object, bool on) {
        object.GetComponent<engine::BoxCollider>()->SetEnabled(on);
    }

    engine::SceneObject* target = nullptr;
    engine::SceneObject* camera = nullptr;
    ARPGFollowCameraController* orbit = nullptr;
};

TEST_F(OrbitCameraFadingTest, FadesOnlyTheFirstListedObjectFromTheCamerasNewPlace) {
    engine::SceneObject& near = Box("Near", kListedLayer, OnTheWay(0.3f), true, kRed);
    engine::SceneObject& far = Box("Far", kOtherListedLayer, OnTheWay(0.6f), true, kBlue);
    // One frame: the camera comes from the target's pivot and casts from where it now stands.
    engine->Step();
    EXPECT_VEC3_NEAR(camera->transform.Position(), CameraPlace());
    EXPECT_COLOUR(RendererOf(near), Faded(0.3f));
    EXPECT_COLOUR(RendererOf(far), kBlue);
}

TEST_F(OrbitCameraFadingTest, FadesOnlyWhileSomethingWatchesThePicture) {
    engine::SceneObject& wall = Box("Wall", kListedLayer, OnTheWay(0.5f), true, kBlue);
    engine::ViewWatchers::Of(World()).Remove();
    Frames(3);
    EXPECT_COLOUR(RendererOf(wall), kBlue);
    // A window opens: the next frame fades the wall in the way.
    engine::ViewWatchers::Of(World()).Add();
    engine->Step();
    EXPECT_COLOUR(RendererOf(wall), Faded(0.3f));
}

struct SceneryCase {
    bool fadeObjects;
    std::vector<std::int32_t> layers;  // layersToTransparent
    int layer;                         // the box's
    bool faded;
};

void PrintTo(const SceneryCase& c, std::ostream* os) {
    *os << "fadeObjects " << c.fadeObjects << ", " << c.layers.size() << " layers listed, box on "
        << c.layer;
}

class OrbitCameraFadingSceneryTest : public OrbitCameraFadingTest,
                                     public ::testing::WithParamInterface<SceneryCase> {};

TEST_P(OrbitCameraFadingSceneryTest, FadesOnlyObjectsOnListedLayersAndOnlyWhenTurnedOn) {
    const SceneryCase& c = GetParam();
    orbit->fadeObjects = c.fadeObjects;
    orbit->layersToTransparent = c.layers;
    orbit->alpha = 0.45f;
    engine::SceneObject& box = Box("Wall", c.layer, OnTheWay(0.5f), true, kRed);
    Frames(3);
    EXPECT_COLOUR(RendererOf(box), c.faded ? Faded(0.45f) : kRed);
}

INSTANTIATE_TEST_SUITE_P(
    Layers, OrbitCameraFadingSceneryTest,
    ::testing::Values(SceneryCase{true, {kListedLayer, kOtherListedLayer}, kListedLayer, true},
                      SceneryCase{true, {kListedLayer, kOtherListedLayer}, kOtherListedLayer, true},
                      SceneryCase{true, {kListedLayer, kOtherListedLayer}, kSceneryLayer, false},
                      SceneryCase{true, {kListedLayer, kOtherListedLayer}, 0, false},
                      SceneryCase{true, {}, kListedLayer, false},
                      SceneryCase{false, {kListedLayer, kOtherListedLayer}, kListedLayer, false}));

TEST_F(OrbitCameraFadingTest, TheSameObjectMetAgainIsRestoredAndFadedAgainEachFrame) {
    engine::SceneObject& wall = Box("Wall", kListedLayer, OnTheWay(0.5f));
    engine->Step();
    EXPECT_COLOUR(RendererOf(wall), Faded(0.3f));
    // Each frame writes the colour afresh, so another opacity and a colour set in between are
    // both replaced in the next frame.
    orbit->alpha = 0.6f;
    for (int frame = 1; frame <= 4; ++frame) {
        SCOPED_TRACE(frame);
        RendererOf(wall).SetMaterialColor(kGreen);
        engine->Step();
        EXPECT_COLOUR(RendererOf(wall), Faded(0.6f));
    }
}

TEST_F(OrbitCameraFadingTest, ARayThatMeetsNothingLeavesTheFadedObjectFadedAndRemembered) {
    engine::SceneObject& wall = Box("Wall", kListedLayer, OnTheWay(0.5f));
    engine->Step();
    EXPECT_COLOUR(RendererOf(wall), Faded(0.3f));
    SetColliding(wall, false);  // the target has no collider: the ray now meets nothing
    Frames(10);
    EXPECT_COLOUR(RendererOf(wall), Faded(0.3f));

    // The faded wall is still the one to restore when an unlisted object comes in the way.
    engine::SceneObject& post = Box("Post", kSceneryLayer, OnTheWay(0.4f), true, kBlue);
    engine->Step();
    EXPECT_COLOUR(RendererOf(wall), kRed);
    EXPECT_COLOUR(RendererOf(post), kBlue);
}

struct OwnColour {
    const char* name;
    engine::Color colour;
};

void PrintTo(const OwnColour& c, std::ostream* os) {
    *os << c.name;
}

class OrbitCameraRestoringTest : public OrbitCameraFadingTest,
                                 public ::testing::WithParamInterface<OwnColour> {};

TEST_P(OrbitCameraRestoringTest, MeetingTheTargetGivesTheFadedObjectItsOwnColourBackAndForgetsIt) {
    const engine::Color own = GetParam().colour;
    target->AddComponent<engine::MeshRenderer>().color = kBlue;
    target->AddComponent<engine::BoxCollider>();  // layer 0, not listed
    engine::SceneObject& wall = Box("Wall", kListedLayer, OnTheWay(0.5f), true, own);
    Frames(3);  // faded afresh in each frame: what comes back is still the wall's own colour
    EXPECT_COLOUR(RendererOf(wall), Faded(0.3f));

    SetColliding(wall, false);
    engine->Step();
    EXPECT_COLOUR(RendererOf(wall), own);
    EXPECT_COLOUR(RendererOf(*target), kBlue);

    // Forgotten: later frames that meet the target leave the wall's colour alone.
    RendererOf(wall).SetMaterialColor(kGreen);
    Frames(5);
    EXPECT_COLOUR(RendererOf(wall), kGreen);
    EXPECT_COLOUR(RendererOf(*target), kBlue);
}

INSTANTIATE_TEST_SUITE_P(OwnColours, OrbitCameraRestoringTest,
                         ::testing::Values(OwnColour{"red", kRed}, OwnColour{"white", kOpaqueWhite},
                                           OwnColour{"half see-through blue",
                                                     {0.1f, 0.2f, 0.9f, 0.5f}}));

TEST_F(OrbitCameraFadingTest, MovingOnToAnotherListedObjectRestoresThePreviousOne) {
    engine::SceneObject& near = Box("Near", kListedLayer, OnTheWay(0.3f), true, kRed);
    engine::SceneObject& far = Box("Far", kOtherListedLayer, OnTheWay(0.6f), true, kBlue);
    engine->Step();
    EXPECT_COLOUR(RendererOf(near), Faded(0.3f));
    EXPECT_COLOUR(RendererOf(far), kBlue);

    SetColliding(near, false);
    engine->Step();
    EXPECT_COLOUR(RendererOf(near), kRed);
    EXPECT_COLOUR(RendererOf(far), Faded(0.3f));

    SetColliding(near, true);
    engine->Step();
    EXPECT_COLOUR(RendererOf(near), Faded(0.3f));
    EXPECT_COLOUR(RendererOf(far), kBlue);
}

TEST_F(OrbitCameraFadingTest, AListedObjectWithoutRendererRestoresTheFadedOneButKeepsIt) {
    engine::SceneObject& wall = Box("Wall", kListedLayer, OnTheWay(0.5f), true, kRed);
    engine->Step();
    EXPECT_COLOUR(RendererOf(wall), Faded(0.3f));

    engine::SceneObject& windowFrame =
        Box("WindowFrame", kOtherListedLayer, OnTheWay(0.2f), /*withRenderer=*/false);
    engine->Step();
    EXPECT_COLOUR(RendererOf(wall), kRed);

    // Still the wall is the one remembered: meeting the frame again restores it again...
    RendererOf(wall).SetMaterialColor(kGreen);
    engine->Step();
    EXPECT_COLOUR(RendererOf(wall), kRed);

    // ...and so does meeting an unlisted object, which then forgets it.
    windowFrame.SetLayer(kSceneryLayer);
    RendererOf(wall).SetMaterialColor(kGreen);
    engine->Step();
    EXPECT_COLOUR(RendererOf(wall), kRed);
    RendererOf(wall).SetMaterialColor(kGreen);
    Frames(3);
    EXPECT_COLOUR(RendererOf(wall), kGreen);
}

struct ReachCase {
    float maxDistance;
    bool faded;
};

void PrintTo(const ReachCase& c, std::ostream* os) {
    *os << "maxDistance " << c.maxDistance;
}

class OrbitCameraFadingReachTest : public OrbitCameraFadingTest,
                                   public ::testing::WithParamInterface<ReachCase> {};

TEST_P(OrbitCameraFadingReachTest, TheRayAimsAtTheTargetsPivotAndIsMaxDistanceLong) {
    const ReachCase& c = GetParam();
    orbit->maxDistance = c.maxDistance;  // no zooming, so only the ray's length changes
    // About 7.5 from the camera on the line to the pivot, and one on the line to the look-at
    // point 2 above it, well clear of the first.
    engine::SceneObject& low =
        Box("OnThePivotLine", kListedLayer, OnTheWay(0.7f), true, kRed, 0.5f);
    engine::SceneObject& high =
        Box("OnTheLookLine", kListedLayer, OnTheWay(0.7f, {0.0f, 2.0f, 0.0f}), true, kBlue, 0.5f);
    Frames(2);
    EXPECT_COLOUR(RendererOf(low), c.faded ? Faded(0.3f) : kRed);
    EXPECT_COLOUR(RendererOf(high), kBlue);
}

INSTANTIATE_TEST_SUITE_P(MaxDistance, OrbitCameraFadingReachTest,
                         ::testing::Values(ReachCase{20.0f, true}, ReachCase{8.0f, true},
                                           ReachCase{6.5f, false}));

}  // namespace
}  // namespace game_test
