#include "packages/creature_ai/creature_figure.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/animation/pose_watchers.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/model_renderer.h"
#include "packages/creature_ai/creature_ai.h"

namespace creature_ai {

namespace {
// Below this the creature stands; the walk fades in over the next half metre per second.
constexpr float kStandingSpeed = 0.1f;
constexpr float kFullWalkSpeed = 0.6f;
// How quickly the measured speed follows the real one (per second), so that one uneven frame
// does not make the legs stutter.
constexpr float kSpeedFollow = 10.0f;
// The lunge blends in and out over this many seconds at its ends.
constexpr float kLungeFade = 0.08f;

float Wrap(float value, float period) {
    return period > 0.0f ? std::fmod(value, period) : 0.0f;
}
}  // namespace

void CreatureFigure::Start() {
    lastPosition_ = GetTransform().Position();
    Find();
}

bool CreatureFigure::Find() {
    if (searched_) return figure_ && creature_;
    searched_ = true;
    creature_ = GetObject().GetComponent<CreatureAI>();
    engine::ModelRenderer* figure = GetObject().GetComponentInChildren<engine::ModelRenderer>(true);
    figure_ = figure;
    if (figure) {
        idle_ = figure->Animation("idle");
        walk_ = figure->Animation("walk");
        attack_ = figure->Animation("attack");
    }
    if (!creature_ || !figure || !figure->GetModel()) {
        engine::Log::Warning(fmt::format(
            "CreatureFigure on \"{}\" needs a CreatureAI beside it and a model below it: the "
            "figure stays still",
            GetObject().Path()));
        return false;
    }
    if (creature_->IsDead()) return false;
    attacksSeen_ = creature_->AttackCount();
    // A figure that dies keeps the pose it died in (the fall carries it so; a ragdoll starts
    // from the rest pose), so it takes that pose before anything else moves it.
    creature_->AddDeathListener([self = engine::Ref<CreatureFigure>(this)](CreatureAI&) {
        if (CreatureFigure* figure = self.Get()) figure->PoseNow();
    });
    return true;
}

void CreatureFigure::LateUpdate() {
    if (!Find()) return;
    const CreatureAI* creature = creature_.Get();
    engine::ModelRenderer* figure = figure_.Get();
    if (!creature || !figure || creature->IsDead()) return;

    const float dt = GetObject().GetWorld().GetTime().DeltaTime();
    const engine::Vector3 position = GetTransform().Position();
    if (dt > 0.0f) {
        engine::Vector3 moved = position - lastPosition_;
        moved.y = 0.0f;
        const float measured = glm::length(moved) / dt;
        speed_ += (measured - speed_) * std::min(1.0f, kSpeedFollow * dt);
    }
    lastPosition_ = position;

    if (stride > 0.0f) phase_ = Wrap(phase_ + speed_ * dt / stride, 1.0f);
    idleTime_ = Wrap(idleTime_ + dt, idle_ ? idle_->duration : 0.0f);
    if (creature->AttackCount() != attacksSeen_) {
        attacksSeen_ = creature->AttackCount();
        attackTime_ = 0.0f;
    } else if (attackTime_ >= 0.0f) {
        attackTime_ += dt;
        if (!attack_ || attackTime_ > attack_->duration) attackTime_ = -1.0f;
    }

    walking_ =
        std::clamp((speed_ - kStandingSpeed) / (kFullWalkSpeed - kStandingSpeed), 0.0f, 1.0f);
    lunge_ = 0.0f;
    if (attack_ && attackTime_ >= 0.0f) {
        lunge_ = std::min(
            {1.0f, attackTime_ / kLungeFade, (attack_->duration - attackTime_) / kLungeFade});
        lunge_ = std::max(lunge_, 0.0f);
    }
    stale_ = true;
    if (engine::PoseWatchers::AnyIn(GetObject().GetWorld())) Pose(*figure);
}

void CreatureFigure::PoseNow() {
    if (!stale_) return;
    if (engine::ModelRenderer* figure = figure_.Get()) Pose(*figure);
}

void CreatureFigure::Pose(engine::ModelRenderer& figure) {
    stale_ = false;
    const float walkTime = phase_ * (walk_ ? walk_->duration : 0.0f);
    const float lungeTime = std::max(attackTime_, 0.0f);
    if (walking_ >= 1.0f && walk_) {
        // In full stride the walk moves every part the sway does: no need to pose the sway.
        figure.Pose({{walk_, walkTime, 1.0f}, {attack_, lungeTime, lunge_}});
    } else {
        figure.Pose(
            {{idle_, idleTime_, 1.0f}, {walk_, walkTime, walking_}, {attack_, lungeTime, lunge_}});
    }
}

HS_REGISTER_TYPE(CreatureFigure) {
    type.Field("stride", &CreatureFigure::stride);
}

}  // namespace creature_ai
