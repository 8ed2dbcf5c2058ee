/*
 * Builds the small worlds the creature tests play in, putting every object into the active scene.
 * The ground is one more box, while the player and the creatures are assembled inactive and
 * switched on last, so their components start with the values a test chose. The world owns what is
 * built; callers get references to use or destroy through it.
 */
#include "packages/creature_ai/creature_scene.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"

namespace test {

engine::SceneObject& CreatureTest::AddBox(const char* name, engine::Vector3 center,
                                          engine::Vector3 size, float yawDegrees) {
    engine::SceneObject& box = World().CreateObject(name, World().ActiveSceneId());
    box.transform.SetPosition(center);
    box.transform.SetEulerAngles(engine::Vector3(0.0f, yawDegrees, 0.0f));
    box.AddComponent<engine::BoxCollider>().size = size;
    return box;
}

engine::SceneObject& CreatureTest::AddGround(float side) {
    // The box is 1 m thick and centred at -0.5, so its top face lies at y = 0, where creatures are
    // placed.
    return AddBox("Ground", engine::Vector3(0.0f, -0.5f, 0.0f), engine::Vector3(side, 1.0f, side));
}

creature_ai::PlayerHealth& CreatureTest::AddPlayer(engine::Vector3 position, float health) {
    engine::SceneObject& player = World().CreateObject("Player", World().ActiveSceneId());
    player.SetTag("Player");
    player.transform.SetPosition(position);
    // Health sits on a child, while the tag and position belong to the parent.
    engine::SceneObject& body =
        World().CreateObject("Body", World().ActiveSceneId(), &player.transform);
    body.SetActive(false);
    auto& playerHealth = body.AddComponent<creature_ai::PlayerHealth>();
    playerHealth.maxHealth = health;
    body.SetActive(true);
    return playerHealth;
}

creature_ai::CreatureAI& CreatureTest::AddCreature(
    engine::Vector3 position, const std::function<void(creature_ai::CreatureAI&)>& setup) {
    engine::SceneObject& object = World().CreateObject("Zombie", World().ActiveSceneId());
    object.transform.SetPosition(position);
    object.SetActive(false);
    auto& creature = object.AddComponent<creature_ai::CreatureAI>();
    if (setup) setup(creature);
    object.SetActive(true);
    return creature;
}

// Counts the ground and other colliders too, so tests compare it with an earlier count.
int CreatureTest::BulletObjectCount() {
    return engine->Physics().Dynamics().getNumCollisionObjects();
}

}  // namespace test
