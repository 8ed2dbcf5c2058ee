#pragma once
// The OpenGL renderer: OpenGL 3.3 core on desktop, shaders in the GLES 3.0 subset so the same
// code serves phones.
//
// Implements, from renderer.h:
//   [x] Render: clears to the main camera's background colour (kNoCameraColor without one) and
//       draws every enabled MeshRenderer on an active object with the camera's perspective
//   [x] the five generated primitive meshes (primitive_mesh.h), uploaded once
//   [x] one directional light plus ambient, lit per fragment (the scene's Light when it has one);
//       linear fog to the background colour
//   [x] opaque objects first, one instanced draw call per mesh kind (model matrix and colour per
//       instance, from one streamed buffer); then blended ones (alpha < 1) back to front, runs of
//       one mesh kind sharing a draw, depth tested but not written
//   [x] Stats(): draw calls, objects by mesh, blended objects, CPU time of the frame
//   [ ] no textures, shadows, frustum culling or anti-aliasing
//
// Create it with the window's GL context current and destroy it before the context goes. After
// Render the GL state is back to defaults (no program, no VAO, depth test, culling and blending
// off, depth writes on), so the UI can draw over the frame.

#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/render/draw_list.h"
#include "engine/render/gl.h"
#include "engine/render/renderer.h"

namespace engine {

class GlRenderer final : public Renderer {
public:
    // Compiles the shader and uploads the meshes; null with `error` saying why when the context
    // cannot (no context current, a shader refused).
    static std::unique_ptr<GlRenderer> Create(std::string& error);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void Render(const World& world, const glm::ivec2& size) override;

private:
    struct GpuMesh {
        GLuint vertexArray = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        GLsizei indexCount = 0;
    };

    GlRenderer() = default;
    bool Init(std::string& error);
    void UploadInstances();
    void Draw(const DrawBatch& batch);

    std::array<GpuMesh, kMeshKindCount> meshes_{};
    GLuint program_ = 0;
    GLuint instanceBuffer_ = 0;
    std::size_t instanceCapacity_ = 0;  // in instances
    GLint viewProjection_ = -1, cameraPosition_ = -1, lightDirection_ = -1, lightColor_ = -1,
          ambientColor_ = -1, fogColor_ = -1, fogRange_ = -1;
    DrawList list_;
};

}  // namespace engine
