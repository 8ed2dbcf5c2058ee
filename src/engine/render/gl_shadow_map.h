#pragma once
// The GL side of the sun's shadow map: a square depth texture with its framebuffer, filtered
// for comparison so that one lookup of the map already weighs the four texels around it (the
// receivers' few taps of it give the shadows their soft edges).
//
//   GlShadowMap map;
//   if (!map.Create(1024, error)) ...       // once, with the context current
//   map.Begin();                            // the casters' depth goes here...
//   ... draw with the ShadowView's viewProjection ...
//   map.End(windowSize);                    // ...and the frame goes back where it was
//   glActiveTexture(GL_TEXTURE1); glBindTexture(GL_TEXTURE_2D, map.Texture());
//
// GLES 3.0 and WebGL 2 have all of this: a 24-bit depth texture, comparison and linear
// filtering of it, a framebuffer with no colour.

#include <string>

#include "engine/core/math.h"
#include "engine/render/gl.h"

namespace engine {

class GlShadowMap {
public:
    GlShadowMap() = default;
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    // False with `error` when the driver will not make the texture or the framebuffer.
    bool Create(int resolution, std::string& error);
    bool IsCreated() const { return framebuffer_ != 0; }
    int Resolution() const { return resolution_; }
    GLuint Texture() const { return texture_; }

    // Draws into the map from now on, cleared to the farthest depth; remembers the framebuffer
    // that was bound.
    void Begin();
    // Back to the framebuffer bound before Begin, with a viewport of `size`.
    void End(const glm::ivec2& size);

private:
    void Release();

    GLuint texture_ = 0;
    GLuint framebuffer_ = 0;
    GLint previous_ = 0;
    int resolution_ = 0;
};

}  // namespace engine
