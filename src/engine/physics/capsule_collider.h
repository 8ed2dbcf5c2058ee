#pragma once
// A capsule: a cylinder with a half ball at each end, lying along one of the object's local
// axes (`direction` 0 x, 1 y, 2 z). `height` is its whole length, caps included; a height under
// twice the radius gives a ball. The object's scale along the axis stretches the height; the
// larger of the other two scales grows the radius.

#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

protected:
    detail::ShapeDesc Describe(const Vector3& worldScale) const override;

private:
    mutable bool warnedDirection_ = false;
};

}  // namespace engine
