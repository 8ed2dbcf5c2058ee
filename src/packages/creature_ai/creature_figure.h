#pragma once
// Moves a creature's figure (the ModelRenderer among its children, a model with "idle",
// "walk" and "attack" animations) as the CreatureAI on the same object lives: it sways while it
// stands, walks at a pace that follows how fast it goes (a walk cycle covers `stride` metres),
// and lunges each time it strikes. Once the creature is dead it lets go: the fall or the ragdoll
// carries the figure from then on.
//
// Its parts move only while something looks at them (engine::PoseWatchers: a window that draws
// them, a test): a headless run keeps the walk's phase, the sway's and the lunge's times but
// leaves the parts where they are, since nothing the game's rules read depends on them (a
// ragdoll stands its bodies in the rest pose). PoseNow gives the parts what the latest frame
// gave the figure, exactly as if it had been posed then.
//
// Scene data, on the creature's root beside its CreatureAI:
//   {"type": "CreatureFigure", "fields": {"stride": 2.4}}

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class ModelRenderer;
struct ModelAnimation;
}  // namespace engine

namespace creature_ai {

class CreatureAI;

class CreatureFigure : public engine::Component {
public:
    float stride = 2.4f;  // metres one walk cycle (two steps) covers

    // The speed it measured over the last frames, metres per second along the ground.
    float MeasuredSpeed() const { return speed_; }
    // Where it is in its walk cycle, 0..1.
    float WalkPhase() const { return phase_; }
    // Seconds into the current lunge; negative while it is not lunging.
    float AttackTime() const { return attackTime_; }

    // Poses the parts as the latest frame would have, when they are not already so.
    void PoseNow();

    void Start() override;
    void LateUpdate() override;

private:
    bool Find();
    void Pose(engine::ModelRenderer& figure);

    engine::Ref<CreatureAI> creature_;
    engine::Ref<engine::ModelRenderer> figure_;
    const engine::ModelAnimation* idle_ = nullptr;
    const engine::ModelAnimation* walk_ = nullptr;
    const engine::ModelAnimation* attack_ = nullptr;
    bool searched_ = false;
    engine::Vector3 lastPosition_{0.0f};
    float speed_ = 0.0f;
    float phase_ = 0.0f;
    float idleTime_ = 0.0f;
    float attackTime_ = -1.0f;
    int attacksSeen_ = 0;
    // The blends of the latest frame, and whether the parts still show an older one.
    float walking_ = 0.0f;
    float lunge_ = 0.0f;
    bool stale_ = false;
};

}  // namespace creature_ai
