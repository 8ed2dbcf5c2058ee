/*
 * Draws a soft dark disc on the ground under each enabled BlobShadow of a world, all in one
 * instanced call. Create must succeed first: it compiles the shader pair and records the vertex
 * layout that later draws rely on. Each Draw gathers the blobs into a CPU array, uploads it, and
 * lets the vertex shader stretch one shared square into place for every instance. The fragment
 * shader fades the disc towards its rim and into the fog, and blending darkens what is already in
 * the target, so the ground has to be drawn before.
 */
#include "engine/render/gl_blob_shadows.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/gl_shader.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

// A disc lies this far above the ground it shades, enough for the depth test to keep it over
// the ground however far off it is.
constexpr float kLift = 0.03f;

// The square is turned by the heading and stretched along it only. With forward (0, 1), stretch 2
// and radius 0.5, corner (1, 1) lands 0.5 along x and 1.0 along z from the centre. vOffset keeps
// the unstretched corner, so the fade follows the resulting ellipse.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec2 aCorner;  // -1..1 across the disc's square
layout(location = 1) in vec4 aCentreRadius;
layout(location = 2) in vec4 aHeading;  // forward x, z on the ground; stretch; darkness

uniform mat4 uViewProjection;

out vec2 vOffset;
out float vDarkness;
out vec3 vWorldPosition;

void main() {
    vec2 forward = aHeading.xy;
    vec2 right = vec2(forward.y, -forward.x);
    vec2 ground = (right * aCorner.x + forward * aCorner.y * aHeading.z) * aCentreRadius.w;
    vec3 world = aCentreRadius.xyz + vec3(ground.x, 0.0, ground.y);
    vOffset = aCorner;
    vDarkness = aHeading.w;
    vWorldPosition = world;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// At r = 0.7 smoothstep gives 0.5, half the darkness. The square's corners reach r = 1.41, where
// the shade is 0, so its outline doesn't show. The max keeps an empty fog range from dividing by
// zero.
constexpr const char* kFragmentShader = R"(
in vec2 vOffset;
in float vDarkness;
in vec3 vWorldPosition;

uniform vec3 uCameraPosition;
uniform vec2 uFogRange;  // start, end

layout(location = 0) out vec4 fragColor;

void main() {
    // Dark in the middle, soft all the way to the rim.
    float r = length(vOffset);
    float shade = vDarkness * (1.0 - smoothstep(0.4, 1.0, r));
    float distance = length(vWorldPosition - uCameraPosition);
    float fog = clamp((distance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
    fragColor = vec4(0.0, 0.0, 0.0, shade * (1.0 - fog));
}
)";

// In triangle strip order: the second triangle reuses the last two corners of the first.
constexpr float kCorners[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

// The context that owns these objects must still be current here.
GlBlobShadows::~GlBlobShadows() {
    glDeleteBuffers(1, &cornerBuffer_);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteProgram(program_);
}

bool GlBlobShadows::Create(std::string& error) {
    program_ = CompileProgram(kVertexShader, kFragmentShader, error);
    if (!program_) return false;
    viewProjection_ = glGetUniformLocation(program_, "uViewProjection");
    cameraPosition_ = glGetUniformLocation(program_, "uCameraPosition");
    fogRange_ = glGetUniformLocation(program_, "uFogRange");

    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &cornerBuffer_);
    glGenBuffers(1, &instanceBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(kCorners), kCorners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    // Each attribute pointer remembers the buffer bound when it is set, so this bind must come
    // before attributes 1 and 2.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(offsetof(Instance, centreRadius)));
    // Advances once per disc, while the corners advance per vertex.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(offsetof(Instance, heading)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (glGetError() != GL_NO_ERROR) {
        error = "OpenGL refused to set up the blob shadows' vertex array";
        return false;
    }
    return true;
}

int GlBlobShadows::Draw(const World& world, const glm::mat4& viewProjection, const Vector3& eye,
                        const Lighting& lighting) {
    instances_.clear();
    for (const BlobShadow* blob : BlobShadow::Enabled(world)) {
        // Written as negations so that NaN is skipped too.
        if (!(blob->radius > 0.0f) || !(blob->darkness > 0.0f)) continue;
        BlobShadow::Placement place = blob->Place();
        place.centre.y += kLift;
        instances_.push_back(
            {glm::vec4(place.centre, blob->radius),
             glm::vec4(place.forward, place.stretch, std::min(blob->darkness, 1.0f))});
    }
    if (instances_.empty()) return 0;

    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Capacity counts instances and never shrinks: 10 discs reserve 64, 65 reserve 130.
    if (instances_.size() > capacity_) capacity_ = std::max<std::size_t>(64, instances_.size() * 2);
    // A fresh store each frame, as for the objects' instances: the last frame may still read
    // the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Instance)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                    instances_.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    glUseProgram(program_);
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(cameraPosition_, 1, glm::value_ptr(eye));
    glUniform2f(fogRange_, lighting.fogStart, lighting.fogEnd);
    glEnable(GL_DEPTH_TEST);
    // Discs are tested against depth but leave none, so overlapping ones both darken the ground:
    // two shades of 0.5 leave a quarter of its colour.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // What is under the disc keeps (1 - shade) of its colour; the target's alpha stays.
    glBlendFuncSeparate(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glBindVertexArray(vertexArray_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(instances_.size()));
    glBindVertexArray(0);
    glUseProgram(0);
    // Sets fixed values rather than restoring what the caller had; the depth test stays on.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    return static_cast<int>(instances_.size());
}

}  // namespace engine
