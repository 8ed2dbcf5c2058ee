#pragma once
// One frame's drawing, worked out from the enabled MeshRenderers before any GL call: every
// object's model matrix and colour in one array, laid out as the instance buffer takes it, and
// the batches (one instanced draw each) that cover it:
//
//   [ opaque cubes | spheres | ... | models' meshes | textured ones | blended, farthest first ]
//     batch          batch            one per mesh     the grounds     one per run of one mesh
//
// Opaque objects need no order to come out right, so each mesh (a primitive or a model's, by its
// slot) with each texture is one batch: a hundred creatures of one model draw in one call per
// part. The textured batches (grounds, behind everything) go last, so that the depth test spares
// the pixels of theirs that the rest covers. Blended objects
// must be drawn back to front; consecutive ones with the same mesh still share a batch, since
// instances of one draw are drawn in order.
//
// With culling, an object the camera cannot see is left out of its batch's camera range, and one
// that lies outside the sun's box out of its caster range (the shadow map's draw). Blended and
// textured objects (grounds) cast nothing, nor, given a floor for the shadows, an object whose
// shadow cannot reach the camera's view (DrawCulling). Within a
// batch the instances run seen-only, seen-and-casting, casting-only, so both ranges are one
// stretch each:
//
//   batch of one mesh:  [ seen, no shadow | seen, casting | unseen, casting ]
//                         first ....................... first + count
//                                           casterFirst ......... + casterCount
//
// A model drawn whole (model_renderer.h) is one instance of its figure's mesh: its instance's
// model[0].x is where its parts' matrices start in Palette(), one matrix per part in the
// figure's part order; the rest of that matrix is unused. Its parts count as model objects.
//
// The arrays are kept between frames: in steady state building a frame allocates nothing.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/frustum.h"
#include "engine/render/mesh_kind.h"

namespace engine {

class Camera;
class MeshRenderer;
class ModelRenderer;
class ParticleEmitter;

// One object as the vertex shader reads it: four matrix columns, then the colour.
struct InstanceData {
    glm::mat4 model;
    Color color;
};
static_assert(sizeof(InstanceData) == 80,
              "the instance buffer's layout is 80 tightly packed bytes");

struct DrawBatch {
    MeshSlot mesh;
    std::size_t first;  // into Instances(): what the camera sees
    std::size_t count;
    bool blended;
    int texture = -1;  // a TextureLibrary index; -1: untextured
    // What casts into the shadow map; none for blended batches.
    std::size_t casterFirst = 0;
    std::size_t casterCount = 0;
    bool figure = false;  // whole models: the instances place their parts from Palette()
};

// What Build leaves out: objects outside the camera's view, and casters outside the sun's box.
// A mesh is tested by a sphere of `meshRadius[slot]` around its object's origin, scaled by the
// object's largest scale; a slot the vector does not reach is never left out.
struct DrawCulling {
    Frustum view;
    Frustum casters;
    bool shadows = false;  // false: nothing casts
    const std::vector<float>* meshRadius = nullptr;
    // With a floor, a caster in the sun's box is kept only while its shadow may fall in view:
    // its sphere swept along `light` (the way the light travels, normalised) down to
    // `shadowFloor`, below which no surface takes a shadow. Without one (or with a light that
    // does not shine down) everything in the box casts.
    Vector3 light{0.0f, -1.0f, 0.0f};
    std::optional<float> shadowFloor;
};

class DrawList {
public:
    // Everything `renderers` draws and every live particle of `emitters`, seen from `camera`;
    // replaces the last frame's list. Without `culling` every object is seen and casts.
    // The models of `figures` whose parts all look alike are drawn whole, their parts left
    // out of `renderers`' batches.
    void Build(const Camera& camera, const std::vector<MeshRenderer*>& renderers,
               const std::vector<ParticleEmitter*>& emitters = {},
               const DrawCulling* culling = nullptr,
               const std::vector<ModelRenderer*>& figures = {});
    void Clear();

    const std::vector<InstanceData>& Instances() const { return instances_; }
    // The part matrices of the models drawn whole.
    const std::vector<glm::mat4>& Palette() const { return palette_; }
    // Opaque batches first, then the blended ones in drawing order.
    const std::vector<DrawBatch>& Batches() const { return batches_; }
    std::size_t ObjectCount(MeshKind kind) const { return perKind_[Index(kind)]; }
    // Objects drawn with a model's mesh.
    std::size_t ModelObjectCount() const { return modelObjects_; }
    std::size_t BlendedCount() const { return blended_.size(); }
    // Objects the camera does not see (drawn in the shadow map at most); counted above too.
    std::size_t UnseenCount() const { return unseen_; }

private:
    // Where an opaque object's instance goes within its batch.
    enum class Use : unsigned char { SeenOnly, SeenAndCasting, CastingOnly };
    struct Item {
        MeshSlot mesh;
        int texture;
        Use use;
        InstanceData data;
        bool figure = false;
    };
    // Whether `figure` is drawn whole this build, adding it (and marking its parts) if so.
    bool AddFigure(const ModelRenderer& figure, const DrawCulling* culling);
    // One instance, culled by a sphere of `radius` round `centre` (negative: never left out);
    // `parts` > 0 for a whole figure of that many parts.
    void Add(MeshSlot mesh, int texture, const InstanceData& data, const DrawCulling* culling,
             std::size_t parts, const Vector3& centre, float radius);
    struct Blended {
        float depth;       // along the camera's forward axis
        std::size_t item;  // into items_; ties keep the order the renderers came in
    };

    std::vector<Item> items_;
    std::vector<std::size_t> opaque_;  // indices into items_
    std::vector<Blended> blended_;
    std::vector<InstanceData> instances_;
    std::vector<glm::mat4> palette_;
    std::uint32_t build_ = 0;  // counts builds, to mark the parts drawn with their figures
    Vector3 eyePosition_{0.0f}, eyeForward_{0.0f, 0.0f, 1.0f};
    std::vector<DrawBatch> batches_;
    std::array<std::size_t, kMeshKindCount> perKind_{};
    std::size_t modelObjects_ = 0;
    std::size_t unseen_ = 0;
};

}  // namespace engine
