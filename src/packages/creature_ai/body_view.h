#pragma once
// The player's body as a crowd of creatures measures it: the world placement of its solid box,
// worked out once for every creature that asks instead of once per creature. A thousand
// creatures measuring their reach to one car each frame would otherwise invert the same matrix a
// thousand times.
//
//   BodyView view;                                   // one per horde (NavigationWorld keeps it)
//   float metres = view.FlatDistance(carBox, creature.transform.Position());
//
// The placement is worked out again whenever the box's transform has changed (its local
// position, rotation or scale: the matrices follow from those alone), so an answer is always what
// the transform says now; a box whose transform has a parent is worked out on every call, since a
// parent may move without the box's own values changing.

#include "engine/core/math.h"

namespace engine {
class BoxCollider;
class Transform;
}  // namespace engine

namespace creature_ai {

class BodyView {
public:
    // Flat metres (height left out) from `at` to the point of `box` nearest to it, the box as it
    // stands in the world (its object's scale included): 0 inside it.
    float FlatDistance(const engine::BoxCollider& box, const engine::Vector3& at);

private:
    // Brings the kept matrices up to `transform`.
    void Follow(const engine::Transform& transform);

    bool known_ = false;
    engine::Vector3 position_{0.0f}, scale_{0.0f};
    engine::Quaternion rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::mat4 toWorld_{1.0f}, toLocal_{1.0f};
};

}  // namespace creature_ai
