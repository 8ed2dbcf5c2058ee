// The strike reaches a long car's body, not its centre: creatures at its bumpers strike as those
// at its sides do, and a horde pressing in on a parked car never shoves it along.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "packages/creature_ai/creature_scene.h"

namespace test {
namespace {

using creature_ai::CreatureAI;
using creature_ai::PlayerHealth;
using engine::Vector3;

class CreatureStrikeTest : public CreatureTest {
protected:
    // A parked car as long as the Bull (2 × 1 × 4.2 m), its length along z turned by `yaw`
    // degrees, standing on the ground: a dynamic body that anything moving into it would push.
    PlayerHealth& AddCar(float yaw) {
        PlayerHealth& health = AddPlayer(Vector3(0.0f, 0.5f, 0.0f), 1000.0f);
        engine::SceneObject& car = health.GetTransform().Root().Object();
        car.SetActive(false);
        car.transform.SetEulerAngles(Vector3(0.0f, yaw, 0.0f));
        car.AddComponent<engine::BoxCollider>().size = {2.0f, 1.0f, 4.2f};
        car.AddComponent<engine::Rigidbody>().mass = 900.0f;
        car.SetActive(true);
        return health;
    }
    // A creature with the shipped brute's kinematic capsule body.
    CreatureAI& AddBrute(Vector3 position, float attackRange) {
        return AddCreature(position, [&](CreatureAI& creature) {
            creature.attackRange = attackRange;
            creature.speed = 2.2f;
            engine::SceneObject& object = creature.GetObject();
            auto& body = object.AddComponent<engine::Rigidbody>();
            body.isKinematic = true;
            body.useGravity = false;
            auto& capsule = object.AddComponent<engine::CapsuleCollider>();
            capsule.radius = 0.55f;
            capsule.height = 1.8f;
            capsule.center = {0.0f, 0.9f, 0.0f};
        });
    }
};

// One creature comes at each bumper and one at each side, of a car turned or not: each stops
// within its reach of the body and strikes, whatever its distance from the car's centre.
TEST_F(CreatureStrikeTest, StrikesFromTheBumpersAsFromTheSides) {
    for (const float yaw : {0.0f, 35.0f}) {
        SCOPED_TRACE(yaw);
        AddGround();
        PlayerHealth& health = AddCar(yaw);
        const engine::Transform& car = health.GetTransform().Root();
        std::vector<CreatureAI*> creatures;
        for (const Vector3 way : {Vector3(0, 0, 1), Vector3(0, 0, -1), Vector3(1, 0, 0)}) {
            const Vector3 start = car.TransformPoint(way * 9.0f);
            creatures.push_back(&AddBrute(Vector3(start.x, 0.0f, start.z), 1.0f));
        }
        Run(6.0);
        for (const CreatureAI* creature : creatures) {
            const Vector3 local = car.InverseTransformPoint(creature->GetTransform().Position());
            EXPECT_GT(creature->AttackCount(), 0) << "at " << local.x << " " << local.z;
            // Off the body by its radius, within its reach.
            const float gap = std::max(std::abs(local.x) - 1.0f, std::abs(local.z) - 2.1f);
            EXPECT_GT(gap, 0.55f - 0.02f) << "at " << local.x << " " << local.z;
            EXPECT_LE(gap, 1.0f + 0.02f) << "at " << local.x << " " << local.z;
        }
        EXPECT_LT(health.currentHealth, 1000.0f);
        World().Destroy(health.GetTransform().Root().Object());
        for (CreatureAI* creature : creatures)
            World().Destroy(creature->GetObject());
        Frames(1);
    }
}

// Twenty creatures press in on a parked car from one end and its sides, the back of the crowd
// pushing the front against it: the car stays where it was parked.
TEST_F(CreatureStrikeTest, AHordePressingInNeverShovesAParkedCar) {
    AddGround();
    PlayerHealth& health = AddCar(0.0f);
    engine::Transform& car = health.GetTransform().Root();
    Run(0.5);  // settled on the ground
    const Vector3 parked = car.Position();
    for (int i = 0; i < 20; ++i) {
        const float angle = -0.9f + 0.09f * static_cast<float>(i);
        AddBrute(Vector3(10.0f * std::sin(angle), 0.0f, 10.0f * std::cos(angle)), 1.0f);
    }
    Run(10.0);
    const Vector3 now = car.Position();
    EXPECT_LT(std::hypot(now.x - parked.x, now.z - parked.z), 0.05f)
        << "shoved to " << now.x << " " << now.z;
    EXPECT_LT(health.currentHealth, 1000.0f) << "and it was struck";
}

}  // namespace
}  // namespace test
