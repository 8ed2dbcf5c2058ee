#pragma once
// A dead creature's body as Bullet bodies: a box torso, a ball head, and arms and legs of two
// capsules each, joined at the neck, shoulders and hips by cone-twist joints and at the elbows
// and knees by hinges. CreatureAI adds one to its object at a ragdoll death; nothing else needs
// to.
//
// Build makes the bodies in the creature's standing pose: a figure 1.8 m tall with its feet at
// the object's position, turned as the object is and sized by the object's vertical scale.
// The bodies live in the physics world's Bullet world (PhysicsWorld::Dynamics) and collide with
// the scenery and everything else there. From then on the object follows the torso, so that
// whatever hangs below the object goes where the body goes, and a figure below it (a
// ModelRenderer whose nodes are named for the parts: Torso, Head, UpperArmL, ForearmL,
// UpperArmR, ForearmR, ThighL, ShinL, ThighR, ShinR) has each part carried by its body, so that
// the figure tumbles limb by limb. The figure is put in its rest pose when the bodies are made,
// and each part keeps where it sat on its body then. Destroying the component or its
// object takes the joints and bodies out of the Bullet world again.
//
// The ragdoll force. The game gives its blows as whole numbers (a car hit is 200); Fling turns
// a force F into an impulse of F × kImpulsePerForceUnit newton-seconds on the whole body, shared
// among the parts by their mass so that they fly off together. With the body's 60 kg a car hit
// throws it off at about 8 m/s.
//
//   auto& ragdoll = object.AddComponent<creature_ai::Ragdoll>();
//   if (ragdoll.Build()) ragdoll.Fling(Ragdoll::FlingDirection(object.transform, hitFrom), 200);

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

class btRigidBody;
class btTypedConstraint;
class btCollisionShape;
class btDiscreteDynamicsWorld;

namespace engine {
class PhysicsWorld;
class Transform;
}  // namespace engine

namespace creature_ai {

class Ragdoll : public engine::Component {
public:
    // Newton-seconds of impulse per unit of the game's ragdoll force.
    static constexpr float kImpulsePerForceUnit = 2.5f;
    // The mass of the whole body, kilograms.
    static constexpr float kTotalMass = 60.0f;
    // How much a fling rises for each unit it goes sideways.
    static constexpr float kFlingLift = 0.5f;

    Ragdoll();
    ~Ragdoll() override;

    // Makes the bodies (see above). False, logged, when no physics world runs; true at once
    // when they exist already.
    bool Build();
    bool IsBuilt() const { return !parts_.empty(); }

    // Throws the whole body along `direction` (made unit length; zero throws nothing) with the
    // game's force `ragdollForce` (0 or less: it just drops).
    void Fling(const engine::Vector3& direction, int ragdollForce);
    // Away from `blowFrom` along the ground and upwards by kFlingLift; with no attacker (or
    // one standing right on the creature), backwards from the way the creature faces.
    static engine::Vector3 FlingDirection(const engine::Transform& creature,
                                          std::optional<engine::Vector3> blowFrom);

    // The parts and joints, torso first; for tests and debugging views.
    std::size_t BodyCount() const { return parts_.size(); }
    btRigidBody& Body(std::size_t index) const;
    std::size_t JointCount() const { return joints_.size(); }
    // Where the body is: the mass-weighted mean of the parts' centres.
    engine::Vector3 CenterOfMass() const;
    // The names of the parts, torso first, as a figure's nodes are named.
    static const char* PartName(std::size_t index);
    // How many of the parts carry a node of the figure (0 with no figure).
    std::size_t CarriedParts() const;

    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Part;
    void Release();
    void StandDownOwnColliders();
    void TakeFigure();
    void CarryFigure();

    // The physics world the bodies were added to; they are only taken out of the same one.
    engine::PhysicsWorld* physics_ = nullptr;
    std::vector<std::unique_ptr<Part>> parts_;
    std::vector<std::unique_ptr<btTypedConstraint>> joints_;
    // Where the object sits relative to the torso, so that it can follow the torso.
    engine::Vector3 objectInTorso_{0.0f};
    float scale_ = 1.0f;
};

}  // namespace creature_ai
