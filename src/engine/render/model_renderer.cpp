/*
 * Turns a model into child scene objects and poses them. Awake calls Build, which creates one
 * object per model node; nodes_ and poses_ both follow the model's node order, so one index serves
 * all three. Each Pose call starts from the rest pose, works in poses_ and ends in Write, which
 * copies the result to the transforms. LateUpdate drives the same path by itself when play names
 * an animation.
 */
#include "engine/render/model_renderer.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model_library.h"

namespace engine {

Transform* ModelRenderer::Node(std::size_t index) const {
    if (index >= nodes_.size()) return nullptr;
    SceneObject* node = nodes_[index].Get();
    return node ? &node->transform : nullptr;
}

Transform* ModelRenderer::Node(std::string_view name) const {
    if (!model_) return nullptr;
    const int index = model_->FindNode(name);
    return index < 0 ? nullptr : Node(static_cast<std::size_t>(index));
}

const ModelAnimation* ModelRenderer::Animation(std::string_view name) const {
    return model_ ? model_->FindAnimation(name) : nullptr;
}

void ModelRenderer::Pose(const ModelAnimation* animation, float time) {
    if (!model_) return;
    model_->RestPoses(poses_);
    if (animation) Model::Apply(*animation, time, poses_);
    Write();
}

// The first layer with an animation is applied in full and its weight is not read. If three layers
// put a node at x = 0, 2 and 4 with weights 1, 0.5 and 0.25, x goes 0, then 1, then 1.75, so the
// order of layers matters.
void ModelRenderer::Pose(std::initializer_list<Layer> layers) {
    if (!model_) return;
    model_->RestPoses(poses_);
    bool first = true;
    for (const Layer& layer : layers) {
        // Skipped before first is cleared, so the next layer that has an animation becomes the
        // full base.
        if (!layer.animation) continue;
        if (first) {
            Model::Apply(*layer.animation, layer.time, poses_);
            first = false;
            continue;
        }
        const float w = std::clamp(layer.weight, 0.0f, 1.0f);
        if (w <= 0.0f) continue;
        // Nodes the layer leaves alone mix with themselves.
        blend_ = poses_;
        Model::Apply(*layer.animation, layer.time, blend_);
        for (std::size_t i = 0; i < poses_.size(); ++i) {
            poses_[i].translation = glm::mix(poses_[i].translation, blend_[i].translation, w);
            poses_[i].rotation = Nlerp(poses_[i].rotation, blend_[i].rotation, w);
            poses_[i].scale = glm::mix(poses_[i].scale, blend_[i].scale, w);
        }
    }
    Write();
}

void ModelRenderer::Write() {
    for (std::size_t i = 0; i < nodes_.size() && i < poses_.size(); ++i) {
        SceneObject* node = nodes_[i].Get();
        // Node objects can be destroyed by other code while the model is shown; their poses are
        // then dropped and the others keep their indices.
        if (!node) continue;
        node->transform.SetLocalPosition(poses_[i].translation);
        node->transform.SetLocalRotation(poses_[i].rotation);
        node->transform.SetLocalScale(poses_[i].scale);
    }
}

void ModelRenderer::Awake() {
    Build();
}

const std::vector<ModelRenderer*>& ModelRenderer::Enabled(const World& world) {
    return EnabledList<ModelRenderer>::Of(world);
}

void ModelRenderer::OnEnable() {
    listed_.Join(*this);
}

void ModelRenderer::OnDisable() {
    listed_.Leave();
}

void ModelRenderer::LateUpdate() {
    if (play.empty() || !model_) return;
    // The name is looked up only when it changes, which also limits the warning below to once per
    // change. Clearing play and setting the same name again resumes at the old playTime_, because
    // playing_ still matches.
    if (playing_ != play) {
        playing_ = play;
        played_ = model_->FindAnimation(play);
        playTime_ = 0.0f;
        if (!played_) {
            Log::Warning(fmt::format(
                "ModelRenderer on \"{}\" plays \"{}\", which model \"{}\" does not have",
                GetObject().Path(), play, model));
        }
    }
    if (!played_) return;
    playTime_ += GetObject().GetWorld().GetTime().DeltaTime();
    // Wraps the loop: 1.3 seconds into a 1.2 second animation becomes 0.1. A zero duration is left
    // out because fmod by zero gives NaN.
    if (played_->duration > 0.0f) playTime_ = std::fmod(playTime_, played_->duration);
    Pose(played_, playTime_);
}

void ModelRenderer::Build() {
    // Once a model is held, a second call does nothing, so the children are not made twice.
    if (model_ || model.empty()) return;
    ModelLibrary& library = ModelLibrary::Of(GetObject().GetWorld());
    model_ = library.Get(model);
    if (!model_) return;
    World& world = GetObject().GetWorld();
    figureSlot_ = library.FigureOf(*model_);
    nodes_.reserve(model_->nodes.size());
    // Holds the objects made so far, by node index. A parent is looked up here while its child is
    // being made, so parents must come before their children in the model's node order.
    std::vector<SceneObject*> made;
    made.reserve(model_->nodes.size());
    for (const ModelNode& node : model_->nodes) {
        Transform* parent = node.parent >= 0
                                ? &made[static_cast<std::size_t>(node.parent)]->transform
                                : &GetTransform();
        SceneObject& object = world.CreateObject(node.name, GetObject().SceneId(), parent);
        object.SetLayer(GetObject().Layer());
        object.transform.SetLocalPosition(node.translation);
        object.transform.SetLocalRotation(node.rotation);
        object.transform.SetLocalScale(node.scale);
        // Nodes without a mesh yield nullopt and get no renderer and no part. The rest are
        // appended in node order, so parts_[i] matches the figure vertices marked i.
        if (const std::optional<MeshSlot> slot = library.SlotOf(*model_, node.mesh)) {
            auto& renderer = object.AddComponent<MeshRenderer>();
            // Names the mesh by model and node, as in "cars/bull#Body"; the slot is what picks the
            // actual mesh.
            renderer.mesh = model + "#" + node.name;
            renderer.color = color;
            renderer.UseSlot(*slot);
            parts_.push_back({&renderer, *slot});
        }
        made.push_back(&object);
        nodes_.emplace_back(&object);
    }
}

// These strings are the keys scene data uses, so renaming one breaks existing scenes.
HS_REGISTER_TYPE(ModelRenderer) {
    type.Field("model", &ModelRenderer::model)
        .Field("color", &ModelRenderer::color)
        .Field("play", &ModelRenderer::play);
}

}  // namespace engine
