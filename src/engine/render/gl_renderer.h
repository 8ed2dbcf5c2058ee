#pragma once
// The OpenGL renderer: OpenGL 3.3 core on desktop, shaders in the GLES 3.0 subset so the same
// code serves phones.
//
// Implements, from renderer.h:
//   [x] Render: clears to the main camera's background colour (kNoCameraColor without one) and
//       draws every enabled MeshRenderer on an active object with the camera's perspective
//   [x] the five generated primitive meshes (primitive_mesh.h), uploaded once; the models'
//       meshes (the world's ModelLibrary) uploaded the first time they are drawn, kept while
//       that library lives; vertex colours times the object's colour
//   [x] one directional light plus ambient, lit per vertex (the scene's Light when it has one);
//       linear fog to the background colour, per fragment
//   [x] opaque objects first, one instanced draw call per mesh (model matrix and colour per
//       instance, from one streamed buffer); then blended ones (alpha < 1) back to front, runs of
//       one mesh kind sharing a draw, depth tested but not written
//   [x] models drawn whole (draw_list.h): one instanced draw per model for all its figures,
//       each vertex placed by its part's matrix, read from a float texture the frame fills
//   [x] Stats(): draw calls, objects by mesh, blended objects, CPU time of the frame
//   [x] the scene's Sky behind everything: a gradient from the fog colour at the horizon to the
//       zenith, with the sun and its glow where the light comes from (left out of the shader
//       while none of them is in view: RenderStats::skySun)
//   [x] surface textures (texture_library.h) laid on from above, with mipmaps, uploaded the
//       first time they are drawn
//   [x] shadows as the world's setting says (shadow_mode.h): the sun's shadow map over the area
//       around what the camera looks at (shadow_view.h), made on first use, the opaque objects
//       casting and every lit surface taking them; or blob shadows (blob_shadow.h); or none
//   [x] objects outside the camera's view left out of its draws (and casters outside the sun's
//       box out of the shadow map's), by a sphere around each
//   [ ] no textures from models or anti-aliasing
//
// Create it with the window's GL context current and destroy it before the context goes. After
// Render the GL state is back to defaults (no program, no VAO, depth test, culling and blending
// off, depth writes on), so the UI can draw over the frame.

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/draw_list.h"
#include "engine/render/gl.h"
#include "engine/render/gl_blob_shadows.h"
#include "engine/render/gl_shadow_map.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/shadow_view.h"

#include <vector>

namespace engine {

class Camera;
class ModelLibrary;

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
    // The frame's part matrices into the palette texture, left bound to its unit.
    void UploadPalette();
    // The world's models, the meshes uploaded from another library let go and every mesh's
    // reach measured for the culling; null when the world has none.
    const ModelLibrary* ModelsOf(const World& world);
    void Draw(const DrawBatch& batch, const World& world);
    void DrawSky(const World& world, const Camera& camera, float aspect, const Color& horizon);
    // The mode this frame draws in: the world's setting, with the map made when first wanted
    // (blobs where the driver cannot make one).
    ShadowMode ShadowsFor(const World& world);
    void DrawShadowMap(const ShadowView& view, const World& world, const glm::ivec2& size);
    // The GPU side of `slot`, uploaded from the world's models on first use; null when the
    // slot has no mesh there.
    const GpuMesh* MeshFor(MeshSlot slot, const World& world);
    bool Upload(const MeshData& data, GpuMesh& mesh);
    static void Release(GpuMesh& mesh);
    // The GL texture of the world's texture `index`, uploaded on first use; 0 when there is none.
    GLuint TextureFor(int index, const World& world);

    std::array<GpuMesh, kMeshKindCount> meshes_{};
    std::vector<GpuMesh> modelMeshes_;      // by slot - kMeshKindCount; indexCount 0: not uploaded
    std::weak_ptr<const int> modelsToken_;  // the library modelMeshes_ came from
    std::vector<GLuint> textures_;          // by TextureLibrary index; 0: not uploaded
    std::weak_ptr<const int> texturesToken_;
    int boundTexture_ = -1;
    // One variant of the objects' shader: with or without the texture, with or without the
    // shadow map (the GLSL's TEXTURED and SHADOWED).
    struct LitProgram {
        GLuint id = 0;
        GLint viewProjection = -1, cameraPosition = -1, lightDirection = -1, lightColor = -1,
              ambientColor = -1, fogColor = -1, fogRange = -1, textureRepeat = -1,
              shadowMatrix = -1, shadowNormalOffset = -1, shadowTexel = -1;
    };
    std::array<LitProgram, 8> lit_{};      // by the variant's bits (see the .cpp); id 0: not made
    bool textured_ = false;                // the texture bound for this frame's draws is a real one
    const LitProgram* current_ = nullptr;  // the variant Draw is using
    bool shadowedFrame_ = false;           // this frame's lit draws take the shadow map
    GLuint instanceBuffer_ = 0;
    std::size_t instanceCapacity_ = 0;  // in instances
    DrawList list_;
    DrawCulling culling_;
    std::vector<float> meshRadius_;  // by slot, for the culling
    struct DepthProgram {
        GLuint id = 0;
        GLint viewProjection = -1;
    };
    std::array<DepthProgram, 2> depth_{};  // objects, whole figures
    // The part matrices of the frame's whole figures, one matrix per four RGBA32F texels.
    GLuint palette_ = 0;
    int paletteRows_ = 0;  // the texture's height
    GlShadowMap shadowMap_;
    bool shadowMapRefused_ = false;
    std::optional<int> reportedBadPref_;  // the last pref value that named no mode, once said
    GlBlobShadows blobs_;
    struct SkyProgram {
        GLuint id = 0;
        GLint inverseViewProjection = -1, eye = -1, zenith = -1, horizon = -1, sun = -1,
              sunColor = -1, sunCos = -1, glow = -1;
    };
    std::array<SkyProgram, 2> sky_{};  // the gradient alone, with the sun
    GLuint skyVertexArray_ = 0;        // empty: the sky's triangle comes from gl_VertexID
};

}  // namespace engine
