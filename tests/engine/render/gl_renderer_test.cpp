// The GL renderer on an offscreen window: what lands where, lighting, blending, fog, batching.

#include <cmath>

#include <gtest/gtest.h>

#include "engine/render/light.h"
#include "render_fixture.h"

namespace test {
namespace {

using engine::Color;
using engine::Vector3;

constexpr Color kBlue{0.1f, 0.2f, 0.8f, 1.0f};
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Vector3 kOne{1.0f, 1.0f, 1.0f};

class RenderGlTest : public GlTest {};

float Distance(const Color& a, const Color& b) {
    return glm::length(Vector3(a) - Vector3(b));
}

TEST_F(RenderGlTest, RedCubeInFrontOfTheCameraFillsTheCentreOnTheBackground) {
    scene->AddCamera({0, 0, 0}, {0, 0, 1}, kBlue);
    scene->AddMesh("cube", {0, 0, 5}, kOne, kRed);
    const engine::PixelImage frame = Draw();
    ASSERT_EQ(frame.width, 320);
    ASSERT_EQ(frame.height, 240);

    const Color centre = frame.Pixel(160, 120);
    EXPECT_GT(centre.r, 0.5f);
    EXPECT_LT(centre.g, 0.1f);
    EXPECT_LT(centre.b, 0.1f);
    for (auto [x, y] : {std::pair{0, 0}, {319, 0}, {0, 239}, {319, 239}}) {
        SCOPED_TRACE(testing::Message() << "corner " << x << ", " << y);
        EXPECT_TRUE(ColorNear(frame.Pixel(x, y), kBlue, 1.0f / 255.0f));
    }
    EXPECT_EQ(renderer->Stats().Objects(engine::MeshKind::Cube), 1);
}

TEST_F(RenderGlTest, ObjectsLandWhereTheEngineAxesPutThem) {
    // x right, y up, z forward, left-handed: a camera facing +x has -z on its right.
    struct Case {
        const char* name;
        Vector3 cameraTarget;
        Vector3 cube;
        int right, up;  // which side of the screen's centre, -1, 0 or +1
    };
    const Case cases[] = {
        {"right", {0, 0, 1}, {2, 0, 8}, 1, 0},
        {"left", {0, 0, 1}, {-2, 0, 8}, -1, 0},
        {"up", {0, 0, 1}, {0, 2, 8}, 0, 1},
        {"down", {0, 0, 1}, {0, -2, 8}, 0, -1},
        {"camera turned to +x", {1, 0, 0}, {8, 0, 2}, -1, 0},
    };
    auto side = [](float offset) { return offset > 4.0f ? 1 : offset < -4.0f ? -1 : 0; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene.reset();  // one World at a time: the old one goes first
        scene = std::make_unique<RenderScene>();
        scene->AddCamera({0, 0, 0}, c.cameraTarget, kBlue);
        scene->AddMesh("cube", c.cube, kOne, kRed);
        const engine::PixelImage frame = Draw();
        const Vector3 at = engine::Camera::Main(scene->World())->WorldToPixel(c.cube, {320, 240});
        EXPECT_EQ(side(at.x - 160.0f), c.right);
        EXPECT_EQ(side(120.0f - at.y), c.up);
        // Drawn there, and not at its mirror image through the centre.
        EXPECT_GT(frame.Pixel(static_cast<int>(at.x), static_cast<int>(at.y)).r, 0.5f);
        const int mirrorX = static_cast<int>(320.0f - at.x), mirrorY = static_cast<int>(240 - at.y);
        if (c.right != 0 || c.up != 0) {
            EXPECT_TRUE(ColorNear(frame.Pixel(mirrorX, mirrorY), kBlue, 1.0f / 255.0f));
        }
    }
}

TEST_F(RenderGlTest, FacesAreLitByTheirAngleToTheLightPlusAmbient) {
    // The face seen is the one towards the camera (normal -z in the world, whichever face of
    // the turned cube that is): a fault in winding, culling or normals shows another face, or
    // lights it as another.
    struct Case {
        Vector3 direction;
        float ambient;
        float yaw;     // the cube's turn about y
        float wanted;  // red channel of a red face
    };
    const Case cases[] = {
        {{0, 0, 1}, 0.0f, 0, 1.0f},                    // straight onto the face
        {{0, 0, -1}, 0.0f, 0, 0.0f},                   // from behind the cube
        {{0, -1, 0}, 0.5f, 0, 0.5f},                   // grazing: ambient only
        {{0, -1, 1}, 0.0f, 0, std::sqrt(0.5f)},        // 45 degrees
        {{1, 0, 1}, 0.2f, 0, 0.2f + std::sqrt(0.5f)},  // from the left at 45 degrees
        {{0, 0, 1}, 0.0f, 90, 1.0f},                   // a side face turned to the camera
        {{1, 0, 0}, 0.0f, 90, 0.0f},                   // and the light along it
    };
    scene->AddCamera({0, 0, 0}, {0, 0, 1}, kBlue);
    engine::MeshRenderer& cube = scene->AddMesh("cube", {0, 0, 5}, kOne, kRed);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "light " << c.direction.x << " " << c.direction.y << " " << c.direction.z
                     << ", ambient " << c.ambient << ", cube turned " << c.yaw);
        engine::Lighting lighting = HeadOnLighting();
        lighting.direction = c.direction;
        lighting.ambientColor = {c.ambient, c.ambient, c.ambient, 1.0f};
        renderer->SetLighting(lighting);
        cube.GetTransform().SetEulerAngles({0, c.yaw, 0});
        EXPECT_TRUE(ColorNear(Draw().Pixel(160, 120), {c.wanted, 0, 0, 1}, 4.0f / 255.0f));
    }
}

TEST_F(RenderGlTest, AScenesLightTakesTheRenderersSunAndFillWhileItIsEnabled) {
    renderer->SetLighting(HeadOnLighting());  // straight onto the face: full red
    scene->AddCamera({0, 0, 0}, {0, 0, 1}, kBlue);
    scene->AddMesh("cube", {0, 0, 5}, kOne, kRed);
    engine::SceneObject& sun = scene->World().CreateObject("Sun", 0);
    sun.transform.SetEulerAngles({90, 0, 0});  // shining straight down: it grazes the face
    engine::Light& light = sun.AddComponent<engine::Light>();
    light.ambientColor = {0.5f, 0.5f, 0.5f, 1.0f};
    EXPECT_TRUE(ColorNear(Draw().Pixel(160, 120), {0.5f, 0, 0, 1}, 4.0f / 255.0f));
    sun.transform.SetEulerAngles({0, 0, 0});  // onto the face, in its own colour
    light.color = {0.25f, 0.25f, 0.25f, 1.0f};
    light.ambientColor = {0, 0, 0, 1};
    EXPECT_TRUE(ColorNear(Draw().Pixel(160, 120), {0.25f, 0, 0, 1}, 4.0f / 255.0f));
    light.SetEnabled(false);
    EXPECT_TRUE(ColorNear(Draw().Pixel(160, 120), kRed, 4.0f / 255.0f));
}

TEST_F(RenderGlTest, HalfTransparentCubeBlendsOverAnOpaqueOne) {
    renderer->SetLighting(HeadOnLighting());
    scene->AddCamera({0, 0, 0}, {0, 0, 1}, kBlue);
    engine::MeshRenderer& red = scene->AddMesh("cube", {0, 0, 6}, kOne, kRed);
    engine::MeshRenderer& white = scene->AddMesh("cube", {0, 0, 4}, kOne, {1, 1, 1, 1});
    red.SetEnabled(false);
    const Color whiteAlone = Draw().Pixel(160, 120);
    white.SetEnabled(false);
    red.SetEnabled(true);
    const Color redAlone = Draw().Pixel(160, 120);
    ASSERT_GT(whiteAlone.g - redAlone.g, 0.5f) << "the two colours must differ to see a blend";

    white.SetEnabled(true);
    white.color.a = 0.5f;
    const Color blended = Draw().Pixel(160, 120);
    EXPECT_TRUE(ColorNear(blended, 0.5f * whiteAlone + 0.5f * redAlone));
    EXPECT_EQ(renderer->Stats().blendedObjects, 1);
}

TEST_F(RenderGlTest, BlendedObjectsDrawFarthestFirstWhateverTheirOrder) {
    // Green (near) over blue (far) over black: blue first gives (0, 0.5, 0.25); green first,
    // or the far one hidden by the near one's depth, gives something else.
    renderer->SetLighting(HeadOnLighting());
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near one created first" : "far one created first");
        scene.reset();  // one World at a time: the old one goes first
        scene = std::make_unique<RenderScene>();
        scene->AddCamera({0, 0, 0}, {0, 0, 1}, {0, 0, 0, 1});
        auto addNear = [&] { scene->AddMesh("cube", {0, 0, 4}, kOne, {0, 1, 0, 0.5f}); };
        auto addFar = [&] { scene->AddMesh("cube", {0, 0, 7}, {2, 2, 1}, {0, 0, 1, 0.5f}); };
        if (nearFirst) {
            addNear();
            addFar();
        } else {
            addFar();
            addNear();
        }
        EXPECT_TRUE(ColorNear(Draw().Pixel(160, 120), {0, 0.5f, 0.25f, 1}));
    }
}

TEST_F(RenderGlTest, ABlendedObjectHidesNothingBehindIt) {
    // A small green box inside a big blue one: sorted by centre, the big one draws first, and
    // the small one must still show through its front face.
    renderer->SetLighting(HeadOnLighting());
    scene->AddCamera({0, 0, 0}, {0, 0, 1}, {0, 0, 0, 1});
    scene->AddMesh("cube", {0, 0, 10}, Vector3(10), {0, 0, 1, 0.5f});
    scene->AddMesh("cube", {0, 0, 8}, kOne, {0, 1, 0, 0.5f});
    EXPECT_TRUE(ColorNear(Draw().Pixel(160, 120), {0, 0.5f, 0.25f, 1}));
}

TEST_F(RenderGlTest, FogFadesDistantObjectsIntoTheBackground) {
    engine::Lighting lighting;
    lighting.fogStart = 10.0f;
    lighting.fogEnd = 60.0f;
    renderer->SetLighting(lighting);
    scene->AddCamera({0, 0, 0}, {0, 0, 1}, kBlue);
    // Each face towards the camera: near at 4.5, middle at 32 (44% fogged), far at 72 (past the
    // end of the fog).
    const Vector3 nearCube{-1.5f, 0, 5}, middleCube{0, 0, 35}, farCube{25, 0, 80};
    scene->AddMesh("cube", nearCube, kOne, kRed);
    scene->AddMesh("cube", middleCube, Vector3(6), kRed);
    scene->AddMesh("cube", farCube, Vector3(16), kRed);
    const engine::PixelImage frame = Draw();
    const float nearGap = Distance(PixelAt(frame, nearCube), kBlue);
    const float middleGap = Distance(PixelAt(frame, middleCube), kBlue);
    EXPECT_GT(nearGap, middleGap + 0.1f);
    EXPECT_GT(middleGap, 0.1f) << "half way into the fog the cube still shows";
    EXPECT_TRUE(ColorNear(PixelAt(frame, farCube), kBlue, 2.0f / 255.0f));
}

TEST_F(RenderGlTest, WithoutAMainCameraTheScreenIsDarkGrey) {
    struct Case {
        const char* name;
        void (*spoil)(engine::Camera&);
    };
    const Case cases[] = {
        {"no camera", nullptr},
        {"camera not tagged MainCamera",
         [](engine::Camera& c) { c.GetObject().SetTag("Untagged"); }},
        {"camera disabled", [](engine::Camera& c) { c.SetEnabled(false); }},
        {"camera object inactive", [](engine::Camera& c) { c.GetObject().SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene.reset();  // one World at a time: the old one goes first
        scene = std::make_unique<RenderScene>();
        if (c.spoil) c.spoil(scene->AddCamera({0, 0, 0}, {0, 0, 1}, kBlue));
        scene->AddMesh("cube", {0, 0, 5}, kOne, kRed);
        const engine::PixelImage frame = Draw();
        EXPECT_TRUE(ColorNear(frame.Pixel(160, 120), engine::kNoCameraColor, 1.0f / 255.0f));
        EXPECT_TRUE(ColorNear(frame.Pixel(0, 0), engine::kNoCameraColor, 1.0f / 255.0f));
        EXPECT_EQ(renderer->DrawCalls(), 0);
        EXPECT_EQ(renderer->Stats().TotalObjects(), 0);
    }
}

TEST_F(RenderGlTest, OpaqueObjectsTakeOneDrawCallPerMeshKind) {
    struct Case {
        const char* name;
        int cubes, spheres, capsules, blendedCubes;
        int wantedDrawCalls;
    };
    const Case cases[] = {
        {"100 cubes", 100, 0, 0, 0, 1},
        {"100 cubes and spheres", 100, 10, 0, 0, 2},
        {"three kinds", 30, 30, 30, 0, 3},
        {"cubes and blended cubes", 100, 0, 0, 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene.reset();  // one World at a time: the old one goes first
        scene = std::make_unique<RenderScene>();
        scene->AddCamera({0, 0, -30}, {0, 0, 0}, kBlue);
        int placed = 0;
        auto add = [&](const char* mesh, int count, float alpha) {
            for (int i = 0; i < count; ++i, ++placed) {
                const Vector3 at(static_cast<float>(placed % 12) * 2.0f - 11.0f,
                                 static_cast<float>(placed / 12) * 2.0f - 8.0f, 0.0f);
                scene->AddMesh(mesh, at, Vector3(0.8f), {0.8f, 0.3f, 0.2f, alpha});
            }
        };
        add("cube", c.cubes, 1.0f);
        add("sphere", c.spheres, 1.0f);
        add("capsule", c.capsules, 1.0f);
        add("cube", c.blendedCubes, 0.5f);
        Draw();
        EXPECT_EQ(renderer->DrawCalls(), c.wantedDrawCalls);
        EXPECT_EQ(renderer->Stats().Objects(engine::MeshKind::Cube), c.cubes + c.blendedCubes);
        EXPECT_EQ(renderer->Stats().Objects(engine::MeshKind::Sphere), c.spheres);
        EXPECT_EQ(renderer->Stats().blendedObjects, c.blendedCubes);
    }
}

TEST_F(RenderGlTest, InstancesOfOneDrawKeepTheirOwnPlaceAndColour) {
    renderer->SetLighting(HeadOnLighting());
    scene->AddCamera({0, 0, 0}, {0, 0, 1}, {0, 0, 0, 1});
    const struct {
        Vector3 at;
        Color color;
    } cubes[] = {{{-2, 0, 8}, {1, 0, 0, 1}}, {{0, 0, 8}, {0, 1, 0, 1}}, {{2, 1, 8}, {0, 0, 1, 1}}};
    for (const auto& cube : cubes)
        scene->AddMesh("cube", cube.at, kOne, cube.color);
    const engine::PixelImage frame = Draw();
    EXPECT_EQ(renderer->DrawCalls(), 1);
    for (const auto& cube : cubes)
        EXPECT_TRUE(ColorNear(PixelAt(frame, cube.at), cube.color));
}

TEST_F(RenderGlTest, EveryMeshKindDrawsWhereItsObjectIs) {
    renderer->SetLighting(FlatLighting());
    scene->AddCamera({0, 6, -1}, {0, 0, 8}, {0, 0, 0, 1});
    const char* meshes[] = {"cube", "sphere", "capsule", "cylinder", "plane"};
    for (int i = 0; i < 5; ++i) {
        scene->AddMesh(meshes[i], {static_cast<float>(i) * 2.0f - 4.0f, 0, 8}, kOne, kRed);
    }
    const engine::PixelImage frame = Draw();
    EXPECT_EQ(renderer->DrawCalls(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(meshes[i]);
        EXPECT_TRUE(ColorNear(PixelAt(frame, {static_cast<float>(i) * 2.0f - 4.0f, 0, 8}), kRed));
    }
}

TEST_F(RenderGlTest, StretchedCapsuleKeepsRoundEndsAndItsFullWidth) {
    // Scaled (1, 4, 1), a capsule is 1 wide for most of its 4 units of height; a stretched ball
    // (the sphere mesh) narrows at once. Both reach their full height.
    renderer->SetLighting(FlatLighting());
    struct Case {
        const char* mesh;
        bool wideNearTheTop;
    };
    for (const Case& c : {Case{"capsule", true}, Case{"sphere", false}}) {
        SCOPED_TRACE(c.mesh);
        scene.reset();  // one World at a time: the old one goes first
        scene = std::make_unique<RenderScene>();
        auto& camera = scene->AddCamera({0, 0, -30}, {0, 0, 0}, {0, 0, 0, 1});
        camera.fieldOfView = 12.0f;
        scene->AddMesh(c.mesh, {0, 0, 0}, {1, 4, 1}, kRed);
        const engine::PixelImage frame = Draw();
        EXPECT_EQ(PixelAt(frame, {0.42f, 1.4f, 0}).r > 0.5f, c.wideNearTheTop);
        EXPECT_GT(PixelAt(frame, {0, 1.9f, 0}).r, 0.5f) << "reaches its top";
        EXPECT_LT(PixelAt(frame, {0, 2.1f, 0}).r, 0.05f) << "and no further";
        EXPECT_GT(PixelAt(frame, {0.45f, 0, 0}).r, 0.5f) << "full width at the middle";
    }
}

}  // namespace
}  // namespace test
