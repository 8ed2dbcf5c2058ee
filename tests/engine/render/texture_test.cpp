// Surface textures: read once by name, laid on a surface from above with the colour multiplying
// them, batched apart from the untextured and drawn after them; a picture that cannot be used is
// logged once and its surface drawn untextured.

#include <cstdint>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "common/engine_fixture.h"
#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/render/draw_list.h"
#include "engine/render/texture_library.h"
#include "render_fixture.h"

namespace test {
namespace {

using engine::Color;

// A side × side picture in two halves along x: the left half `left`, the right half `right`.
void WritePicture(const std::filesystem::path& file, int side, Color left, Color right) {
    std::filesystem::create_directories(file.parent_path());
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const Color c = x < side / 2 ? left : right;
            for (int k = 0; k < 3; ++k)
                rgb.push_back(static_cast<std::uint8_t>(c[k] * 255.0f + 0.5f));
        }
    }
    stbi_write_png(file.string().c_str(), side, side, 3, rgb.data(), side * 3);
}

TEST(TextureLibraryTest, PicturesAreReadOnceAndUnusableOnesAreLoggedOnce) {
    engine::Log::ClearMemory();
    TempDir dir;
    WritePicture(dir.Path() / "ground" / "halves.png", 8, {1, 1, 1, 1}, {0, 0, 0, 1});
    WritePicture(dir.Path() / "odd.png", 6, {1, 1, 1, 1}, {1, 1, 1, 1});
    engine::TextureLibrary library(dir.Path());
    struct Case {
        const char* name;
        bool usable;
        const char* logged;
    };
    const Case cases[] = {
        {"ground/halves", true, nullptr},
        {"odd", false, "not a square with a side of a power of two"},
        {"missing", false, "not a picture that can be read"},
        {"../halves", false, "not a name under the textures folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<int> first = library.Find(c.name);
        EXPECT_EQ(first.has_value(), c.usable);
        EXPECT_EQ(library.Find(c.name), first) << "asked again";
        if (c.logged) {
            EXPECT_EQ(engine::Log::Count(c.logged), 1u);
        }
    }
    ASSERT_EQ(library.Count(), 1u);
    const engine::TexturePixels& pixels = library.Pixels(0);
    EXPECT_EQ(pixels.size, 8);
    EXPECT_EQ(pixels.rgba[0], 255);    // the top left: white
    EXPECT_EQ(pixels.rgba[7 * 4], 0);  // the top right: black
    EXPECT_EQ(pixels.rgba[7 * 4 + 3], 255);
}

class RenderTextureTest : public GlTest {};

// A plane seen from straight above: the picture repeats every kTextureMetres of x, its halves
// multiplied by the plane's colour; the same plane without its texture is its colour alone.
TEST_F(RenderTextureTest, ASurfaceTakesItsPictureFromAboveTimesItsColour) {
    TempDir dir;
    WritePicture(dir.Path() / "halves.png", 64, {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1});
    scene->World().GetServices().Emplace<engine::TextureLibrary>(dir.Path());
    renderer->SetLighting(FlatLighting());
    engine::Camera& camera =
        scene->AddCamera({0.0f, 20.0f, 0.0f}, {0.0f, 0.0f, 0.01f}, {0, 0, 0, 1});
    (void)camera;
    const Color colour{0.2f, 0.8f, 0.4f, 1.0f};
    engine::MeshRenderer& plane = scene->AddMesh("plane", {0, 0, 0}, {40, 1, 40}, colour);
    plane.texture = "halves";

    engine::PixelImage frame = Draw();
    // World x in [0, 2) is the left half of a repeat, [2, 4) the right.
    const Color left = PixelAt(frame, {1.0f, 0.0f, 0.0f});
    const Color right = PixelAt(frame, {3.0f, 0.0f, 0.0f});
    const Color nextLeft = PixelAt(frame, {5.0f, 0.0f, 0.0f});
    EXPECT_TRUE(ColorNear(left, colour, 6.0f / 255.0f));
    EXPECT_TRUE(ColorNear(right, colour * Color(0.5f, 0.5f, 0.5f, 1.0f), 6.0f / 255.0f));
    EXPECT_TRUE(ColorNear(nextLeft, left, 6.0f / 255.0f));

    plane.texture.clear();
    frame = Draw();
    EXPECT_TRUE(ColorNear(PixelAt(frame, {3.0f, 0.0f, 0.0f}), colour, 3.0f / 255.0f));
}

TEST(RenderDrawListTextureTest, TexturedSurfacesDrawInBatchesOfTheirOwnAfterAllTheRest) {
    TempDir dir;
    WritePicture(dir.Path() / "a.png", 4, {1, 1, 1, 1}, {1, 1, 1, 1});
    RenderScene scene;
    scene.World().GetServices().Emplace<engine::TextureLibrary>(dir.Path());
    engine::Camera& camera = scene.AddCamera({0, 0, 0}, {0, 0, 1}, {0, 0, 0, 1});
    // The textured cubes (grounds) come last even though spheres follow cubes: what stands on
    // a ground is drawn first, so the depth test spares the ground's hidden pixels.
    scene.AddMesh("cube", {0, 0, 5}, {1, 1, 1}, {1, 1, 1, 1}).texture = "a";
    scene.AddMesh("cube", {1, 0, 5}, {1, 1, 1}, {1, 1, 1, 1});
    scene.AddMesh("sphere", {3, 0, 5}, {1, 1, 1}, {1, 1, 1, 1});
    scene.AddMesh("cube", {2, 0, 5}, {1, 1, 1}, {1, 1, 1, 1}).texture = "a";
    engine::DrawList list;
    list.Build(camera, engine::MeshRenderer::Enabled(scene.World()));
    struct Wanted {
        engine::MeshKind kind;
        int texture;
        std::size_t count;
    };
    const Wanted wanted[] = {{engine::MeshKind::Cube, -1, 1},
                             {engine::MeshKind::Sphere, -1, 1},
                             {engine::MeshKind::Cube, 0, 2}};
    ASSERT_EQ(list.Batches().size(), std::size(wanted));
    for (std::size_t i = 0; i < std::size(wanted); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.Batches()[i].mesh, engine::SlotOf(wanted[i].kind));
        EXPECT_EQ(list.Batches()[i].texture, wanted[i].texture);
        EXPECT_EQ(list.Batches()[i].count, wanted[i].count);
    }
}

// A textured surface is a ground: it takes the sun's shadows but puts none into its map.
TEST(RenderDrawListTextureTest, TexturedSurfacesCastNoShadow) {
    TempDir dir;
    WritePicture(dir.Path() / "a.png", 4, {1, 1, 1, 1}, {1, 1, 1, 1});
    RenderScene scene;
    scene.World().GetServices().Emplace<engine::TextureLibrary>(dir.Path());
    engine::Camera& camera = scene.AddCamera({0, 0, 0}, {0, 0, 1}, {0, 0, 0, 1});
    scene.AddMesh("cube", {0, 0, 5}, {1, 1, 1}, {1, 1, 1, 1}).texture = "a";
    scene.AddMesh("cube", {1, 0, 5}, {1, 1, 1}, {1, 1, 1, 1});
    engine::DrawCulling culling;
    culling.shadows = true;
    engine::DrawList list;
    list.Build(camera, engine::MeshRenderer::Enabled(scene.World()), {}, &culling);
    ASSERT_EQ(list.Batches().size(), 2u);
    EXPECT_EQ(list.Batches()[0].texture, -1);
    EXPECT_EQ(list.Batches()[0].casterCount, 1u);
    EXPECT_EQ(list.Batches()[1].texture, 0);
    EXPECT_EQ(list.Batches()[1].count, 1u);
    EXPECT_EQ(list.Batches()[1].casterCount, 0u);
}

}  // namespace
}  // namespace test
