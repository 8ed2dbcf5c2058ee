#include "engine/render/gl_renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/gl_shader.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model_library.h"
#include "engine/render/model_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/shadow_mode.h"
#include "engine/render/sky.h"
#include "engine/render/texture_library.h"

namespace engine {
namespace {

// Attribute slots, shared by the shader's layout qualifiers and the vertex arrays.
constexpr GLuint kPosition = 0, kNormal = 1, kCap = 2, kModel = 3 /* 3..6 */, kColor = 7,
                 kVertexColor = 8, kPart = 9;
// Texture units: surfaces' textures on 0, the shadow map on 1, the figures' part matrices on 2.
constexpr GLint kShadowUnit = 1, kPaletteUnit = 2;
// The palette holds four texels a matrix, kPaletteRow matrices a row.
constexpr int kPaletteRow = 64;

// The shadow map: 64 m across around what the camera looks at (6 cm texels), which holds the
// car and the horde near it; beyond that the fog has begun.
constexpr ShadowViewDef kShadowView{.extent = 64.0f, .depth = 120.0f, .resolution = 1024};
// How far along its line of sight the camera's focus may lie.
constexpr float kShadowFocusReach = 40.0f;
// No shadow falls below this height: the grounds lie at y 0 (where ShadowFocus looks for them),
// and a metre under them leaves room for a dip. A caster whose shadow cannot reach the view
// above it is left out of the map.
constexpr float kShadowFloor = -1.0f;

// The objects' shaders come in variants (see kLitVariants): TEXTURED for the surfaces that take a
// texture, SHADOWED when the sun's shadow map is drawn, FIGURE for whole models, whose instance
// says where its parts' matrices start in the palette and whose vertices say which part they
// belong to. The sun's light is worked out per vertex: the models' faces are flat, so a face's
// light is the same at its corners as between them, and the round primitives have vertices
// enough to shade smoothly. Fog, which follows the distance, stays per pixel: the grounds are
// single faces a hundred metres across.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aCap;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec3 aVertexColor;
#ifdef FIGURE
layout(location = 3) in vec4 aFigure;  // x: the figure's first matrix in uPalette
layout(location = 9) in float aPart;
uniform highp sampler2D uPalette;      // four texels a matrix, 64 matrices a row
mat4 ModelMatrix() {
    int m = int(aFigure.x + 0.5) + int(aPart + 0.5);
    ivec2 at = ivec2((m % 64) * 4, m / 64);
    return mat4(texelFetch(uPalette, at, 0), texelFetch(uPalette, at + ivec2(1, 0), 0),
                texelFetch(uPalette, at + ivec2(2, 0), 0), texelFetch(uPalette, at + ivec2(3, 0), 0));
}
#else
layout(location = 3) in mat4 aModel;
mat4 ModelMatrix() { return aModel; }
#endif

uniform mat4 uViewProjection;
uniform vec3 uLightDirection;  // normalised, the way the light travels
#ifdef SHADOWED
uniform mat4 uShadowMatrix;        // world to the shadow map
uniform float uShadowNormalOffset;  // metres off the surface at which it looks the map up
out vec3 vShadowCoord;
#endif

out vec3 vWorldPosition;
out vec4 vColor;
out float vDiffuse;  // the share of the sun this face turns towards it

void main() {
    mat4 model = ModelMatrix();
    vec3 scale = max(vec3(length(model[0].xyz), length(model[1].xyz), length(model[2].xyz)),
                     vec3(1e-6));
    // Capsules: the ball's halves move apart along y so that the ends keep the radius the
    // width gives (half the larger of the x and z scales) and the whole stays scale.y tall.
    float radius = min(0.5 * max(scale.x, scale.z), 0.5 * scale.y);
    float squash = mix(1.0, 2.0 * radius / scale.y, abs(aCap));
    vec3 p = vec3(aPosition.x, aPosition.y * squash + aCap * (0.5 - radius / scale.y), aPosition.z);
    vec3 shape = vec3(scale.x, scale.y * squash, scale.z);

    vec4 world = model * vec4(p, 1.0);
    vWorldPosition = world.xyz;
    // The model matrix is a rotation times a scale (a parent's shear aside), so the normal
    // matrix is the rotation over the scale: no per-vertex inverse.
    vec3 normal = normalize(mat3(model) * (aNormal / (scale * shape)));
    vDiffuse = max(dot(normal, -uLightDirection), 0.0);
    vColor = vec4(aVertexColor, 1.0) * aColor;
#ifdef SHADOWED
    // Looked up a little off the surface, so that a face does not shadow itself.
    vShadowCoord = (uShadowMatrix * vec4(world.xyz + normal * uShadowNormalOffset, 1.0)).xyz;
#endif
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kFragmentShader = R"(
in vec3 vWorldPosition;
in vec4 vColor;
in float vDiffuse;

uniform vec3 uCameraPosition;
uniform vec3 uLightColor;
uniform vec3 uAmbientColor;
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // start, 1 / (end - start)
#ifdef TEXTURED
uniform sampler2D uTexture;    // laid on from above
uniform float uTextureRepeat;  // repeats per metre
#endif
#ifdef SHADOWED
in vec3 vShadowCoord;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowTexel;  // one texel of it
#endif

layout(location = 0) out vec4 fragColor;

#ifdef SHADOWED
// How much of the sun reaches this point: four lookups a texel apart, each of which weighs the
// four texels around it, give the shadows' edges a few texels of softness. Towards the map's
// border the shadows fade out, so its edge never shows as a line.
float Sunlight() {
    vec2 fromCentre = abs(vShadowCoord.xy - 0.5) * 2.0;
    float outside = smoothstep(0.8, 1.0, max(fromCentre.x, fromCentre.y));
    if (outside >= 1.0 || vShadowCoord.z >= 1.0) return 1.0;
    float t = uShadowTexel;
    float lit = texture(uShadowMap, vec3(vShadowCoord.xy + vec2(-t, -t), vShadowCoord.z)) +
                texture(uShadowMap, vec3(vShadowCoord.xy + vec2(t, -t), vShadowCoord.z)) +
                texture(uShadowMap, vec3(vShadowCoord.xy + vec2(-t, t), vShadowCoord.z)) +
                texture(uShadowMap, vec3(vShadowCoord.xy + vec2(t, t), vShadowCoord.z));
    return mix(0.25 * lit, 1.0, outside);
}
#endif

void main() {
    float diffuse = vDiffuse;
#ifdef SHADOWED
    // Faces turned from the sun are in their own shade already.
    if (diffuse > 0.0) diffuse *= Sunlight();
#endif
    vec3 base = vColor.rgb;
#ifdef TEXTURED
    base *= texture(uTexture, vWorldPosition.xz * uTextureRepeat).rgb;
#endif
    vec3 lit = base * (uAmbientColor + uLightColor * diffuse);
    float distance = length(vWorldPosition - uCameraPosition);
    float fog = clamp((distance - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    fragColor = vec4(mix(lit, uFogColor, fog), vColor.a);
}
)";

// The lit program's variants, by LitVariant(); the draw list never makes a textured figure (a
// model with a textured part draws part by part), so that variant is not made.
constexpr const char* kLitVariants[] = {"",
                                        "#define TEXTURED\n",
                                        "#define SHADOWED\n",
                                        "#define TEXTURED\n#define SHADOWED\n",
                                        "#define FIGURE\n",
                                        nullptr,
                                        "#define FIGURE\n#define SHADOWED\n",
                                        nullptr};
constexpr std::size_t LitVariant(bool textured, bool shadowed, bool figure) {
    return (textured ? 1u : 0u) | (shadowed ? 2u : 0u) | (figure ? 4u : 0u);
}
// The casters' depth program's variants: objects, figures.
constexpr const char* kDepthVariants[] = {"", "#define FIGURE\n"};

// The shadow map takes only depth.
constexpr const char* kDepthFragmentShader = R"(
void main() {}
)";

// One triangle that covers the screen; each pixel looks along its own ray into the sky.
constexpr const char* kSkyVertexShader = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;

out vec3 vRay;

void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vec2 ndc = corner * 2.0 - 1.0;
    // The far plane lies at one depth from the eye, so the way to it runs linearly across
    // the screen: worked out at the corners, interpolated for each pixel.
    vec4 far = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
    vRay = far.xyz / far.w - uEye;
    // On the far plane: drawn after the opaque objects, it fills only what they left empty.
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

// SUN adds the sun's disc and halo; without it, for the frames whose view holds no part of
// them, each pixel pays for the gradient alone.
constexpr const char* kSkyFragmentShader = R"(
in vec3 vRay;

uniform vec3 uZenith;
uniform vec3 uHorizon;
#ifdef SUN
uniform vec3 uSun;  // towards the sun, normalised
uniform vec3 uSunColor;
uniform float uSunCos;  // the cosine of the sun's radius
uniform float uGlow;
#endif

layout(location = 0) out vec4 fragColor;

void main() {
    vec3 ray = normalize(vRay);
    // The gradient climbs quickly off the horizon, then settles into the zenith's colour.
    float up = sqrt(clamp(ray.y, 0.0, 1.0));
    vec3 sky = mix(uHorizon, uZenith, up);
#ifdef SUN
    float towards = dot(ray, uSun);
    // The halo falls off as the 48th power of the angle's cosine (Sky::kHaloPower), by
    // squaring (pow is dear on a software rasteriser).
    float t = max(towards, 0.0);
    float t3 = t * t * t;
    float t6 = t3 * t3;
    float t12 = t6 * t6;
    float t24 = t12 * t12;
    float halo = uGlow * t24 * t24;
    // Sky::kSunEdge either side of the edge.
    float disc = smoothstep(uSunCos - 0.0003, uSunCos + 0.0003, towards);
    fragColor = vec4(mix(sky + uSunColor * halo, uSunColor, disc), 1.0);
#else
    fragColor = vec4(sky, 1.0);
#endif
}
)";
// The sky's programs: the gradient alone, with the sun.
constexpr const char* kSkyVariants[] = {"", "#define SUN\n"};
static_assert(engine::Sky::kHaloPower == 48 && engine::Sky::kSunEdge == 0.0003f,
              "the sky's shader squares its way to the 48th power and hard-codes the edge");

// How far the mesh reaches from its origin.
float ReachOf(const MeshData& data) {
    float reach = 0.0f;
    for (const MeshVertex& vertex : data.vertices)
        reach = std::max(reach, glm::length(vertex.position));
    return reach;
}

void SetInstancePointers(std::size_t first) {
    const std::size_t base = first * sizeof(InstanceData);
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(kModel + column, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<const void*>(base + column * sizeof(glm::vec4)));
    }
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<const void*>(base + offsetof(InstanceData, color)));
}

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error) {
    std::unique_ptr<GlRenderer> renderer(new GlRenderer());
    if (!renderer->Init(error)) return nullptr;
    return renderer;
}

bool GlRenderer::Init(std::string& error) {
    if (!glGetString(GL_VERSION)) {
        error = "no OpenGL context is current";
        return false;
    }
    for (std::size_t v = 0; v < lit_.size(); ++v) {
        LitProgram& lit = lit_[v];
        if (!kLitVariants[v]) continue;
        lit.id = CompileProgram(kVertexShader, kFragmentShader, error, kLitVariants[v]);
        if (!lit.id) return false;
        const auto at = [&](const char* name) { return glGetUniformLocation(lit.id, name); };
        lit.viewProjection = at("uViewProjection");
        lit.cameraPosition = at("uCameraPosition");
        lit.lightDirection = at("uLightDirection");
        lit.lightColor = at("uLightColor");
        lit.ambientColor = at("uAmbientColor");
        lit.fogColor = at("uFogColor");
        lit.fogRange = at("uFogRange");
        lit.textureRepeat = at("uTextureRepeat");
        lit.shadowMatrix = at("uShadowMatrix");
        lit.shadowNormalOffset = at("uShadowNormalOffset");
        lit.shadowTexel = at("uShadowTexel");
        glUseProgram(lit.id);
        glUniform1i(at("uTexture"), 0);
        glUniform1i(at("uShadowMap"), kShadowUnit);
        glUniform1i(at("uPalette"), kPaletteUnit);
    }
    // The casters' depth: the objects' own vertex shader, so capsules and models take the
    // shapes they are drawn in.
    for (std::size_t v = 0; v < depth_.size(); ++v) {
        DepthProgram& depth = depth_[v];
        depth.id = CompileProgram(kVertexShader, kDepthFragmentShader, error, kDepthVariants[v]);
        if (!depth.id) return false;
        depth.viewProjection = glGetUniformLocation(depth.id, "uViewProjection");
        glUseProgram(depth.id);
        glUniform1i(glGetUniformLocation(depth.id, "uPalette"), kPaletteUnit);
    }
    glUseProgram(0);
    glGenTextures(1, &palette_);
    glBindTexture(GL_TEXTURE_2D, palette_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (!blobs_.Create(error)) return false;

    for (std::size_t v = 0; v < sky_.size(); ++v) {
        SkyProgram& sky = sky_[v];
        sky.id = CompileProgram(kSkyVertexShader, kSkyFragmentShader, error, kSkyVariants[v]);
        if (!sky.id) return false;
        const auto at = [&](const char* name) { return glGetUniformLocation(sky.id, name); };
        sky.inverseViewProjection = at("uInverseViewProjection");
        sky.eye = at("uEye");
        sky.zenith = at("uZenith");
        sky.horizon = at("uHorizon");
        sky.sun = at("uSun");
        sky.sunColor = at("uSunColor");
        sky.sunCos = at("uSunCos");
        sky.glow = at("uGlow");
    }
    glGenVertexArrays(1, &skyVertexArray_);

    glGenBuffers(1, &instanceBuffer_);
    // Every primitive lies within the unit cube, whatever the vertex shader makes of a capsule.
    meshRadius_.assign(kMeshKindCount, 0.5f * std::sqrt(3.0f));
    for (std::size_t k = 0; k < kMeshKindCount; ++k) {
        if (!Upload(GeneratePrimitiveMesh(static_cast<MeshKind>(k)), meshes_[k])) {
            error = std::string("OpenGL refused to set up the ") +
                    ToString(static_cast<MeshKind>(k)) + " mesh";
            return false;
        }
    }
    return true;
}

bool GlRenderer::Upload(const MeshData& data, GpuMesh& mesh) {
    mesh.indexCount = static_cast<GLsizei>(data.indices.size());
    glGenVertexArrays(1, &mesh.vertexArray);
    glGenBuffers(1, &mesh.vertexBuffer);
    glGenBuffers(1, &mesh.indexBuffer);
    glBindVertexArray(mesh.vertexArray);

    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    const auto attribute = [](GLuint slot, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offset));
    };
    attribute(kPosition, 3, offsetof(MeshVertex, position));
    attribute(kNormal, 3, offsetof(MeshVertex, normal));
    attribute(kCap, 1, offsetof(MeshVertex, cap));
    attribute(kVertexColor, 3, offsetof(MeshVertex, color));
    attribute(kPart, 1, offsetof(MeshVertex, part));

    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);

    // The per-object attributes come from the shared instance buffer; Draw points them at the
    // batch's first instance.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (GLuint slot = kModel; slot <= kColor; ++slot) {
        glEnableVertexAttribArray(slot);
        glVertexAttribDivisor(slot, 1);
    }
    SetInstancePointers(0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return glGetError() == GL_NO_ERROR;
}

void GlRenderer::Release(GpuMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vertexArray);
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteBuffers(1, &mesh.indexBuffer);
    mesh = {};
}

const ModelLibrary* GlRenderer::ModelsOf(const World& world) {
    const ModelLibrary* library = world.GetServices().Find<ModelLibrary>();
    if (!library) return nullptr;
    // Meshes uploaded from a library that has gone are of no use to another one.
    const std::shared_ptr<const int> token = library->Token().lock();
    if (modelsToken_.lock() != token) {
        for (GpuMesh& mesh : modelMeshes_)
            Release(mesh);
        modelMeshes_.clear();
        meshRadius_.resize(kMeshKindCount);  // another library's slots are other meshes
        modelsToken_ = token;
    }
    // The culling knows how far each of its meshes reaches from its origin, before any is drawn:
    // the parts of a whole figure never are on their own.
    while (meshRadius_.size() < kMeshKindCount + library->ModelMeshCount())
        meshRadius_.push_back(ReachOf(library->ModelMeshData(meshRadius_.size() - kMeshKindCount)));
    return library;
}

const GlRenderer::GpuMesh* GlRenderer::MeshFor(MeshSlot slot, const World& world) {
    if (IsPrimitive(slot)) return &meshes_[slot];
    const ModelLibrary* library = ModelsOf(world);
    if (!library) return nullptr;
    const std::size_t index = slot - kMeshKindCount;
    if (index >= library->ModelMeshCount()) return nullptr;
    if (index >= modelMeshes_.size()) modelMeshes_.resize(library->ModelMeshCount());
    GpuMesh& mesh = modelMeshes_[index];
    if (mesh.vertexArray == 0) Upload(library->ModelMeshData(index), mesh);
    return &mesh;
}

GLuint GlRenderer::TextureFor(int index, const World& world) {
    const TextureLibrary* library = world.GetServices().Find<TextureLibrary>();
    if (!library || index < 0 || static_cast<std::size_t>(index) >= library->Count()) return 0;
    const std::shared_ptr<const int> token = library->Token().lock();
    if (texturesToken_.lock() != token) {
        if (!textures_.empty())
            glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
        textures_.clear();
        texturesToken_ = token;
    }
    if (static_cast<std::size_t>(index) >= textures_.size()) textures_.resize(library->Count(), 0);
    GLuint& texture = textures_[static_cast<std::size_t>(index)];
    if (texture == 0) {
        const TexturePixels& pixels = library->Pixels(index);
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.size, pixels.size, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, pixels.rgba.data());
        // Mipmaps: a ground seen far off and flat shows its average, not shimmering noise.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    return texture;
}

GlRenderer::~GlRenderer() {
    for (GpuMesh& mesh : meshes_)
        Release(mesh);
    for (GpuMesh& mesh : modelMeshes_)
        Release(mesh);
    if (!textures_.empty())
        glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
    glDeleteBuffers(1, &instanceBuffer_);
    for (const LitProgram& lit : lit_)
        glDeleteProgram(lit.id);
    for (const DepthProgram& depth : depth_)
        glDeleteProgram(depth.id);
    glDeleteTextures(1, &palette_);
    glDeleteVertexArrays(1, &skyVertexArray_);
    for (const SkyProgram& sky : sky_)
        glDeleteProgram(sky.id);
}

void GlRenderer::Render(const World& world, const glm::ivec2& size) {
    const auto started = std::chrono::steady_clock::now();
    stats_ = {};
    const Camera* camera = Camera::Main(world);
    const Color background = camera ? camera->backgroundColor : kNoCameraColor;
    const auto clear = [&] {
        glViewport(0, 0, std::max(size.x, 0), std::max(size.y, 0));
        glDepthMask(GL_TRUE);
        glClearColor(background.r, background.g, background.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    };
    if (!camera || size.x <= 0 || size.y <= 0) {
        clear();
        list_.Clear();
        stats_.renderSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        return;
    }

    const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
    const glm::mat4 viewProjection = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
    const Vector3 eye = camera->GetTransform().Position();
    const Lighting lighting = Light::LightingOf(world, lighting_);
    const Vector3 light = glm::length(lighting.direction) > 1e-6f
                              ? glm::normalize(lighting.direction)
                              : Vector3(0.0f, -1.0f, 0.0f);
    const ShadowMode shadows = ShadowsFor(world);
    ShadowView shadowView;
    if (shadows == ShadowMode::Map) {
        shadowView =
            MakeShadowView(ShadowFocus(eye, camera->GetTransform().Forward(), kShadowFocusReach),
                           light, kShadowView);
    }
    // What the camera cannot see costs no vertex work, unless it casts a shadow into view.
    culling_.view = Frustum(viewProjection);
    culling_.shadows = shadows == ShadowMode::Map;
    culling_.casters = Frustum(shadowView.viewProjection);
    culling_.light = light;
    culling_.shadowFloor = kShadowFloor;
    culling_.meshRadius = &meshRadius_;
    ModelsOf(world);  // measures the meshes read since the last frame
    list_.Build(*camera, MeshRenderer::Enabled(world), ParticleEmitter::Enabled(world), &culling_,
                ModelRenderer::Enabled(world));
    for (std::size_t k = 0; k < kMeshKindCount; ++k)
        stats_.objects[k] = static_cast<int>(list_.ObjectCount(static_cast<MeshKind>(k)));
    stats_.modelObjects = static_cast<int>(list_.ModelObjectCount());
    stats_.blendedObjects = static_cast<int>(list_.BlendedCount());
    stats_.unseenObjects = static_cast<int>(list_.UnseenCount());

    if (list_.Batches().empty()) {
        clear();
        DrawSky(world, *camera, aspect, background);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
    } else {
        UploadInstances();
        UploadPalette();
        stats_.shadowMode = shadows;
        // The casters go into the map before the frame is cleared: a tiled GPU then never has
        // to bring the frame back in.
        if (shadows == ShadowMode::Map) DrawShadowMap(shadowView, world, size);
        clear();
        // The variants this frame may use (with and without a texture, whole figures) get the
        // frame's values.
        const bool mapped = shadows == ShadowMode::Map;
        shadowedFrame_ = mapped;
        for (const std::size_t variant :
             {LitVariant(false, mapped, false), LitVariant(true, mapped, false),
              LitVariant(false, mapped, true)}) {
            const LitProgram& lit = lit_[variant];
            glUseProgram(lit.id);
            glUniformMatrix4fv(lit.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
            glUniform3fv(lit.cameraPosition, 1, glm::value_ptr(eye));
            glUniform3fv(lit.lightDirection, 1, glm::value_ptr(light));
            glUniform3f(lit.lightColor, lighting.lightColor.r, lighting.lightColor.g,
                        lighting.lightColor.b);
            glUniform3f(lit.ambientColor, lighting.ambientColor.r, lighting.ambientColor.g,
                        lighting.ambientColor.b);
            glUniform3f(lit.fogColor, background.r, background.g, background.b);
            glUniform2f(lit.fogRange, lighting.fogStart,
                        1.0f / std::max(lighting.fogEnd - lighting.fogStart, 1e-4f));
            glUniform1f(lit.textureRepeat, 1.0f / MeshRenderer::kTextureMetres);
            if (mapped) {
                glUniformMatrix4fv(lit.shadowMatrix, 1, GL_FALSE,
                                   glm::value_ptr(shadowView.textureMatrix));
                glUniform1f(lit.shadowTexel, 1.0f / static_cast<float>(shadowMap_.Resolution()));
                glUniform1f(lit.shadowNormalOffset, 1.5f * shadowView.texelMetres);
            }
        }
        current_ = &lit_[LitVariant(false, mapped, false)];
        glUseProgram(current_->id);
        // Only the shadowed variants name the shadow sampler.
        if (mapped) {
            glActiveTexture(GL_TEXTURE0 + kShadowUnit);
            glBindTexture(GL_TEXTURE_2D, shadowMap_.Texture());
            glActiveTexture(GL_TEXTURE0);
        }
        boundTexture_ = -1;
        textured_ = false;

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Left-handed axes: outward faces run clockwise on screen (see primitive_mesh.h).
        glFrontFace(GL_CW);
        bool blending = false, skyDrawn = false;
        // After the opaque objects: the blobs darken the ground they cover, then the sky fills
        // what nothing covers.
        const auto sky = [&] {
            if (skyDrawn) return;
            skyDrawn = true;
            if (shadows == ShadowMode::Blob) {
                stats_.blobShadows = blobs_.Draw(world, viewProjection, eye, lighting);
                if (stats_.blobShadows > 0) ++stats_.drawCalls;
            }
            DrawSky(world, *camera, aspect, background);
            glUseProgram(current_->id);
        };
        for (const DrawBatch& batch : list_.Batches()) {
            if (batch.blended && !blending) {
                sky();  // behind the see-through objects, which blend over it
                // Blended objects are tested against the opaque ones but hide nothing behind
                // them; the target's alpha stays 1 so that screenshots come out opaque.
                blending = true;
                glEnable(GL_BLEND);
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                    GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
            }
            Draw(batch, world);
        }
        if (!blending) sky();

        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glActiveTexture(GL_TEXTURE0 + kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0 + kPaletteUnit);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, 0);
        glUseProgram(0);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
    }
    stats_.renderSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

ShadowMode GlRenderer::ShadowsFor(const World& world) {
    const ShadowSetting setting = ShadowSettingOf(world);
    if (setting.badPref && *setting.badPref != reportedBadPref_) {
        reportedBadPref_ = *setting.badPref;
        Log::Warning(
            fmt::format("the pref \"{}\" holds {}, which is no way of drawing shadows "
                        "(0 map, 1 blob, 2 off): drawing them with the map",
                        kShadowsPref, *setting.badPref));
    }
    if (setting.mode != ShadowMode::Map) return setting.mode;
    // The map is made the first time it is wanted; a driver that cannot make one gets blobs.
    if (!shadowMap_.IsCreated() && !shadowMapRefused_) {
        std::string error;
        if (!shadowMap_.Create(kShadowView.resolution, error)) {
            shadowMapRefused_ = true;
            Log::Warning("shadows are drawn as blobs: " + error);
        }
    }
    return shadowMap_.IsCreated() ? ShadowMode::Map : ShadowMode::Blob;
}

void GlRenderer::DrawShadowMap(const ShadowView& view, const World& world, const glm::ivec2& size) {
    shadowMap_.Begin();
    for (const DepthProgram& depth : depth_) {
        glUseProgram(depth.id);
        glUniformMatrix4fv(depth.viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    }
    const DepthProgram* current = nullptr;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // The sun's view has the other handedness from the cameras': with the same winding rule
    // the faces turned to the sun are the ones culled, and the map keeps the far sides, which
    // no lit surface lies on (no shadow acne on the lit faces).
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 2.0f);
    for (const DrawBatch& batch : list_.Batches()) {
        if (batch.casterCount == 0) continue;  // see-through things cast no shadow
        const GpuMesh* mesh = MeshFor(batch.mesh, world);
        if (!mesh || mesh->indexCount == 0) continue;
        const DepthProgram* wanted = &depth_[batch.figure ? 1 : 0];
        if (wanted != current) {
            current = wanted;
            glUseProgram(current->id);
        }
        glBindVertexArray(mesh->vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        SetInstancePointers(batch.casterFirst);
        glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(batch.casterCount));
        ++stats_.shadowDrawCalls;
        stats_.shadowCasters += static_cast<int>(batch.casterCount);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    shadowMap_.End(size);
}

void GlRenderer::DrawSky(const World& world, const Camera& camera, float aspect,
                         const Color& horizon) {
    const Sky* sky = Sky::Of(world);
    if (!sky) return;
    const glm::mat4 viewProjection = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
    const Vector3 eye = camera.GetTransform().Position();
    const Lighting lighting = Light::LightingOf(world, lighting_);
    const Vector3 sun =
        glm::length(lighting.direction) > 1e-6f ? -glm::normalize(lighting.direction) : kUp;
    // The sun's disc and halo are worked out only when some of them may be in view.
    const bool sunSeen =
        Frustum(viewProjection).MaySeeDirection(sun, glm::radians(sky->SunReach()));
    stats_.skySun = sunSeen;
    const SkyProgram& program = sky_[sunSeen ? 1 : 0];
    glUseProgram(program.id);
    glUniformMatrix4fv(program.inverseViewProjection, 1, GL_FALSE,
                       glm::value_ptr(glm::inverse(viewProjection)));
    glUniform3fv(program.eye, 1, glm::value_ptr(eye));
    glUniform3f(program.zenith, sky->zenithColor.r, sky->zenithColor.g, sky->zenithColor.b);
    glUniform3f(program.horizon, horizon.r, horizon.g, horizon.b);
    if (sunSeen) {
        glUniform3fv(program.sun, 1, glm::value_ptr(sun));
        glUniform3f(program.sunColor, sky->sunColor.r, sky->sunColor.g, sky->sunColor.b);
        glUniform1f(program.sunCos, std::cos(glm::radians(std::clamp(sky->sunSize, 0.0f, 45.0f))));
        glUniform1f(program.glow, std::max(sky->glow, 0.0f));
    }
    // Where the depth is still the cleared far plane; it writes none. The screen's triangle is
    // wound the other way round from the objects' faces: no culling for it.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(skyVertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glBindVertexArray(0);
    glUseProgram(0);
    // Back to the objects' state.
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void GlRenderer::UploadInstances() {
    const std::vector<InstanceData>& instances = list_.Instances();
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    if (instances.size() > instanceCapacity_) {
        instanceCapacity_ = std::max<std::size_t>(64, instances.size() * 3 / 2);
    }
    // A fresh store each frame (same size, so the driver recycles it) rather than writing into
    // the one the previous frame may still be drawing from.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(InstanceData)),
                 nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData)),
                    instances.data());
}

void GlRenderer::UploadPalette() {
    const std::vector<glm::mat4>& palette = list_.Palette();
    glActiveTexture(GL_TEXTURE0 + kPaletteUnit);
    glBindTexture(GL_TEXTURE_2D, palette_);
    if (!palette.empty()) {
        const int count = static_cast<int>(palette.size());
        const int rows = (count + kPaletteRow - 1) / kPaletteRow;
        if (rows > paletteRows_) {
            paletteRows_ = std::max(rows * 3 / 2, 4);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 4 * kPaletteRow, paletteRows_, 0, GL_RGBA,
                         GL_FLOAT, nullptr);
        }
        const int whole = count / kPaletteRow, rest = count % kPaletteRow;
        if (whole > 0) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 4 * kPaletteRow, whole, GL_RGBA, GL_FLOAT,
                            palette.data());
        }
        if (rest > 0) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, whole, 4 * rest, 1, GL_RGBA, GL_FLOAT,
                            palette.data() + static_cast<std::size_t>(whole * kPaletteRow));
        }
    }
    glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::Draw(const DrawBatch& batch, const World& world) {
    if (batch.count == 0) return;  // only its shadow is in view
    const GpuMesh* found = MeshFor(batch.mesh, world);
    if (!found || found->indexCount == 0) return;
    const GpuMesh& mesh = *found;
    if (batch.texture != boundTexture_) {
        const GLuint texture = batch.texture >= 0 ? TextureFor(batch.texture, world) : 0;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        boundTexture_ = batch.texture;
        textured_ = texture != 0;
    }
    const LitProgram* wanted =
        &lit_[LitVariant(textured_ && !batch.figure, shadowedFrame_, batch.figure)];
    if (wanted != current_) {
        current_ = wanted;
        glUseProgram(current_->id);
    }
    glBindVertexArray(mesh.vertexArray);
    // The vertex array remembers the instance attributes' offsets; they move with the batch.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    SetInstancePointers(batch.first);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(batch.count));
    ++stats_.drawCalls;
}

}  // namespace engine
