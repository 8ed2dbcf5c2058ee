#pragma once
// A ball of `radius` around the object's position (offset by `center`). Under a non-uniform
// scale the ball stays round: its radius grows with the largest of the three scales.

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

protected:
    detail::ShapeDesc Describe(const Vector3& worldScale) const override;
};

}  // namespace engine
