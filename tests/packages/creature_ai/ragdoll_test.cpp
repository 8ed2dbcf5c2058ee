// A car's blow on a ragdoll: the body flies off as one body would (its centre of mass at the
// fling's speed), but tumbles head over heels with its limbs swinging loose on their joints,
// and the creature's blob shadow lies on the ground under the body rather than at the object's
// origin, which turns with the torso.

#include "packages/creature_ai/ragdoll.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "engine/render/blob_shadow.h"
#include "packages/creature_ai/creature_scene.h"

namespace test {
namespace {

using creature_ai::CreatureAI;
using creature_ai::Ragdoll;
using creature_ai::TargetType;
using engine::Vector3;

enum Part {
    kTorso = 0,
    kHead = 1,
    kUpperArmL = 2,
    kUpperArmR = 4,
    kThighL = 6,
    kShinL = 7,
    kThighR = 8,
    kShinR = 9
};

Vector3 Centre(const btRigidBody& body) {
    const btVector3& p = body.getCenterOfMassPosition();
    return {p.x(), p.y(), p.z()};
}
// A part's long axis (the capsules', and the torso's up).
Vector3 Axis(const btRigidBody& body) {
    const btVector3 axis = body.getWorldTransform().getBasis() * btVector3(0, 1, 0);
    return {axis.x(), axis.y(), axis.z()};
}
float DegreesBetween(const Vector3& a, const Vector3& b) {
    return glm::degrees(
        std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}
// The angle between a limb and the torso it hangs from.
float LimbAngle(const Ragdoll& ragdoll, int part) {
    return DegreesBetween(Axis(ragdoll.Body(kTorso)), Axis(ragdoll.Body(part)));
}

class RagdollTest : public CreatureTest {
protected:
    CreatureAI& Creature(float yawDegrees, bool withShadow = false) {
        CreatureAI& creature = AddCreature(Vector3(0.0f), [&](CreatureAI& ai) {
            ai.deathType = creature_ai::DeathType::Ragdoll;
            if (withShadow) ai.GetObject().AddComponent<engine::BlobShadow>().radius = 0.5f;
        });
        creature.GetTransform().SetEulerAngles(Vector3(0.0f, yawDegrees, 0.0f));
        return creature;
    }
    engine::Transform& Attacker(const Vector3& position) {
        engine::SceneObject& car = World().CreateObject("Car", World().ActiveSceneId());
        car.transform.SetPosition(position);
        return car.transform;
    }
};

// The stiff body this guards against flew off as one piece, upright, every part at the same
// speed: only the ground turned it, once it came down. Blows from the front, from behind and
// from the side, on creatures facing several ways.
TEST_F(RagdollTest, AFlungBodyTumblesLimbByLimbInTheAir) {
    struct Case {
        float yaw;
        Vector3 attacker;
    };
    const Case cases[] = {
        {0.0f, {0.0f, 0.5f, 3.0f}},
        {0.0f, {0.0f, 0.5f, -3.0f}},
        {90.0f, {0.0f, 0.5f, 3.0f}},
        {35.0f, {-2.0f, 0.5f, -2.2f}},
    };
    AddGround(80.0f);
    for (const Case& c : cases) {
        const std::string label = "yaw " + std::to_string(c.yaw) + ", attacker at " +
                                  std::to_string(c.attacker.x) + " " + std::to_string(c.attacker.z);
        CreatureAI& creature = Creature(c.yaw);
        engine::Transform& attacker = Attacker(c.attacker);
        Frames(1);
        const Vector3 fling = Ragdoll::FlingDirection(creature.GetTransform(), attacker.Position());
        Vector3 away = -c.attacker;
        away.y = 0.0f;
        away = glm::normalize(away);

        creature.Damage(100, TargetType::Player, &attacker, 200);
        auto* ragdoll = creature.GetObject().GetComponent<Ragdoll>();
        ASSERT_NE(ragdoll, nullptr) << label;

        // The whole body's momentum is the blow's, however its parts share it.
        Vector3 momentum(0.0f);
        float mass = 0.0f;
        for (std::size_t i = 0; i < ragdoll->BodyCount(); ++i) {
            const btRigidBody& body = ragdoll->Body(i);
            const float m = 1.0f / body.getInvMass();
            const btVector3& v = body.getLinearVelocity();
            momentum += Vector3(v.x(), v.y(), v.z()) * m;
            mass += m;
        }
        const float speed = 200 * Ragdoll::kImpulsePerForceUnit / Ragdoll::kTotalMass;
        const Vector3 centreVelocity = momentum / mass;
        EXPECT_LT(glm::distance(centreVelocity, fling * speed), 0.01f) << label;
        // The solid body the car meets flies off as one piece, as it always has.
        for (std::size_t i = 0; i < ragdoll->BodyCount(); ++i) {
            const btVector3& v = ragdoll->SolidBody(i).getLinearVelocity();
            EXPECT_LT(glm::distance(Vector3(v.x(), v.y(), v.z()), fling * speed), 1e-3f)
                << label << ", solid part " << i;
        }

        const Vector3 torsoAxis = Axis(ragdoll->Body(kTorso));
        const float armsHung[] = {LimbAngle(*ragdoll, kUpperArmL), LimbAngle(*ragdoll, kUpperArmR)};
        float torsoTurn = 0.0f, legsApart = 0.0f;
        float armSwing[] = {0.0f, 0.0f};
        float headBehind = 0.0f;
        // Up and off the ground for the first 0.4 s.
        for (int frame = 0; frame < 24; ++frame) {
            Frames(1);
            torsoTurn = std::max(torsoTurn, DegreesBetween(torsoAxis, Axis(ragdoll->Body(kTorso))));
            legsApart = std::max(legsApart, DegreesBetween(Axis(ragdoll->Body(kThighL)),
                                                           Axis(ragdoll->Body(kThighR))));
            armSwing[0] =
                std::max(armSwing[0], std::abs(LimbAngle(*ragdoll, kUpperArmL) - armsHung[0]));
            armSwing[1] =
                std::max(armSwing[1], std::abs(LimbAngle(*ragdoll, kUpperArmR) - armsHung[1]));
            const Vector3 feet =
                (Centre(ragdoll->Body(kShinL)) + Centre(ragdoll->Body(kShinR))) * 0.5f;
            headBehind = std::max(headBehind, glm::dot(feet - Centre(ragdoll->Body(kHead)), away));
        }
        EXPECT_GT(ragdoll->CenterOfMass().y, 0.5f) << label << ": still in the air";
        EXPECT_GT(torsoTurn, 60.0f) << label << ": the body turns over";
        EXPECT_GT(headBehind, 0.5f) << label << ": the legs go with the blow, the head falls back";
        EXPECT_GT(armSwing[0], 30.0f) << label << ": the left arm swings loose";
        EXPECT_GT(armSwing[1], 30.0f) << label << ": the right arm swings loose";
        EXPECT_GT(legsApart, 10.0f) << label << ": the legs part";

        World().Destroy(creature.GetObject());
        World().Destroy(attacker.Object());
        Frames(1);
    }
}

// The car shoves the solid body it meets along the ground; the limp figure, which nothing in
// play touches, goes along with it.
TEST_F(RagdollTest, TheFigureGoesWhereTheSolidBodyIsShoved) {
    AddGround(80.0f);
    CreatureAI& creature = Creature(0.0f);
    engine::Transform& attacker = Attacker({0.0f, 0.5f, -3.0f});
    Frames(1);
    creature.Damage(100, TargetType::Player, &attacker, 200);
    auto* ragdoll = creature.GetObject().GetComponent<Ragdoll>();
    ASSERT_NE(ragdoll, nullptr);
    Run(2.0);
    const auto solidCentre = [&] {
        Vector3 sum(0.0f);
        float mass = 0.0f;
        for (std::size_t i = 0; i < ragdoll->BodyCount(); ++i) {
            const float m = 1.0f / ragdoll->SolidBody(i).getInvMass();
            sum += Centre(ragdoll->SolidBody(i)) * m;
            mass += m;
        }
        return sum / mass;
    };
    const Vector3 lying = ragdoll->CenterOfMass();
    EXPECT_LT(FlatDistance(lying, solidCentre()), 0.4f) << "the two came down together";

    for (std::size_t i = 0; i < ragdoll->BodyCount(); ++i) {
        ragdoll->SolidBody(i).activate(true);
        ragdoll->SolidBody(i).setLinearVelocity(btVector3(6.0f, 1.0f, 0.0f));
    }
    Run(1.5);
    EXPECT_GT(FlatDistance(solidCentre(), lying), 1.5f) << "the shove moved the solid body";
    EXPECT_LT(FlatDistance(ragdoll->CenterOfMass(), solidCentre()), 0.4f);
}

// The object's origin turns with the torso: once the body lies on its back the origin is a
// metre off to the side of it, and in flight it is up in the air. The shadow stays under the
// body, on the ground it stood on, and is long along a body lying flat.
TEST_F(RagdollTest, TheShadowLiesOnTheGroundUnderTheBody) {
    AddGround(80.0f);
    CreatureAI& creature = Creature(20.0f, /*withShadow=*/true);
    engine::Transform& attacker = Attacker({-3.0f, 0.5f, 0.5f});
    Frames(1);
    auto* shadow = creature.GetObject().GetComponent<engine::BlobShadow>();
    ASSERT_FALSE(shadow->IsPlaced());
    const float ground = creature.GetTransform().Position().y;

    creature.Damage(100, TargetType::Player, &attacker, 200);
    auto* ragdoll = creature.GetObject().GetComponent<Ragdoll>();
    ASSERT_NE(ragdoll, nullptr);
    float farthestFromOrigin = 0.0f;
    for (int frame = 0; frame < 240; ++frame) {
        Frames(1);
        const engine::BlobShadow::Placement place = shadow->Place();
        Vector3 body = ragdoll->CenterOfMass();
        body.y = ground;
        ASSERT_LT(glm::distance(place.centre, body), 1e-3f) << "frame " << frame;
        farthestFromOrigin = std::max(
            farthestFromOrigin, glm::distance(place.centre, creature.GetTransform().Position()));
    }
    EXPECT_GT(farthestFromOrigin, 0.5f) << "the origin strayed from the body, the shadow did not";

    // Lying: long along the body.
    const engine::BlobShadow::Placement lying = shadow->Place();
    const Vector3 along = Axis(ragdoll->Body(kTorso));
    ASSERT_LT(std::abs(along.y), 0.5f) << "the body lies rather than sits";
    EXPECT_GT(lying.stretch, 1.5f);
    const glm::vec2 flat = glm::normalize(glm::vec2(along.x, along.z));
    EXPECT_GT(std::abs(glm::dot(lying.forward, flat)), 0.99f);

    // Without the ragdoll the object has its shadow back.
    World().Destroy(*ragdoll);
    Frames(1);
    EXPECT_FALSE(shadow->IsPlaced());
    EXPECT_LT(glm::distance(shadow->Place().centre, creature.GetTransform().Position()), 1e-4f);
}

}  // namespace
}  // namespace test
