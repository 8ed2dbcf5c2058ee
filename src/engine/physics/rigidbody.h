#pragma once
// A body that physics moves (dynamic) or that code moves and that pushes what it meets
// (kinematic). The solid colliders on the same object make its shape; its mass is spread over
// them by volume, so its centre of mass is their common centre.
//
//   auto& body = object.AddComponent<engine::Rigidbody>();
//   body.mass = 1200;
//   body.AddForce({0, 0, 5000});                        // pushes through the next step
//   body.AddForce({0, 8, 0}, engine::ForceMode::VelocityChange);   // a jump, whatever the mass
//
// Dynamic bodies never fall asleep, so a force from the game always moves them. Each physics step
// writes a dynamic body's placement to its object's transform; setting that transform from code
// teleports the body (keeping its velocity). A kinematic body follows its transform, and gets the
// velocity of that motion, so it shoves dynamic bodies out of its way.
//
// A dormant body (SetDormant) stays enabled but is out of the physics world: nothing touches
// it, no ray or trigger finds it, and it costs the physics nothing; woken, it comes back where
// its object then stands. For crowds of kinematic bodies far from anything that could meet them
// (the creatures far from the player's car). Only the body's own solid shape sleeps: colliders
// on other objects below it keep their place in the world.
//
// Fields changed from code take effect at the next physics step (SetKinematic at once).
// `drag` and `angularDrag` make velocities decay as e^(-drag · seconds).

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/placement_stamp.h"

class btRigidBody;

namespace engine {

class PhysicsWorld;
namespace detail {
struct PhysicsBody;
}

enum class ForceMode {
    Force,           // newtons, over the next physics step
    Impulse,         // newton-seconds, at once
    VelocityChange,  // metres per second, at once, whatever the mass
    Acceleration,    // metres per second squared, over the next physics step, whatever the mass
};

class Rigidbody : public Component {
public:
    float mass = 1.0f;  // kilograms; must be above 0
    bool isKinematic = false;
    bool useGravity = true;
    float drag = 0.0f;
    float angularDrag = 0.05f;

    // Metres per second, and radians per second about world axes. Zero while the body is not in
    // the physics world; setting them then, or on a kinematic body, does nothing.
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& velocity);

    // Pushes the body through its centre of mass, or at a point in the world (which turns it
    // too). Kinematic bodies ignore forces.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                            ForceMode mode = ForceMode::Force);

    void SetKinematic(bool kinematic);
    // At once; see above. Kept through disabling and enabling.
    void SetDormant(bool dormant);
    bool IsDormant() const { return dormant_; }
    // Moves the object to `position` (world space). A kinematic body travels there during the
    // next physics step, pushing what is in the way; a dynamic one is teleported.
    void MovePosition(const Vector3& position);

    // The Bullet body, for packages that drive it directly (the vehicle's btRaycastVehicle). It
    // exists from the first time the Rigidbody is enabled on an active object until it is
    // destroyed, the same pointer throughout; it is in the Bullet world only while enabled.
    btRigidBody* Body();

    Rigidbody();
    ~Rigidbody() override;
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

private:
    friend class PhysicsWorld;
    static constexpr std::uint32_t kNoSlot = ~0u;
    // The settings the Bullet body has now, to see which fields code has changed.
    struct Settings {
        float mass = 0.0f;
        bool isKinematic = false;
        bool useGravity = false;
        float drag = -1.0f;
        float angularDrag = -1.0f;
        friend bool operator==(const Settings&, const Settings&) = default;
    };

    std::unique_ptr<detail::PhysicsBody> body_;
    Settings built_;
    Vector3 centerOfMass_{0.0f};  // in the object's unscaled frame
    // The placement the last step wrote to the transform; anything else was set by code.
    Vector3 writtenPosition_{0.0f};
    Quaternion writtenRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    // The transform's chain as it was when the Bullet body last took its placement from it or
    // wrote its placement to it: while it matches, there is nothing to take in.
    detail::PlacementStamp placed_;
    bool shapeDirty_ = true;
    bool dormant_ = false;
    std::uint32_t slot_ = kNoSlot;
};

}  // namespace engine
