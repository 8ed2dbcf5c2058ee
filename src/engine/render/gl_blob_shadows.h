#pragma once
// Draws the world's BlobShadows (blob_shadow.h) for a GL renderer: one soft dark disc each, all
// in one instanced draw, over the frame's opaque objects. Each disc darkens what is already
// drawn under it (it takes away light rather than painting black), fades out towards its rim,
// and fades with the fog as the ground under it does.
//
//   GlBlobShadows blobs;
//   if (!blobs.Create(error)) ...                           // once, with the context current
//   const int drawn = blobs.Draw(world, viewProjection, eye, lighting);   // after the opaques
//
// Afterwards no program or vertex array is bound, blending is off, and depth testing, depth
// writes and culling are on: the state the renderer draws opaque objects in.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/gl.h"

namespace engine {

class World;
struct Lighting;

class GlBlobShadows {
public:
    GlBlobShadows() = default;
    ~GlBlobShadows();
    GlBlobShadows(const GlBlobShadows&) = delete;
    GlBlobShadows& operator=(const GlBlobShadows&) = delete;

    // False with `error` when the shader is refused.
    bool Create(std::string& error);
    // Draws every enabled BlobShadow of `world`; the number drawn (0: no draw call made).
    int Draw(const World& world, const glm::mat4& viewProjection, const Vector3& eye,
             const Lighting& lighting);

private:
    struct Instance {
        glm::vec4 centreRadius;  // where the disc's centre lies, and its radius across
        glm::vec4 heading;       // the object's forward on the ground (x, z), stretch, darkness
    };

    GLuint program_ = 0;
    GLuint vertexArray_ = 0;
    GLuint cornerBuffer_ = 0;
    GLuint instanceBuffer_ = 0;
    std::size_t capacity_ = 0;         // in instances
    std::vector<Instance> instances_;  // kept between frames: gathering allocates nothing
    GLint viewProjection_ = -1, cameraPosition_ = -1, fogRange_ = -1;
};

}  // namespace engine
