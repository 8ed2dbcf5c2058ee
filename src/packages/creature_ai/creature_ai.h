#pragma once
// A zombie creature: health, the damage operation, chasing and attacking the player, and death.
//
// Chase and attack. Every frame while it lives, the creature walks towards the first active
// object tagged "Player" along the scene's navmesh, in the scene's horde (NavigationWorld), at
// `speed`, facing where it goes. Within `attackRange` of the player's body (its object's own solid
// BoxCollider seen from above, so that a creature at a long car's bumper reaches it as one at its
// side does; the player's position when it has none; the height of a car never counts) it stops,
// faces the player and deals `attackDamage` to
// the PlayerHealth on the player's object or its children, every `attackInterval` seconds of
// game time while it stays in range (at once on arriving, unless it struck less than an interval
// ago). When the player moves out of range again it stands a moment (0.4 s) before it gives
// chase. Nothing moves or attacks at time scale 0. With
// no player in the scene the creature stands; it looks for one twice a second. A creature that
// cannot join the horde (no navmesh in the scene, or no floor near it) walks straight at the
// player on its own height.
//
// Death. When a damage call leaves the health at 0 or below, the creature's dead-state handling
// runs, once: first the hook the game installed (SetDeadStateHook), then the package's own steps
// (marked dead, death event, navigation stopped), then the death itself by `deathType`:
// animation (0) falls and lies, ragdoll (1) turns the body into physics bodies flung away from
// the attacker by the ragdoll force (see Ragdoll for the bodies and the force's scale; with no
// physics world running it falls over instead). The object itself stays until somebody destroys
// it; its ragdoll bodies go with it.
//
// Shoves. A living creature is kinematic, so no body pushes it by physics; Shove moves it on
// the ground by code instead (CreaturePush does it for a car that drives into one). On the
// walkable area it slides along walls and goes on chasing from where it lands. The horde keeps it
// off the player's body by its own radius (its CapsuleCollider's) and 0.3 m more, however hard
// the others press from behind: it is kinematic, and a creature walking into a parked car would
// shove it along, or pin it where it stands. So that it strikes a parked car at all,
// `attackRange` must reach past that: more than its radius and 0.3 m.

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "packages/creature_ai/body_view.h"

namespace engine {
class BoxCollider;
class World;
class Transform;
class SceneObject;
}  // namespace engine

namespace creature_ai {

class NavigationWorld;
class PlayerHealth;

enum class TargetType { Player = 0, AI = 1, NonAITarget = 2 };
enum class DeathType { Animation = 0, Ragdoll = 1 };

class CreatureAI : public engine::Component {
public:
    // Editor fields.
    int maxHealth = 100;
    float speed = 3.5f;           // metres per second on the navmesh
    float attackRange = 1.8f;     // metres from the player's body (or position)
    float attackDamage = 10.0f;   // per attack, to the player's PlayerHealth
    float attackInterval = 1.0f;  // seconds of game time between attacks
    DeathType deathType = DeathType::Ragdoll;

    // The game's hook at the start of every creature's dead-state handling: one for all
    // creatures of `world`, kept (in the world's services) until replaced or the world ends; an
    // empty hook removes it.
    using DeadStateHook = std::function<void(CreatureAI& creature, engine::SceneObject& object)>;
    static void SetDeadStateHook(engine::World& world, DeadStateHook hook);

    // Applies `amount` of damage; at 0 or below the dead-state handling runs (once).
    // `attacker` (may be null) and `ragdollForce` fling a ragdoll away from the attacker.
    // Every target type deals its damage; an amount of 0 or less takes no health (but a
    // creature whose health already stands at 0 or below dies of it).
    void Damage(int amount, std::optional<TargetType> targetType, engine::Transform* attacker,
                int ragdollForce);

    // Moves the living creature by `offset` along the ground (its up part is ignored): through
    // the walkable area while it walks in the horde, so walls stop it. Dead creatures stay put.
    void Shove(const engine::Vector3& offset);

    int CurrentHealth() const { return currentHealth_; }
    // The player's character it hunts, once it has found it (null before and once it is gone).
    const engine::SceneObject* Player() const { return player_.Get(); }
    bool IsDead() const { return dead_; }
    // How many attacks it has struck so far: what its figure lunges at.
    int AttackCount() const { return attackCount_; }
    DeathType GetDeathType() const { return deathType; }

    // The death event: called with the creature during its dead-state handling, after the hook
    // and before the death itself, in the order the listeners were added.
    using DeathListener = std::function<void(CreatureAI& creature)>;
    void AddDeathListener(DeathListener listener);

    // The creature's agent in its scene's horde; -1 while it walks on its own or is dead.
    int Agent() const { return agent_; }

    // How long the animation death takes to bring the body down, in seconds of game time.
    static constexpr float kFallSeconds = 0.5f;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void JoinNavigation();
    void LeaveNavigation();
    bool FindPlayer();
    void Chase(const engine::Vector3& playerPosition, float dt);
    // Flat metres from the creature to the player's body, or to `playerPosition` without one.
    float ReachTo(const engine::Vector3& playerPosition);
    // Shows the horde the player's body, so that nobody walks into it.
    void ShowBodyToHorde();
    void Attack();
    void StandStill();
    void Face(const engine::Vector3& direction);
    void RunDeadState(engine::Transform* attacker, int ragdollForce);
    engine::Routine FallOver();

    int currentHealth_ = 100;
    bool dead_ = false;

    bool dying_ = false;  // the dead-state handling has begun: later damage is ignored
    bool hasStarted_ = false;
    engine::Ref<NavigationWorld> navigation_;
    int agent_ = -1;
    float agentSpeed_ = 0.0f;  // the speed the agent was given, to follow edits of `speed`
    bool hasTarget_ = false;
    engine::Vector3 requestedTarget_{0.0f};
    engine::Ref<engine::SceneObject> player_;
    engine::Ref<PlayerHealth> playerHealth_;
    engine::Ref<engine::BoxCollider> playerBody_;
    BodyView ownBodyView_;  // for ReachTo while it walks on its own
    // The flat heading it last turned to face, and the rotation that gave.
    engine::Vector3 facedAlong_{0.0f};
    engine::Quaternion faced_{0.0f, 0.0f, 0.0f, 0.0f};
    double nextPlayerSearch_ = 0.0;
    double nextAttack_ = 0.0;
    int attackCount_ = 0;
    double setOffAt_ = 0.0;  // game time before which a creature that struck stays standing
    std::vector<DeathListener> deathListeners_;
};

}  // namespace creature_ai
