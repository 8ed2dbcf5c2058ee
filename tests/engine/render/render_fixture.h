#pragma once
// Scenes for the renderer's tests, and an offscreen window with a GlRenderer shared by a test
// suite. GL tests skip, saying why, on machines where no GL context can be made.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screenshot.h"
#include "engine/render/window.h"

namespace test {

// A world of its own with helpers to place a camera and meshes.
class RenderScene {
public:
    RenderScene() : world_(std::make_unique<engine::World>()) {}
    engine::World& World() { return *world_; }

    // A camera tagged MainCamera at `position`, turned to face `target`.
    engine::Camera& AddCamera(const engine::Vector3& position, const engine::Vector3& target,
                              const engine::Color& background);
    engine::MeshRenderer& AddMesh(const std::string& mesh, const engine::Vector3& position,
                                  const engine::Vector3& scale, const engine::Color& color);

private:
    std::unique_ptr<engine::World> world_;
};

// Lighting that makes colours easy to predict: the light travels along +z, straight onto the
// faces that look back at a camera facing +z, so such a face shows its material colour; no
// ambient, no fog.
engine::Lighting HeadOnLighting();
// Ambient light only, at full strength, no fog: every surface seen shows its material colour.
engine::Lighting FlatLighting();

// Near enough, channel by channel, for colours read back from 8-bit pixels.
::testing::AssertionResult ColorNear(const engine::Color& actual, const engine::Color& wanted,
                                     float tolerance = 3.0f / 255.0f);

// Opens an offscreen window for a test; false with `error` when no GL context can be made.
// Keeps the GL driver's libraries loaded once the window has them (see the .cpp).
bool OpenTestWindow(engine::Window& window, int width, int height, std::string& error);

class GlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Renders the scene and reads the frame back.
    engine::PixelImage Draw();
    // The frame's pixel where `world` lands as the main camera sees it.
    engine::Color PixelAt(const engine::PixelImage& image, const engine::Vector3& world) const;

    static engine::Window* window;
    static engine::GlRenderer* renderer;
    static std::string* unavailable;  // why no GL context could be made
    std::unique_ptr<RenderScene> scene;
};

}  // namespace test
