#pragma once
// A model as the engine holds it once its glTF file is read: a tree of named nodes, the meshes
// some of them carry and the animations that move them. Models are data only; ModelRenderer
// makes scene objects of a model's nodes and plays its animations on them, and the renderer
// draws the meshes through the world's ModelLibrary.
//
//   const engine::Model* car = engine::ModelLibrary::Of(world).Get("cars/bull");
//   int wheel = car ? car->FindNode("WheelFL") : -1;
//
// Everything is in the engine's axes (x right, y up, z forward, left-handed); the loader turns
// glTF's right-handed axes into these. A mesh's colours are baked into its vertices (the
// material's base colour times the vertex colours), so a model draws in one instanced batch per
// mesh whatever its materials.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/primitive_mesh.h"

namespace engine {

struct ModelNode {
    std::string name;
    int parent = -1;  // an index into Model::nodes, always lower than this node's own; -1: a root
    Vector3 translation{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 scale{1.0f};
    int mesh = -1;  // an index into Model::meshes; -1: the node carries none
};

struct ModelMesh {
    std::string name;
    MeshData data;
};

enum class AnimatedProperty { Translation, Rotation, Scale };

// One property of one node over time: keyframe times in seconds (rising) and a value for each
// (x, y, z for translation and scale; a quaternion's x, y, z, w for rotation).
struct AnimationChannel {
    int node = -1;
    AnimatedProperty property = AnimatedProperty::Translation;
    bool step = false;  // holds each value until the next key instead of blending towards it
    std::vector<float> times;
    std::vector<Vector4> values;

    // The value at `time`: the first key's before it, the last key's after it, in between
    // linear (rotations along the shorter arc) or held.
    Vector4 Sample(float time) const;
};

struct ModelAnimation {
    std::string name;
    float duration = 0.0f;  // the last key of any channel
    std::vector<AnimationChannel> channels;
};

// A node's pose: what an animation sets.
struct NodePose {
    Vector3 translation{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 scale{1.0f};
};

struct Model {
    std::vector<ModelNode> nodes;  // parents before their children
    std::vector<ModelMesh> meshes;
    std::vector<ModelAnimation> animations;

    // The first node or animation of that name; -1 / null when there is none.
    int FindNode(std::string_view name) const;
    const ModelAnimation* FindAnimation(std::string_view name) const;

    // Sets, in `poses` (one per node), what `animation` gives at `time`: each channel sets its
    // property; what no channel animates is left as it was.
    static void Apply(const ModelAnimation& animation, float time, std::vector<NodePose>& poses);
    // The nodes' own poses, as the file gives them.
    void RestPoses(std::vector<NodePose>& poses) const;
};

}  // namespace engine
