#pragma once
// The kill tally and the game's hook in the creatures' dead-state handling.
//
// Every creature death pays 20 coins into the stored "coins"; a ragdoll death also counts
// towards the level's target in `death_counter`, and the creature's object is removed 5 seconds
// (game time) later. An animation death pays but does not count, and its body stays.
//
// The hook is installed into the creature AI package of the world by InstallDeadStateHook(),
// which the level controller calls when it wakes, before any creature of its scene can be hurt.
// Installing again is harmless.

#include <cstdint>

namespace creature_ai {
class CreatureAI;
}
namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace game {

class KillTally {
public:
    // Ragdoll deaths since the level controller last reset it (level start, restart, next level
    // and the skip key). Process-wide, 0 in a new process, kept across scene loads.
    static std::int32_t death_counter;

    static constexpr std::int32_t kCoinsPerKill = 20;
    static constexpr double kRagdollRemoveDelaySeconds = 5.0;

    static void InstallDeadStateHook(engine::World& world);
    // The hook itself: called by the package at the start of a creature's dead-state handling.
    static void OnCreatureDead(creature_ai::CreatureAI& creature, engine::SceneObject& object);
};

}  // namespace game
