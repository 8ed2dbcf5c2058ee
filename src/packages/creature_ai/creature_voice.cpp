/*
 * Runs a groan timer on game time and plays a one-shot whose volume is worked out from the
 * distance to the player. Start draws the first wait, and Update draws another whenever one runs
 * out, whether or not a sound follows.
 */
#include "packages/creature_ai/creature_voice.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/audio/one_shot.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "packages/creature_ai/creature_ai.h"

namespace creature_ai {

void CreatureVoice::Start() {
    // Seeded by the object, so that a horde does not groan in chorus and a run sounds the same
    // every time.
    random_ = engine::Xorshift32(engine::Xorshift32::SeedFor(GetObject().Id()));
    nextGroan_ = GetWorld().GetTime().GameTime() + NextWait();
}

// The share runs from 0 to 0.9999, so with waits of 3 and 8 a share of 0.5 gives 5.5 s. The floor
// of 0.1 s keeps a zero minimum from groaning every frame; a maximum below the minimum gives the
// minimum.
float CreatureVoice::NextWait() {
    const float share = static_cast<float>(random_.Next() % 10000u) / 10000.0f;
    const float low = std::max(0.1f, minInterval);
    return low + share * std::max(0.0f, maxInterval - low);
}

// At 12.5 m of 25, near is 0.5 and a volume of 0.6 becomes 0.15.
float CreatureVoice::VolumeAt(float distance) const {
    if (!(hearingDistance > 0.0f) || !(distance < hearingDistance)) return 0.0f;
    const float near = 1.0f - std::max(0.0f, distance) / hearingDistance;
    return volume * near * near;
}

void CreatureVoice::Update() {
    engine::World& world = GetWorld();
    const engine::Time& time = world.GetTime();
    if (time.TimeScale() <= 0.0f || time.GameTime() < nextGroan_) return;
    // Set before the checks below, so a creature that stays quiet waits a full interval instead of
    // searching for the player every frame.
    nextGroan_ = time.GameTime() + NextWait();
    const auto* self = GetObject().GetComponent<CreatureAI>();
    if (self && self->IsDead()) return;
    // The hunter knows where its prey is; a creature without one looks the player up.
    const engine::SceneObject* player = self ? self->Player() : world.FindWithTag("Player");
    if (!player) return;
    const float distance = glm::length(player->transform.Position() - GetTransform().Position());
    const float heard = VolumeAt(distance);
    if (heard <= 0.0f) return;
    engine::PlayOneShot(world, clip, {.volume = heard, .pitch = pitch});
}

HS_REGISTER_TYPE(CreatureVoice) {
    using C = CreatureVoice;
    type.Field("clip", &C::clip)
        .Field("volume", &C::volume)
        .Field("pitch", &C::pitch)
        .Field("hearingDistance", &C::hearingDistance)
        .Field("minInterval", &C::minInterval)
        .Field("maxInterval", &C::maxInterval);
}

}  // namespace creature_ai
