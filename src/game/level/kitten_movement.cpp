/*
 * Feeds the player's input into an animator as parameters: Start looks the animator up once, then
 * Update reads the input each frame and passes it on through name hashes worked out beforehand.
 */
#include "game/level/kitten_movement.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/key.h"

namespace game {
namespace {

constexpr int kSpeedHash = engine::Animator::StringToHash("Speed");
constexpr int kDirectionHash = engine::Animator::StringToHash("Direction");

}  // namespace

void kittenMovement::Start() {
    animator = GetComponent<engine::Animator>();
    if (!animator) {
        engine::Log::Warning(
            fmt::format("kittenMovement on \"{}\" has no Animator to drive", GetObject().Path()));
    }
}

void kittenMovement::Update() {
    engine::Input& input = Service<engine::Input>();
    // With no animator the axes are still read into their fields; only the writes are skipped,
    // each by its own check.
    engine::Animator* target = animator.Get();
    vertical = input.GetAxis("Vertical");
    if (target) target->SetFloat(kSpeedHash, vertical);
    horizontal = input.GetAxis("Horizontal");
    if (target) target->SetFloat(kDirectionHash, horizontal);
    if (target && input.GetKeyDown(engine::Key::Space)) target->SetTrigger(jumpHash);
}

HS_REGISTER_TYPE(kittenMovement) {}

}  // namespace game
