/*
 * Jolts the camera by a random sideways and vertical offset that shrinks to nothing. Shake stores
 * a size and a time left, Amplitude derives the current size from both, and LateUpdate counts the
 * time down and adds the offset to the position it finds.
 */
#include "game/feedback/camera_shake.h"

#include <algorithm>

#include "engine/core/registry.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace game {

void CameraShake::Shake(float metres) {
    const float wanted = std::max(0.0f, metres) * std::max(0.0f, strength);
    // Compares with what remains, not with the starting size: a 0.3 shake halfway through stands
    // at 0.15, so 0.2 replaces it and 0.1 is dropped.
    if (wanted < Amplitude()) return;
    metres_ = wanted;
    left_ = seconds;
}

float CameraShake::Amplitude() const {
    if (left_ <= 0.0f || seconds <= 0.0f) return 0.0f;
    return metres_ * left_ / seconds;
}

void CameraShake::LateUpdate() {
    if (left_ <= 0.0f) return;
    left_ -= GetWorld().GetTime().UnscaledDeltaTime();
    const float amplitude = Amplitude();
    if (amplitude <= 0.0f) return;
    const auto next = [this] {
        // The remainder is 0..2000, so 0 gives -1, 1000 gives 0 and 2000 gives 1.
        return static_cast<float>(random_.Next() % 2001u) / 1000.0f - 1.0f;  // -1..1
    };
    const engine::Vector3 offset{next() * amplitude, next() * amplitude, 0.0f};
    engine::Transform& t = GetTransform();
    // Rotating the offset keeps the jolt in the camera's own right and up directions, whichever
    // way it faces.
    t.SetPosition(t.Position() + t.Rotation() * offset);
}

HS_REGISTER_TYPE(CameraShake) {
    type.Field("seconds", &CameraShake::seconds)
        .Field("strength", &CameraShake::strength)
        .Method("Shake", &CameraShake::Shake);
}

}  // namespace game
