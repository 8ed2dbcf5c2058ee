#pragma once
// The 3D renderer's interface. A renderer draws a world's enabled MeshRenderers as the world's
// Camera::Main sees them, once a frame, in the frame loop's Draw phase:
//
//   auto renderer = engine::GlRenderer::Create(error);      // with the window's context current
//   loop.Add(engine::FramePhase::Draw, "draw", [&](float) {
//       renderer->Render(world, window.Size());
//       window.SwapBuffers();
//   });
//
// Backends, one file each: GlRenderer (OpenGL 3.3 core / GLES 3.0) and NullRenderer (headless
// runs: counts, draws nothing).

#include <array>
#include <cstddef>

#include "engine/core/math.h"
#include "engine/render/mesh_kind.h"
#include "engine/render/shadow_mode.h"

namespace engine {

class World;

// What the screen shows when no main camera exists.
inline constexpr Color kNoCameraColor{0.12f, 0.12f, 0.12f, 1.0f};

// One sun and the sky's fill light, and the haze that fades distant things into the camera's
// background colour.
struct Lighting {
    Vector3 direction{0.35f, -1.0f, 0.55f};  // the way the light travels; need not be normalised
    Color lightColor{0.85f, 0.85f, 0.8f, 1.0f};
    Color ambientColor{0.35f, 0.37f, 0.42f, 1.0f};
    // Linear fog over the distance from the camera: none before fogStart, only the background
    // colour from fogEnd on.
    float fogStart = 35.0f;
    float fogEnd = 150.0f;
};

// The last frame, for the frame-time overlay and the tests.
struct RenderStats {
    int drawCalls = 0;
    std::array<int, kMeshKindCount> objects{};  // drawn objects, by primitive mesh
    int modelObjects = 0;                       // drawn objects with a model's mesh
    int blendedObjects = 0;
    int unseenObjects = 0;  // of those, outside the camera's view (drawn for their shadow at most)
    // Shadows as drawn: the mode, the sun's pass into the shadow map (its draw calls are not
    // among drawCalls) and the blobs.
    ShadowMode shadowMode = ShadowMode::Off;
    int shadowDrawCalls = 0;
    int shadowCasters = 0;  // instances drawn into the map
    int blobShadows = 0;
    bool skySun = false;  // the sky was drawn with its sun's disc and halo, some of them in view
    // Wall time that Render took on the CPU (issuing the GL work, not waiting for it).
    double renderSeconds = 0.0;

    int Objects(MeshKind kind) const { return objects[Index(kind)]; }
    int TotalObjects() const;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // Draws one frame into the current target of `size` pixels (the window's drawable size).
    // With no main camera it clears to kNoCameraColor and draws nothing.
    virtual void Render(const World& world, const glm::ivec2& size) = 0;

    const RenderStats& Stats() const { return stats_; }
    int DrawCalls() const { return stats_.drawCalls; }
    double LastRenderSeconds() const { return stats_.renderSeconds; }

    const Lighting& GetLighting() const { return lighting_; }
    void SetLighting(const Lighting& lighting) { lighting_ = lighting; }

protected:
    Renderer() = default;
    RenderStats stats_;
    Lighting lighting_;
};

inline int RenderStats::TotalObjects() const {
    int total = 0;
    for (int n : objects)
        total += n;
    return total + modelObjects;
}

}  // namespace engine
