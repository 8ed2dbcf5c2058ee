// The two deaths: by animation the body falls onto its side and lies, with no physics bodies;
// by ragdoll it becomes jointed Bullet bodies thrown away from the attacker, which leave the
// physics world with the object.

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "packages/creature_ai/creature_scene.h"
#include "packages/creature_ai/ragdoll.h"

namespace test {
namespace {

using creature_ai::CreatureAI;
using creature_ai::DeathType;
using creature_ai::Ragdoll;
using creature_ai::TargetType;
using engine::Vector3;

engine::Vector3 Position(const btRigidBody& body) {
    const btVector3& p = body.getCenterOfMassPosition();
    return {p.x(), p.y(), p.z()};
}

// An attack volume as the game's car carries one: whatever creature enters it takes a deadly
// blow from the volume's object, in the middle of the physics step's trigger reports.
class DeadlyVolume : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override {
        if (auto* creature = other.GetObject().GetComponent<CreatureAI>()) {
            creature->Damage(100, TargetType::Player, &GetTransform(), 200);
        }
    }
};

class CreatureDeathTest : public CreatureTest {
protected:
    // A creature as the prefab makes it: a capsule collider moved by a kinematic Rigidbody.
    CreatureAI& AddSolidCreature(Vector3 position, DeathType death) {
        CreatureAI& creature = AddCreature(position, [&](CreatureAI& ai) {
            ai.deathType = death;
            auto& capsule = ai.GetObject().AddComponent<engine::CapsuleCollider>();
            capsule.radius = 0.3f;
            capsule.height = 1.8f;
            capsule.center = Vector3(0.0f, 0.9f, 0.0f);
            ai.GetObject().AddComponent<engine::Rigidbody>().isKinematic = true;
        });
        return creature;
    }
};

TEST_F(CreatureDeathTest, AnimationDeathLaysTheBodyOnItsSideWithoutBodies) {
    AddGround();
    CreatureAI& creature = AddSolidCreature(Vector3(2.0f, 0.0f, 1.0f), DeathType::Animation);
    creature.GetTransform().SetEulerAngles(Vector3(0.0f, 30.0f, 0.0f));
    Frames(1);
    const int bulletObjects = BulletObjectCount();
    const Vector3 forward = creature.GetTransform().Forward();

    creature.Damage(100, TargetType::Player, nullptr, 200);
    Run(0.25);
    const float halfway = creature.GetTransform().Up().y;
    EXPECT_GT(halfway, 0.2f) << "still falling a quarter second in";
    EXPECT_LT(halfway, 0.99f) << "the fall has begun";
    Run(0.3);
    EXPECT_NEAR(creature.GetTransform().Up().y, 0.0f, 0.02f) << "lying on its side";
    EXPECT_GT(glm::dot(creature.GetTransform().Forward(), forward), 0.99f)
        << "it keeps the way its head points";
    const engine::Quaternion lying = creature.GetTransform().Rotation();
    Run(2.0);
    EXPECT_GT(std::abs(glm::dot(creature.GetTransform().Rotation(), lying)), 0.9999f) << "and lies";
    EXPECT_EQ(creature.GetObject().GetComponent<Ragdoll>(), nullptr);
    EXPECT_EQ(BulletObjectCount(), bulletObjects);
}

// The attacker stands on one side or another; the body flies off the other way, every part of
// it, rises, and comes down on the ground rather than through it.
TEST_F(CreatureDeathTest, RagdollDeathFlingsJointedBodiesAwayFromTheAttacker) {
    const Vector3 attackerSides[] = {{-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.6f, 0.0f, -0.8f}};
    AddGround(60.0f);
    for (const Vector3& side : attackerSides) {
        const Vector3 start(0.0f);
        CreatureAI& creature = AddSolidCreature(start, DeathType::Ragdoll);
        engine::SceneObject& attacker = World().CreateObject("Car", World().ActiveSceneId());
        attacker.transform.SetPosition(start + side * 3.0f + Vector3(0.0f, 0.5f, 0.0f));
        Frames(1);
        const int bulletObjects = BulletObjectCount();

        creature.Damage(100, TargetType::Player, &attacker.transform, 200);
        auto* ragdoll = creature.GetObject().GetComponent<Ragdoll>();
        ASSERT_NE(ragdoll, nullptr);
        ASSERT_GE(ragdoll->BodyCount(), 6u) << "a torso, a head and four limbs at least";
        EXPECT_EQ(ragdoll->JointCount(), ragdoll->BodyCount() - 1) << "one tree of joints";
        // Its own capsule and kinematic body left; the ragdoll's bodies came in, a solid set and
        // a limp one.
        EXPECT_EQ(BulletObjectCount(),
                  bulletObjects - 1 + 2 * static_cast<int>(ragdoll->BodyCount()));
        EXPECT_FALSE(creature.GetObject().GetComponent<engine::CapsuleCollider>()->Enabled());

        std::vector<Vector3> before;
        for (std::size_t i = 0; i < ragdoll->BodyCount(); ++i)
            before.push_back(Position(ragdoll->Body(i)));
        const Vector3 away = -side;
        float highest = 0.0f;
        for (int frame = 0; frame < 30; ++frame) {
            Frames(1);
            highest = std::max(highest, ragdoll->CenterOfMass().y);
        }
        for (std::size_t i = 0; i < ragdoll->BodyCount(); ++i) {
            const float moved = glm::dot(Position(ragdoll->Body(i)) - before[i], away);
            EXPECT_GT(moved, 1.5f) << "part " << i << ", blow from " << side.x << " " << side.z;
        }
        EXPECT_GT(highest, before[0].y * 0.5f + 0.5f) << "the body rose";
        EXPECT_GT(FlatDistance(creature.GetTransform().Position(), start), 1.5f)
            << "the object follows the body";

        Run(4.0);
        for (std::size_t i = 0; i < ragdoll->BodyCount(); ++i) {
            EXPECT_GT(Position(ragdoll->Body(i)).y, 0.0f) << "part " << i << " is above ground";
        }
        EXPECT_LT(ragdoll->CenterOfMass().y, 0.6f) << "the body lies on the ground";
        World().Destroy(creature.GetObject());
        World().Destroy(attacker);
        Frames(1);
    }
}

TEST_F(CreatureDeathTest, HarderBlowsThrowFarther) {
    AddGround(60.0f);
    float previous = 0.0f;
    for (int force : {0, 100, 200, 400}) {
        CreatureAI& creature = AddCreature(Vector3(0.0f));
        engine::SceneObject& attacker = World().CreateObject("Car", World().ActiveSceneId());
        attacker.transform.SetPosition(Vector3(-3.0f, 0.0f, 0.0f));
        Frames(1);
        creature.Damage(100, TargetType::Player, &attacker.transform, force);
        Run(0.4);
        const float thrown = creature.GetObject().GetComponent<Ragdoll>()->CenterOfMass().x;
        if (force == 0) {
            EXPECT_NEAR(thrown, 0.0f, 0.3f) << "no force: it drops where it stood";
        } else {
            EXPECT_GT(thrown, previous + 0.5f) << "force " << force;
        }
        previous = thrown;
        World().Destroy(creature.GetObject());
        World().Destroy(attacker);
        Frames(1);
    }
}

TEST_F(CreatureDeathTest, RagdollDeathInsideATriggerReportFliesOffAhead) {
    AddGround();
    CreatureAI& creature = AddSolidCreature(Vector3(0.0f), DeathType::Ragdoll);
    engine::SceneObject& car = World().CreateObject("Car", World().ActiveSceneId());
    car.transform.SetPosition(Vector3(-4.0f, 0.8f, 0.0f));
    auto& volume = car.AddComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    volume.size = Vector3(2.0f, 1.0f, 2.0f);
    car.AddComponent<engine::Rigidbody>().isKinematic = true;
    car.AddComponent<DeadlyVolume>();
    Frames(1);
    for (int frame = 0; frame < 120 && !creature.IsDead(); ++frame) {
        car.transform.SetPosition(car.transform.Position() + Vector3(0.1f, 0.0f, 0.0f));
        Frames(1);
    }
    ASSERT_TRUE(creature.IsDead());
    auto* ragdoll = creature.GetObject().GetComponent<Ragdoll>();
    ASSERT_NE(ragdoll, nullptr);
    const float hitAt = ragdoll->CenterOfMass().x;
    Run(0.5);
    EXPECT_GT(ragdoll->CenterOfMass().x, hitAt + 2.0f);
}

// The game destroys a ragdoll's object 5 s after the death: the bodies and joints leave Bullet
// with it, and the world goes on stepping.
TEST_F(CreatureDeathTest, RagdollBodiesLeaveWithTheObject) {
    AddGround();
    CreatureAI& creature = AddCreature(Vector3(0.0f));
    Frames(1);
    const int bulletObjects = BulletObjectCount();
    const int joints = engine->Physics().Dynamics().getNumConstraints();
    creature.Damage(100, TargetType::Player, nullptr, 200);
    engine::Ref<engine::SceneObject> object = &creature.GetObject();
    World().Destroy(*object, 5.0);
    Run(4.9);
    ASSERT_TRUE(object);
    EXPECT_GT(BulletObjectCount(), bulletObjects);
    EXPECT_GT(engine->Physics().Dynamics().getNumConstraints(), joints);
    Run(0.2);
    EXPECT_FALSE(object);
    EXPECT_EQ(BulletObjectCount(), bulletObjects);
    EXPECT_EQ(engine->Physics().Dynamics().getNumConstraints(), joints);
    Run(1.0);
}

}  // namespace
}  // namespace test
