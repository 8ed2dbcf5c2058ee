// Shadows in the GL renderer, on an offscreen window: a cube held over the ground by a sun
// straight overhead shades the ground under it with the map (and not its own lit top), darkens
// it with a blob in blob mode, and leaves it alone with shadows off; what each mode costs in
// draw calls.

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/shadow_mode.h"
#include "render_fixture.h"

namespace test {
namespace {

using engine::Color;
using engine::ShadowMode;
using engine::Vector3;

constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kSkyBlue{0.4f, 0.6f, 0.9f, 1.0f};
constexpr Vector3 kUnder{0.0f, 0.0f, 0.0f};  // the ground under the cube
constexpr Vector3 kOpen{4.0f, 0.0f, 0.0f};   // the ground in the sun
constexpr Vector3 kTop{0.0f, 2.0f, 0.0f};    // the cube's top face

class RenderShadowTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        engine::Lighting lighting;
        lighting.direction = {0.0f, -1.0f, 0.0f};
        lighting.lightColor = {0.8f, 0.8f, 0.8f, 1.0f};
        lighting.ambientColor = {0.2f, 0.2f, 0.2f, 1.0f};
        lighting.fogStart = lighting.fogEnd = 1000.0f;
        renderer->SetLighting(lighting);
        scene->AddCamera({0.0f, 12.0f, -12.0f}, {0.0f, 0.0f, 0.0f}, kSkyBlue);
        scene->AddMesh("plane", {0.0f, 0.0f, 0.0f}, {20.0f, 1.0f, 20.0f}, kWhite);
        cube = &scene->AddMesh("cube", {0.0f, 1.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, kWhite);
        auto& blob = cube->GetObject().AddComponent<engine::BlobShadow>();
        blob.radius = 1.0f;
        blob.drop = 1.5f;
        blob.darkness = 0.5f;
    }

    engine::MeshRenderer* cube = nullptr;
};

TEST_F(RenderShadowTest, EachModeShadesTheGroundUnderTheCubeItsOwnWay) {
    struct Case {
        ShadowMode mode;
        float underLo, underHi;  // the ground under the cube, red channel
    };
    const Case cases[] = {
        {ShadowMode::Map, 0.15f, 0.3f},  // ambient only: the sun is blocked
        {ShadowMode::Blob, 0.4f, 0.6f},  // half the light taken at the blob's centre
        {ShadowMode::Off, 0.97f, 1.0f},  // as bright as the open ground
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::ToString(c.mode));
        engine::OverrideShadowMode(scene->World(), c.mode);
        const engine::PixelImage frame = Draw();
        EXPECT_EQ(renderer->Stats().shadowMode, c.mode);
        const float under = PixelAt(frame, kUnder).r;
        EXPECT_GE(under, c.underLo);
        EXPECT_LE(under, c.underHi);
        EXPECT_GT(PixelAt(frame, kOpen).r, 0.97f) << "the ground in the sun";
        EXPECT_GT(PixelAt(frame, kTop).r, 0.97f) << "the cube's top, which nothing shades";
    }
}

TEST_F(RenderShadowTest, TheShadowFollowsTheCasterAndItsSoftEdgeLiesBetweenShadeAndSun) {
    engine::OverrideShadowMode(scene->World(), ShadowMode::Map);
    cube->GetTransform().SetPosition({2.0f, 1.5f, 0.0f});
    engine::PixelImage frame = Draw();
    EXPECT_GT(PixelAt(frame, kUnder).r, 0.97f) << "the cube has moved away";
    EXPECT_LT(PixelAt(frame, {2.0f, 0.0f, 0.0f}).r, 0.3f) << "its shadow went with it";
    // Across the shadow's edge (the cube's far side, at x = 2.5) the light rises through values
    // between, over a few texels (6 cm each), not in one step.
    float last = 0.0f;
    int between = 0;
    for (int i = 0; i <= 16; ++i) {
        const float x = 2.5f - 0.32f + 0.04f * static_cast<float>(i);
        const float r = PixelAt(frame, {x, 0.0f, 0.0f}).r;
        if (i == 0) {
            EXPECT_LT(r, 0.3f) << "in the shade at x = " << x;
        }
        if (i == 16) {
            EXPECT_GT(r, 0.9f) << "in the sun at x = " << x;
        }
        EXPECT_GE(r, last - 0.03f) << "the light only rises towards the sun, at x = " << x;
        between += r > 0.3f && r < 0.9f ? 1 : 0;
        last = r;
    }
    EXPECT_GE(between, 1) << "no step between shade and sun";
}

TEST_F(RenderShadowTest, AStretchedBlobLiesAlongItsObjectsHeading) {
    engine::OverrideShadowMode(scene->World(), ShadowMode::Blob);
    auto* blob = cube->GetObject().GetComponent<engine::BlobShadow>();
    blob->stretch = 2.0f;
    // Ahead on the camera's side of the cube: the side beyond it is hidden behind it.
    const Vector3 ahead{0.0f, 0.0f, -1.4f}, aside{1.4f, 0.0f, 0.0f};
    struct Case {
        float yaw;
        bool aheadShaded, asideShaded;
    };
    for (const Case& c : {Case{0.0f, true, false}, Case{90.0f, false, true}}) {
        SCOPED_TRACE(testing::Message() << "turned " << c.yaw);
        cube->GetTransform().SetEulerAngles({0.0f, c.yaw, 0.0f});
        const engine::PixelImage frame = Draw();
        EXPECT_EQ(PixelAt(frame, ahead).r < 0.95f, c.aheadShaded) << PixelAt(frame, ahead).r;
        EXPECT_EQ(PixelAt(frame, aside).r < 0.95f, c.asideShaded) << PixelAt(frame, aside).r;
    }
}

TEST_F(RenderShadowTest, TheMapTakesOneDrawPerOpaqueMeshAndTheBlobsOneForAllOfThem) {
    for (int i = 0; i < 30; ++i) {
        engine::SceneObject& object = scene->World().CreateObject("Blob", 0);
        object.transform.SetPosition({-5.0f + 0.3f * static_cast<float>(i), 0.0f, 3.0f});
        object.AddComponent<engine::BlobShadow>();
    }
    engine::OverrideShadowMode(scene->World(), ShadowMode::Off);
    Draw();
    const int plain = renderer->Stats().drawCalls;
    EXPECT_EQ(renderer->Stats().shadowDrawCalls, 0);
    EXPECT_EQ(renderer->Stats().blobShadows, 0);

    engine::OverrideShadowMode(scene->World(), ShadowMode::Map);
    Draw();
    EXPECT_EQ(renderer->Stats().drawCalls, plain) << "the map's pass is counted apart";
    EXPECT_EQ(renderer->Stats().shadowDrawCalls, 2) << "the plane and the cube";
    EXPECT_EQ(renderer->Stats().shadowCasters, 2);
    EXPECT_EQ(renderer->Stats().blobShadows, 0);

    engine::OverrideShadowMode(scene->World(), ShadowMode::Blob);
    Draw();
    EXPECT_EQ(renderer->Stats().drawCalls, plain + 1);
    EXPECT_EQ(renderer->Stats().blobShadows, 31);
    EXPECT_EQ(renderer->Stats().shadowDrawCalls, 0);
}

}  // namespace
}  // namespace test
