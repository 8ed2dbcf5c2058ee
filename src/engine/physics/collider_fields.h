#pragma once
// The editor fields and methods every collider type shares, for their registrations.

#include "engine/core/registry.h"
#include "engine/physics/collider.h"

namespace engine::detail {

template <class T>
void DescribeColliderFields(TypeBuilder<T>& type) {
    // The members belong to Collider; naming the value type lets them convert to members of T.
    type.template Field<bool>("isTrigger", &T::isTrigger);
    type.template Field<Vector3>("center", &T::center);
    type.template Field<float>("friction", &T::friction);
    type.Method("SetTrigger", static_cast<void (T::*)(bool)>(&T::SetTrigger));
}

}  // namespace engine::detail
