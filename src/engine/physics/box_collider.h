#pragma once
// A box shape: `size` along the object's local axes, scaled by its transform's scale.

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 size{1.0f};

protected:
    detail::ShapeDesc Describe(const Vector3& worldScale) const override;
};

}  // namespace engine
