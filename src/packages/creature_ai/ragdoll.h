#pragma once
// A dead creature's body as Bullet bodies: a box torso, a ball head, and arms and legs of two
// capsules each, joined at the neck, shoulders and hips by cone-twist joints and at the elbows
// and knees by hinges. CreatureAI adds one to its object at a ragdoll death; nothing else needs
// to.
//
// Two sets of those bodies. The solid set is the body that the world meets: the car hits it and
// drives over it, and the game's play is tuned against how it flies, stiff, as one piece. The
// limp set is what the player sees: it carries the figure, meets only the scenery, the standing
// creatures and other limp sets (so nothing in play ever touches it), tumbles and throws its
// limbs about, and along the ground it is kept over the solid set (kFollowRate), so that
// where the car shoves the body, the figure goes.
//
// Build makes the bodies in the creature's standing pose: a figure 1.8 m tall with its feet at
// the object's position, turned as the object is and sized by the object's vertical scale.
// The bodies live in the physics world's Bullet world (PhysicsWorld::Dynamics). From then on the
// object follows the solid torso, so that whatever hangs below the object goes where the body
// goes, and a figure below it (a ModelRenderer whose nodes are named for the parts: Torso, Head,
// UpperArmL, ForearmL, UpperArmR, ForearmR, ThighL, ShinL, ThighR, ShinR) has each part carried
// by its limp body, so that the figure tumbles limb by limb. The figure is put in its rest pose
// when the bodies are made, and each part keeps where it sat on its body then. The object's
// BlobShadow, if it has one, lies on the ground the creature stood on, under the limp body's
// middle and stretched along it as it lies. Destroying the component or its object takes the
// joints and bodies out of the Bullet world again and gives the shadow back to the object.
//
// The ragdoll force. The game gives its blows as whole numbers (a car hit is 200); Fling turns
// a force F into an impulse of F × kImpulsePerForceUnit newton-seconds on the whole body. With
// the body's 60 kg a car hit throws it off at about 8 m/s: the solid set as one piece, each part
// at that speed. The limp set is thrown as a bumper would throw a body: the blow takes the legs
// along while the head falls back, so the body turns head over heels (kFlingSpin), and each limb
// is thrown loose on its joint (the arms up and out, one leg ahead of the other). Those shares
// cancel out over the whole body, so its centre of mass flies off as the solid set's does.
//
//   auto& ragdoll = object.AddComponent<creature_ai::Ragdoll>();
//   if (ragdoll.Build()) ragdoll.Fling(Ragdoll::FlingDirection(object.transform, hitFrom), 200);

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

class btRigidBody;
class btTypedConstraint;
class btCollisionShape;
class btDiscreteDynamicsWorld;
class btTransform;

namespace engine {
class BlobShadow;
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
    // Radians per second of the limp set's head-over-heels turn for each metre per second of
    // fling.
    static constexpr float kFlingSpin = 0.8f;
    // The share of its turning speed a limp part loses each second (Bullet's angular damping).
    static constexpr float kLimpAngularDamping = 0.3f;
    // How fast the limp set's middle closes on the solid set's along the ground: the share of
    // the distance a second, on top of matching the solid set's speed.
    static constexpr float kFollowRate = 4.0f;
    // How many times longer than wide the object's BlobShadow grows under a body lying flat.
    static constexpr float kLyingShadowStretch = 1.8f;

    Ragdoll();
    ~Ragdoll() override;

    // Makes the bodies (see above). False, logged, when no physics world runs; true at once
    // when they exist already.
    bool Build();
    bool IsBuilt() const { return !limp_.parts.empty(); }

    // Throws the whole body along `direction` (made unit length; zero throws nothing) with the
    // game's force `ragdollForce` (0 or less: it just drops).
    void Fling(const engine::Vector3& direction, int ragdollForce);
    // Away from `blowFrom` along the ground and upwards by kFlingLift; with no attacker (or
    // one standing right on the creature), backwards from the way the creature faces.
    static engine::Vector3 FlingDirection(const engine::Transform& creature,
                                          std::optional<engine::Vector3> blowFrom);

    // The parts and joints of each set, torso first; for tests and debugging views. Body is the
    // limp set's, which carries the figure.
    std::size_t BodyCount() const { return limp_.parts.size(); }
    btRigidBody& Body(std::size_t index) const;
    btRigidBody& SolidBody(std::size_t index) const;
    std::size_t JointCount() const { return limp_.joints.size(); }
    // Where the body is drawn: the mass-weighted mean of the limp parts' centres as their motion
    // states place them (between two physics steps, as the figure is carried).
    engine::Vector3 CenterOfMass() const;
    // The names of the parts, torso first, as a figure's nodes are named.
    static const char* PartName(std::size_t index);
    // How many of the parts carry a node of the figure (0 with no figure).
    std::size_t CarriedParts() const;

    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Part;
    struct BodySet {
        std::vector<std::unique_ptr<Part>> parts;
        std::vector<std::unique_ptr<btTypedConstraint>> joints;
    };
    void MakeSet(BodySet& set, bool limp, btDiscreteDynamicsWorld& dynamics,
                 const btTransform& object);
    void FollowSolid();
    void Release();
    void StandDownOwnColliders();
    void TakeFigure();
    void CarryFigure();
    void LayShadow();

    // The physics world the bodies were added to; they are only taken out of the same one.
    engine::PhysicsWorld* physics_ = nullptr;
    BodySet solid_;
    BodySet limp_;
    // Where the object sits relative to the torso, so that it can follow the torso.
    engine::Vector3 objectInTorso_{0.0f};
    float scale_ = 1.0f;
    // The height of the ground the creature stood on, where its shadow lies.
    float groundHeight_ = 0.0f;
    engine::Ref<engine::BlobShadow> shadow_;
};

}  // namespace creature_ai
