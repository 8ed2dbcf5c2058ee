#pragma once
// Shows a model (a glTF file under assets/models/, see model_library.h) on its object: when it
// wakes it makes a child object for each of the model's nodes, named as the node and placed as
// the node is, and gives each node that carries a mesh a MeshRenderer of that mesh. The node
// objects are ordinary scene objects: code may move them (the car turns its wheels, a ragdoll
// carries the limbs) and the animations pose them.
//
// Scene data: {"type": "ModelRenderer", "fields": {"model": "cars/bull", "color": [1, 1, 1, 1]}}
//             {"type": "ModelRenderer", "fields": {"model": "animals/kitten", "play": "idle"}}
// `color` multiplies the model's own colours (white keeps them). `play` names an animation that
// loops from the first frame on, in game time, for a model that nothing else poses; empty, the
// model stays in whatever pose code gives it.
//
//   auto* figure = object.GetComponent<engine::ModelRenderer>();
//   engine::Transform* head = figure->Node("Head");
//   figure->Pose(figure->Animation("walk"), phase);   // every frame; allocates nothing
//   figure->Pose({{idle, idleTime, 1}, {walk, walkTime, 0.5f}, {attack, attackTime, 1}});
//
// A model that cannot be read shows nothing (the library logs why, once); a node name that is
// not in the model gives null.
//
// While all of its parts' renderers are enabled and look alike (one colour, opaque, no texture,
// the meshes it gave them), the renderer draws the model whole, in one call for every figure of
// that model in view, each part placed by its node object's matrix (model_library.h's figures);
// otherwise part by part, so code that hides or recolours one part still sees it so.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/enabled_list.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/mesh_kind.h"
#include "engine/render/model.h"

namespace engine {

class MeshRenderer;
class SceneObject;
class Transform;
class World;

class ModelRenderer : public Component {
public:
    std::string model;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string play;

    // The model shown; null before waking or when it is missing.
    const Model* GetModel() const { return model_; }
    // The node objects, by the model's node index or the node's name; null when absent or gone.
    std::size_t NodeCount() const { return nodes_.size(); }
    Transform* Node(std::size_t index) const;
    Transform* Node(std::string_view name) const;
    // The model's animation of that name; null when it has none.
    const ModelAnimation* Animation(std::string_view name) const;

    // Puts every node in its rest pose, then in what `animation` (null: none) gives at `time`
    // seconds (clamped to the animation's keys; the caller wraps looping ones).
    void Pose(const ModelAnimation* animation, float time);
    // Layers of animation over the rest pose: the first posed fully, each next one blended by
    // its weight over what the ones before gave (0: not at all, 1: fully) on the nodes it
    // animates. A null animation is skipped.
    struct Layer {
        const ModelAnimation* animation = nullptr;
        float time = 0.0f;
        float weight = 1.0f;
    };
    void Pose(std::initializer_list<Layer> layers);
    void ResetPose() { Pose(nullptr, 0.0f); }

    // The slot of the model's whole figure; nullopt when it has none.
    std::optional<MeshSlot> FigureSlot() const { return figureSlot_; }
    // The parts, in the figure's part order: each one's renderer (null once its object has
    // gone) and the mesh it was given.
    struct Part {
        Ref<MeshRenderer> renderer;
        MeshSlot slot = 0;
    };
    const std::vector<Part>& Parts() const { return parts_; }

    // Every renderer of `world` that is enabled on an active object, in no fixed order.
    static const std::vector<ModelRenderer*>& Enabled(const World& world);

    void Awake() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Build();
    void Write();

    const Model* model_ = nullptr;
    std::vector<Ref<SceneObject>> nodes_;
    std::vector<Part> parts_;
    std::optional<MeshSlot> figureSlot_;
    EnabledList<ModelRenderer>::Entry listed_;
    std::vector<NodePose> poses_, blend_;  // kept between frames: posing allocates nothing
    // `play` as last looked up, and how far into it the loop is.
    std::string playing_;
    const ModelAnimation* played_ = nullptr;
    float playTime_ = 0.0f;
};

}  // namespace engine
