#pragma once
// A headless engine with helpers that build physics objects in code, and components that
// record what the physics world tells them.

#include <string>
#include <vector>

#include "common/engine_fixture.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace test {

// Writes down every OnTriggerEnter: the other collider and its object's name.
class TriggerProbe : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override {
        entered.push_back(other.GetObject().Name());
        colliders.push_back(&other);
    }
    std::vector<std::string> entered;
    std::vector<engine::Collider*> colliders;
};

// Moves its Rigidbody by `velocity` at every fixed step, the way game code drives a kinematic
// body.
class KinematicMover : public engine::Component {
public:
    void FixedUpdate() override;
    engine::Vector3 velocity{0.0f};
};

// Counts its fixed steps.
class FixedStepCounter : public engine::Component {
public:
    void FixedUpdate() override { ++steps; }
    int steps = 0;
};

class PhysicsTest : public EngineTest {
public:
    // Public so that tables of cases can build their scenes with them.
    engine::PhysicsWorld& Physics() { return engine->Physics(); }

    engine::SceneObject& Spawn(const std::string& name, const engine::Vector3& position,
                               engine::SceneObject* parent = nullptr);
    // A static box of 40 × 1 × 40 whose top face is at y = 0.
    engine::SceneObject& Ground();
    engine::BoxCollider& AddBox(engine::SceneObject& object, const engine::Vector3& size,
                                bool trigger = false);
    engine::SphereCollider& AddSphere(engine::SceneObject& object, float radius,
                                      bool trigger = false);
    engine::CapsuleCollider& AddCapsule(engine::SceneObject& object, float radius, float height,
                                        int direction = 1, bool trigger = false);
    engine::Rigidbody& AddBody(engine::SceneObject& object, bool kinematic = false,
                               bool gravity = true);
    TriggerProbe& Probe(engine::SceneObject& object) { return object.AddComponent<TriggerProbe>(); }

    // Runs whole frames (1/60 s each) for about this much game time.
    void Seconds(double seconds);
    // One frame that runs exactly one fixed step.
    void OneFixedStep();
};

}  // namespace test
