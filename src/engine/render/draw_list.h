#pragma once
// One frame's drawing, worked out from the enabled MeshRenderers before any GL call: every
// object's model matrix and colour in one array, laid out as the instance buffer takes it, and
// the batches (one instanced draw each) that cover it:
//
//   [ opaque cubes | opaque spheres | ... | models' meshes | blended, farthest first    ]
//     batch          batch                  one per mesh     one batch per run of one mesh
//
// Opaque objects need no order, so each mesh (a primitive or a model's, by its slot) with each
// texture is one batch: a hundred creatures of one model draw in one call per part. Blended objects
// must be drawn back to front; consecutive ones with the same mesh still share a batch, since
// instances of one draw are drawn in order.
//
// The arrays are kept between frames: in steady state building a frame allocates nothing.

#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh_kind.h"

namespace engine {

class Camera;
class MeshRenderer;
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
    std::size_t first;  // into Instances()
    std::size_t count;
    bool blended;
    int texture = -1;  // a TextureLibrary index; -1: untextured
};

class DrawList {
public:
    // Everything `renderers` draws and every live particle of `emitters`, seen from `camera`;
    // replaces the last frame's list.
    void Build(const Camera& camera, const std::vector<MeshRenderer*>& renderers,
               const std::vector<ParticleEmitter*>& emitters = {});
    void Clear();

    const std::vector<InstanceData>& Instances() const { return instances_; }
    // Opaque batches first, then the blended ones in drawing order.
    const std::vector<DrawBatch>& Batches() const { return batches_; }
    std::size_t ObjectCount(MeshKind kind) const { return perKind_[Index(kind)]; }
    // Objects drawn with a model's mesh.
    std::size_t ModelObjectCount() const { return modelObjects_; }
    std::size_t BlendedCount() const { return blended_.size(); }

private:
    struct Item {
        MeshSlot mesh;
        int texture;
        InstanceData data;
    };
    struct Blended {
        float depth;       // along the camera's forward axis
        std::size_t item;  // into items_; ties keep the order the renderers came in
    };

    std::vector<Item> items_;
    std::vector<std::size_t> opaque_;  // indices into items_
    std::vector<Blended> blended_;
    std::vector<InstanceData> instances_;
    std::vector<DrawBatch> batches_;
    std::array<std::size_t, kMeshKindCount> perKind_{};
    std::size_t modelObjects_ = 0;
};

}  // namespace engine
