/*
 * Builds physics scenes for tests in stages: spawn an object, give it colliders or a body, then
 * advance the engine. The building helpers return references, so a test can go on changing what it
 * made. Queries belong after a step, when the new settings have reached the physics world.
 */
#include "physics_fixture.h"

#include <cmath>

#include "engine/core/time.h"

namespace test {

void KinematicMover::FixedUpdate() {
    engine::Transform& t = GetTransform();
    // The target is the current position plus one step's travel. The Rigidbody is used without a
    // null check, so it must sit on the same object.
    GetComponent<engine::Rigidbody>()->MovePosition(t.Position() +
                                                    velocity * GetWorld().GetTime().DeltaTime());
}

engine::SceneObject& PhysicsTest::Spawn(const std::string& name, const engine::Vector3& position,
                                        engine::SceneObject* parent) {
    engine::SceneObject& object =
        World().CreateObject(name, World().ActiveSceneId(), parent ? &parent->transform : nullptr);
    object.transform.SetPosition(position);
    return object;
}

engine::SceneObject& PhysicsTest::Ground() {
    engine::SceneObject& ground = Spawn("Ground", {0.0f, -0.5f, 0.0f});
    // Half of the height 1 above the centre at -0.5 gives y = 0, so a unit box spawned at y = 0.5
    // starts resting on it.
    AddBox(ground, {40.0f, 1.0f, 40.0f});
    return ground;
}

// The fields are set after AddComponent has already woken the component, as game code does:
// the physics world picks such changes up at its next step.
engine::BoxCollider& PhysicsTest::AddBox(engine::SceneObject& object, const engine::Vector3& size,
                                         bool trigger) {
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return box;
}

engine::SphereCollider& PhysicsTest::AddSphere(engine::SceneObject& object, float radius,
                                               bool trigger) {
    auto& sphere = object.AddComponent<engine::SphereCollider>();
    sphere.radius = radius;
    sphere.isTrigger = trigger;
    return sphere;
}

engine::CapsuleCollider& PhysicsTest::AddCapsule(engine::SceneObject& object, float radius,
                                                 float height, int direction, bool trigger) {
    auto& capsule = object.AddComponent<engine::CapsuleCollider>();
    capsule.radius = radius;
    capsule.height = height;
    capsule.direction = direction;
    capsule.isTrigger = trigger;
    return capsule;
}

engine::Rigidbody& PhysicsTest::AddBody(engine::SceneObject& object, bool kinematic, bool gravity) {
    auto& body = object.AddComponent<engine::Rigidbody>();
    body.isKinematic = kinematic;
    body.useGravity = gravity;
    return body;
}

void PhysicsTest::Seconds(double seconds) {
    // Rounds to the nearest frame: 0.5 gives 30, and a product just under a whole number does not
    // lose a frame.
    Frames(static_cast<int>(std::lround(seconds * 60.0)));
}

void PhysicsTest::OneFixedStep() {
    engine->Step(engine::Time::kFixedStep);
}

}  // namespace test
