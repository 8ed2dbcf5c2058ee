#include "packages/creature_ai/body_view.h"

#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"

namespace creature_ai {

void BodyView::Follow(const engine::Transform& transform) {
    if (known_ && !transform.Parent() && transform.LocalPosition() == position_ &&
        transform.LocalRotation() == rotation_ && transform.LocalScale() == scale_) {
        return;
    }
    known_ = true;
    position_ = transform.LocalPosition();
    rotation_ = transform.LocalRotation();
    scale_ = transform.LocalScale();
    // The same matrices Transform::TransformPoint and InverseTransformPoint use, so that the
    // answers match theirs to the bit.
    toWorld_ = transform.LocalToWorldMatrix();
    toLocal_ = glm::inverse(toWorld_);
}

float BodyView::FlatDistance(const engine::BoxCollider& box, const engine::Vector3& at) {
    Follow(box.GetTransform());
    // The box's point nearest to `at`, worked out in the body's own space, then measured in the
    // world along the ground.
    const engine::Vector3 half = glm::abs(box.size) * 0.5f;
    const engine::Vector3 local = engine::Vector3(toLocal_ * engine::Vector4(at, 1.0f));
    const engine::Vector3 nearest = glm::clamp(local, box.center - half, box.center + half);
    engine::Vector3 apart = engine::Vector3(toWorld_ * engine::Vector4(nearest, 1.0f)) - at;
    apart.y = 0.0f;
    return glm::length(apart);
}

}  // namespace creature_ai
