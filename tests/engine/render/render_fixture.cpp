/*
 * Builds small scenes for rendering tests and draws them through one offscreen window and renderer
 * per test suite. The suite's setup opens the window, then creates the renderer, and leaves a
 * reason in a shared string if either step fails. Each test's setup skips with that reason when
 * there is no renderer, or else starts from default lighting and an empty scene. A test then adds
 * a camera and meshes, draws, and looks up pixels by world position in the image it got back.
 */
#include "render_fixture.h"

#include <cmath>

#include "engine/core/log.h"

namespace test {

// Owned by the running suite: SetUpTestSuite allocates them, TearDownTestSuite deletes and nulls
// them. A null renderer is the sign that nothing can be drawn.
engine::Window* GlTest::window = nullptr;
engine::GlRenderer* GlTest::renderer = nullptr;
std::string* GlTest::unavailable = nullptr;

bool OpenTestWindow(engine::Window& window, int width, int height, std::string& error) {
    engine::Log::SetConsoleEnabled(false);
    if (!window.Open({.title = "render test",
                      .width = width,
                      .height = height,
                      .vsync = false,
                      .offscreen = true},
                     error)) {
        return false;
    }
    return true;
}

engine::Camera& RenderScene::AddCamera(const engine::Vector3& position,
                                       const engine::Vector3& target,
                                       const engine::Color& background) {
    engine::SceneObject& object = world_->CreateObject("Main Camera", 0);
    object.SetTag("MainCamera");
    // The position comes before the turn, since the direction to face depends on where the camera
    // stands.
    object.transform.SetPosition(position);
    object.transform.LookAt(target);
    auto& camera = object.AddComponent<engine::Camera>();
    camera.backgroundColor = background;
    return camera;
}

engine::MeshRenderer& RenderScene::AddMesh(const std::string& mesh, const engine::Vector3& position,
                                           const engine::Vector3& scale,
                                           const engine::Color& color) {
    // The mesh name doubles as the object's name, so several objects in one scene may share a
    // name.
    engine::SceneObject& object = world_->CreateObject(mesh, 0);
    object.transform.SetPosition(position);
    object.transform.SetLocalScale(scale);
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.mesh = mesh;
    renderer.color = color;
    return renderer;
}

engine::Lighting HeadOnLighting() {
    engine::Lighting lighting;
    lighting.direction = {0.0f, 0.0f, 1.0f};
    lighting.lightColor = {1.0f, 1.0f, 1.0f, 1.0f};
    lighting.ambientColor = {0.0f, 0.0f, 0.0f, 1.0f};
    // Fog is pushed out of reach rather than switched off: it starts 100,000 units away.
    lighting.fogStart = 1e5f;
    lighting.fogEnd = 2e5f;
    return lighting;
}

engine::Lighting FlatLighting() {
    engine::Lighting lighting = HeadOnLighting();
    lighting.lightColor = {0.0f, 0.0f, 0.0f, 1.0f};
    lighting.ambientColor = {1.0f, 1.0f, 1.0f, 1.0f};
    return lighting;
}

::testing::AssertionResult ColorNear(const engine::Color& actual, const engine::Color& wanted,
                                     float tolerance) {
    // Alpha is not compared. With the default tolerance of 3/255, about 0.012, a wanted 0.5
    // accepts roughly 0.488 to 0.512.
    for (int i = 0; i < 3; ++i) {
        if (std::abs(actual[i] - wanted[i]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "got (" << actual.r << ", " << actual.g << ", " << actual.b << "), wanted ("
                   << wanted.r << ", " << wanted.g << ", " << wanted.b << ") within " << tolerance;
        }
    }
    return ::testing::AssertionSuccess();
}

void GlTest::SetUpTestSuite() {
    unavailable = new std::string();
    window = new engine::Window();
    std::string error;
    if (!OpenTestWindow(*window, 320, 240, error)) {
        *unavailable = "no OpenGL context: " + error;
        return;
    }
    // Ownership passes to the static pointer; if creation failed, release() gives null and the
    // reason is kept for SetUp.
    renderer = engine::GlRenderer::Create(error).release();
    if (!renderer) *unavailable = "the GL renderer did not start: " + error;
}

void GlTest::TearDownTestSuite() {
    // The renderer goes first, while the window and its GL context still exist. Deleting null is
    // harmless when setup failed.
    delete renderer;
    renderer = nullptr;
    delete window;
    window = nullptr;
    delete unavailable;
    unavailable = nullptr;
}

void GlTest::SetUp() {
    if (!renderer) GTEST_SKIP() << *unavailable;
    // The renderer outlives each test, so lighting set by an earlier one would otherwise carry
    // over.
    renderer->SetLighting(engine::Lighting{});
    scene.reset();  // one World at a time: the old one goes first
    scene = std::make_unique<RenderScene>();
}

void GlTest::TearDown() {
    scene.reset();
}

engine::PixelImage GlTest::Draw() {
    renderer->Render(scene->World(), window->Size());
    engine::PixelImage image;
    std::string error;
    // A failed read fails the test but does not stop it; PixelAt turns away an image of zero
    // width.
    EXPECT_TRUE(engine::ReadFramebuffer(image, error)) << error;
    return image;
}

engine::Color GlTest::PixelAt(const engine::PixelImage& image, const engine::Vector3& world) const {
    const engine::Camera* camera = engine::Camera::Main(scene->World());
    EXPECT_NE(camera, nullptr);
    // EXPECT does not leave the method, so the condition is tested again before the pointer is
    // used. The -1 channels lie outside the range of real colours, so a comparison with one fails
    // too.
    if (!camera || image.width == 0) return engine::Color(-1.0f);
    const engine::Vector3 p = camera->WorldToPixel(world, {image.width, image.height});
    // Rounds down instead of cutting off the fraction: -0.3 becomes -1 and is refused, where a
    // bare cast would give 0 and pass as on the frame.
    const int x = static_cast<int>(std::floor(p.x));
    const int y = static_cast<int>(std::floor(p.y));
    EXPECT_TRUE(x >= 0 && x < image.width && y >= 0 && y < image.height)
        << "the point lands off the frame, at " << p.x << ", " << p.y;
    if (x < 0 || x >= image.width || y < 0 || y >= image.height) return engine::Color(-1.0f);
    return image.Pixel(x, y);
}

}  // namespace test
