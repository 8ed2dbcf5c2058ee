#pragma once
// How the wheels find the ground: a ray from each suspension mount straight down the suspension.
// Bullet's own raycaster takes the first body the ray meets, which can be the chassis itself
// (when the mounts sit inside its box), a trigger volume or a creature's collider. This one
// looks past those and stops only at surfaces a tyre can stand on: static scenery and dynamic
// bodies that push back.

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

class btCollisionObject;
class btCollisionWorld;

namespace vehicle::detail {

class WheelRaycaster final : public btVehicleRaycaster {
public:
    // `world` and `chassis` must outlive the raycaster.
    WheelRaycaster(btCollisionWorld& world, const btCollisionObject& chassis)
        : world_(&world), chassis_(&chassis) {}

    // Bullet's interface: the object hit (or null) with the hit point, normal and the fraction of
    // the way from `from` to `to`.
    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override;

    const btCollisionWorld* World() const { return world_; }

    // Whether a tyre stands on `object`.
    static bool IsGround(const btCollisionObject& object, const btCollisionObject& chassis);

private:
    btCollisionWorld* world_;
    const btCollisionObject* chassis_;
};

}  // namespace vehicle::detail
