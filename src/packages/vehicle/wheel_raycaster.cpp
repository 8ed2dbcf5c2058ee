#include "packages/vehicle/wheel_raycaster.h"

#include <btBulletDynamicsCommon.h>

namespace vehicle::detail {
namespace {

// The nearest hit among the objects a tyre can stand on. Filtering in needsCollision skips the
// others before Bullet tests their shapes at all.
class GroundRayCallback final : public btCollisionWorld::ClosestRayResultCallback {
public:
    GroundRayCallback(const btVector3& from, const btVector3& to, const btCollisionObject& chassis)
        : ClosestRayResultCallback(from, to), chassis_(&chassis) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!object || !WheelRaycaster::IsGround(*object, *chassis_)) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }

private:
    const btCollisionObject* chassis_;
};

}  // namespace

bool WheelRaycaster::IsGround(const btCollisionObject& object, const btCollisionObject& chassis) {
    if (&object == &chassis) return false;
    // Triggers: ghost objects, or bodies that nothing bounces off.
    if (object.getInternalType() == btCollisionObject::CO_GHOST_OBJECT) return false;
    if (!object.hasContactResponse()) return false;
    // Kinematic bodies are the creatures walking the navmesh: the car should hit them with its
    // body, not climb onto them on its wheels.
    if (object.isKinematicObject()) return false;
    return true;
}

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to,
                              btVehicleRaycasterResult& result) {
    GroundRayCallback ray(from, to, *chassis_);
    world_->rayTest(from, to, ray);
    if (!ray.hasHit()) return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    // Bullet only tests the result against null; it never writes through it.
    return const_cast<btCollisionObject*>(ray.m_collisionObject);
}

}  // namespace vehicle::detail
