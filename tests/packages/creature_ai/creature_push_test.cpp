// Shoving creatures: CreatureAI::Shove moves a living creature on the ground, through the navmesh
// where it walks in the horde (so walls stop it), and CreaturePush does it for a body that drives
// into one, ahead of the body and off its line of travel.

#include <gtest/gtest.h>

#include "creature_scene.h"
#include "engine/core/registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "packages/creature_ai/creature_push.h"

namespace test {

// Holds its Rigidbody at `velocity`, as an engine that keeps pulling would.
class PushTestCruise : public engine::Component {
public:
    void FixedUpdate() override {
        if (auto* body = GetComponent<engine::Rigidbody>()) body->SetVelocity(velocity);
    }
    engine::Vector3 velocity{0.0f};
};
HS_REGISTER_TYPE(PushTestCruise) {}

namespace {

using creature_ai::CreatureAI;
using creature_ai::CreaturePush;
using engine::Vector3;

class CreaturePushTest : public CreatureTest {
protected:
    // A creature with the kinematic capsule body of the shipped ones.
    CreatureAI& AddBodiedCreature(Vector3 position) {
        return AddCreature(position, [](CreatureAI& creature) {
            engine::SceneObject& object = creature.GetObject();
            auto& body = object.AddComponent<engine::Rigidbody>();
            body.isKinematic = true;
            body.useGravity = false;
            auto& capsule = object.AddComponent<engine::CapsuleCollider>();
            capsule.radius = 0.4f;
            capsule.height = 1.8f;
            capsule.center = {0.0f, 0.9f, 0.0f};
        });
    }

    // A 2 × 1 × 4 m car body floating at knee height, held at `velocity`.
    engine::SceneObject& AddCar(Vector3 position, Vector3 velocity, bool pushes) {
        engine::SceneObject& car = World().CreateObject("Car", World().ActiveSceneId());
        car.SetActive(false);
        car.transform.SetPosition(position);
        car.AddComponent<engine::BoxCollider>().size = {2.0f, 1.0f, 4.0f};
        auto& body = car.AddComponent<engine::Rigidbody>();
        body.mass = 900.0f;
        body.useGravity = false;
        car.AddComponent<PushTestCruise>().velocity = velocity;
        if (pushes) car.AddComponent<CreaturePush>();
        car.SetActive(true);
        return car;
    }
};

struct PushCase {
    const char* name;
    bool pushes;       // the car carries a CreaturePush
    float carSpeed;    // m/s along +z
    bool dead;         // the creature is killed first
    bool shouldShove;  // the creature ends up ahead of where it stood and off to its side
};

void PrintTo(const PushCase& c, std::ostream* os) {
    *os << c.name;
}

class CreaturePushCaseTest : public CreaturePushTest,
                             public ::testing::WithParamInterface<PushCase> {};

// No ground: the creature stands on its own (no player to chase), 0.3 m right of the car's line.
TEST_P(CreaturePushCaseTest, ACarDrivenIntoACreatureShovesItAheadAndOffItsLine) {
    const PushCase& c = GetParam();
    CreatureAI& creature = AddBodiedCreature(Vector3(0.3f, 0.0f, 0.0f));
    if (c.dead) creature.deathType = creature_ai::DeathType::Animation;
    // The bumper starts 0.2 m short of the creature's capsule.
    AddCar(Vector3(0.0f, 0.8f, -2.6f), Vector3(0.0f, 0.0f, c.carSpeed), c.pushes);
    Frames(1);
    if (c.dead) creature.Damage(creature.maxHealth, creature_ai::TargetType::Player, nullptr, 0);
    const Vector3 before = creature.GetTransform().Position();
    Run(1.0);
    const Vector3 after = creature.GetTransform().Position();
    if (c.shouldShove) {
        EXPECT_GT(after.z - before.z, 1.0f) << "carried ahead of the bumper";
        EXPECT_GT(after.x - before.x, 0.5f) << "and off to the side it stood on";
        EXPECT_NEAR(after.y, before.y, 1e-4f) << "along the ground";
    } else {
        EXPECT_NEAR(after.x, before.x, 1e-3f);
        EXPECT_NEAR(after.z, before.z, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    CreatureAI, CreaturePushCaseTest,
    ::testing::Values(PushCase{"ShovesWhatItDrivesInto", true, 5.0f, false, true},
                      PushCase{"WithoutItTheCreatureIsAWall", false, 5.0f, false, false},
                      PushCase{"ACrawlShovesNothing", true, 0.3f, false, false},
                      PushCase{"TheDeadStayWhereTheyFell", true, 5.0f, true, false}));

TEST_F(CreaturePushTest, OnTheNavmeshAShoveSlidesUpToAWallAndTheCreatureChasesOnFromThere) {
    AddGround();
    AddBox("Wall", Vector3(3.5f, 1.0f, 0.0f), Vector3(1.0f, 2.0f, 20.0f));  // its face at x = 3
    CreatureAI& creature = AddCreature(Vector3(0.0f, 0.0f, 0.0f));
    Frames(1);
    ASSERT_GE(creature.Agent(), 0);

    creature.Shove(Vector3(0.0f, 5.0f, 4.0f));
    Vector3 at = creature.GetTransform().Position();
    EXPECT_NEAR(at.z, 4.0f, 0.05f) << "in the open it goes the whole way";
    EXPECT_NEAR(at.x, 0.0f, 0.05f);
    EXPECT_NEAR(at.y, 0.0f, 0.15f) << "up is left out: it stays on the floor";

    creature.Shove(Vector3(10.0f, 0.0f, 0.0f));
    at = creature.GetTransform().Position();
    EXPECT_LT(at.x, 3.0f) << "never through the wall";
    EXPECT_GT(at.x, 2.0f) << "but up to it";

    AddPlayer(Vector3(-8.0f, 0.0f, 4.0f));
    Run(2.0);
    EXPECT_LT(creature.GetTransform().Position().x, at.x - 2.0f) << "and it chases on";
}

}  // namespace
}  // namespace test
