#include "packages/creature_ai/creature_ai.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/shape_desc.h"
#include "packages/creature_ai/creature_roster.h"
#include "packages/creature_ai/navigation_world.h"
#include "packages/creature_ai/player_health.h"
#include "packages/creature_ai/ragdoll.h"

namespace creature_ai {

namespace {

// The player is looked for at most this often (seconds of game time) while none is known.
constexpr double kPlayerSearchInterval = 0.5;
// A new path is asked for once the player is this far (metres) from the last goal.
constexpr float kRetargetDistance = 0.5f;
// A creature reaches full speed in a quarter of a second.
constexpr float kAccelerationPerSpeed = 4.0f;
// Below this speed (m/s) a creature keeps the way it faces instead of turning to its drift.
constexpr float kTurnSpeed = 0.1f;
// Seconds of game time a creature that struck stands before it sets off after a player who has
// moved out of its reach: it does not stick to a car that backs away from it.
constexpr double kSetOffDelay = 0.4;
// How far a creature keeps its skin off the player's body: a car parked among a horde has room
// to gather the speed at which it shoves them aside (CreaturePush) instead of standing pinned.
constexpr float kBodyGap = 0.3f;
// Lying on its side, the body's middle rests this high above where its feet stood.
constexpr float kLyingLift = 0.25f;

// The package's run-long settings: one per world, among its services.
struct CreatureSettings {
    CreatureAI::DeadStateHook deadStateHook;
};

engine::Vector3 Flat(engine::Vector3 v) {
    v.y = 0.0f;
    return v;
}

}  // namespace

void CreatureAI::SetDeadStateHook(engine::World& world, DeadStateHook hook) {
    world.GetServices().FindOrEmplace<CreatureSettings>().deadStateHook = std::move(hook);
}

void CreatureAI::AddDeathListener(DeathListener listener) {
    if (listener) deathListeners_.push_back(std::move(listener));
}

// ----- Lifecycle ---------------------------------------------------------------------------------

void CreatureAI::Awake() {
    currentHealth_ = maxHealth;
}

void CreatureAI::OnEnable() {
    CreatureRoster::Of(GetWorld()).Add(*this);
    // The first time, Start joins: the scene's scenery is complete only by then.
    if (hasStarted_) JoinNavigation();
}

void CreatureAI::Start() {
    hasStarted_ = true;
    JoinNavigation();
}

void CreatureAI::OnDisable() {
    CreatureRoster::Of(GetWorld()).Remove(*this);
    LeaveNavigation();
}

void CreatureAI::OnDestroy() {
    CreatureRoster::Of(GetWorld()).Remove(*this);
    LeaveNavigation();
}

void CreatureAI::JoinNavigation() {
    if (agent_ >= 0 || dying_) return;
    NavigationWorld* navigation = navigation_.Get();
    if (!navigation) {
        navigation = &NavigationWorld::ForScene(GetObject().GetWorld(), GetObject().SceneId());
        navigation_ = navigation;
    }
    // Kept off the player's body by its own width.
    float clearance = 0.0f;
    if (const auto* capsule = GetObject().GetComponent<engine::CapsuleCollider>()) {
        const engine::Vector3 scale = engine::detail::WorldScale(GetTransform());
        clearance = capsule->radius * std::max(std::abs(scale.x), std::abs(scale.z)) + kBodyGap;
    }
    agent_ = navigation->AddAgent(GetObject(), {.maxSpeed = speed,
                                                .maxAcceleration = speed * kAccelerationPerSpeed,
                                                .clearance = clearance});
    agentSpeed_ = speed;
    hasTarget_ = false;
}

void CreatureAI::LeaveNavigation() {
    if (agent_ >= 0) {
        if (NavigationWorld* navigation = navigation_.Get()) navigation->RemoveAgent(agent_);
    }
    agent_ = -1;
    hasTarget_ = false;
}

// ----- Chase and attack --------------------------------------------------------------------------

void CreatureAI::Update() {
    if (dying_) return;
    const float dt = GetObject().GetWorld().GetTime().DeltaTime();
    if (dt <= 0.0f) return;  // paused: no step, no blow
    if (!FindPlayer()) {
        StandStill();
        return;
    }
    const engine::Vector3 playerPosition = player_->transform.Position();
    const engine::Vector3 toPlayer = Flat(playerPosition - GetTransform().Position());
    const double now = GetObject().GetWorld().GetTime().GameTime();
    ShowBodyToHorde();
    if (ReachTo(playerPosition) <= attackRange) {
        StandStill();
        Face(toPlayer);
        Attack();
        setOffAt_ = now + kSetOffDelay;
        return;
    }
    // Just out of reach again (the car pulled away): a moment passes before it gives chase.
    if (now + engine::kTimeEpsilon < setOffAt_) return;
    Chase(playerPosition, dt);
}

bool CreatureAI::FindPlayer() {
    if (const engine::SceneObject* known = player_.Get()) {
        if (known->ActiveInHierarchy() && known->CompareTag("Player")) return true;
    }
    player_.Reset();
    playerHealth_.Reset();
    const double now = GetObject().GetWorld().GetTime().GameTime();
    if (now < nextPlayerSearch_) return false;
    nextPlayerSearch_ = now + kPlayerSearchInterval;
    engine::SceneObject* found = GetObject().GetWorld().FindWithTag("Player");
    if (!found) return false;
    player_ = found;
    playerHealth_ = found->GetComponentInChildren<PlayerHealth>();
    playerBody_.Reset();
    for (const auto& component : found->Components()) {
        auto* box = dynamic_cast<engine::BoxCollider*>(component.get());
        if (box && !box->IsTrigger()) {
            playerBody_ = box;
            break;
        }
    }
    return true;
}

float CreatureAI::ReachTo(const engine::Vector3& playerPosition) {
    const engine::Vector3 at = GetTransform().Position();
    const engine::BoxCollider* body = playerBody_.Get();
    if (!body || !body->IsActiveAndEnabled()) return glm::length(Flat(playerPosition - at));
    // The horde's creatures share one view of the body; one on its own keeps its own.
    NavigationWorld* navigation = navigation_.Get();
    return (navigation ? navigation->PlayerBodyView() : ownBodyView_).FlatDistance(*body, at);
}

void CreatureAI::ShowBodyToHorde() {
    if (agent_ < 0) return;
    if (NavigationWorld* navigation = navigation_.Get())
        navigation->ShowPlayerBody(playerBody_.Get());
}

void CreatureAI::Chase(const engine::Vector3& playerPosition, float dt) {
    NavigationWorld* navigation = agent_ >= 0 ? navigation_.Get() : nullptr;
    if (navigation) {
        Horde& horde = navigation->GetHorde();
        if (agentSpeed_ != speed) {
            horde.SetMaxSpeed(agent_, speed);
            agentSpeed_ = speed;
        }
        if (!hasTarget_ || glm::distance(requestedTarget_, playerPosition) > kRetargetDistance) {
            // The whole horde chases the one goal; a goal off the mesh is not retried until
            // the player has moved on.
            horde.SetGoal(playerPosition);
            horde.Chase(agent_);
            requestedTarget_ = playerPosition;
            hasTarget_ = true;
        }
        const engine::Vector3 velocity = Flat(horde.Velocity(agent_));
        if (glm::length(velocity) > kTurnSpeed) Face(velocity);
        return;
    }
    // No horde to walk in: straight at the player, on the creature's own height, up to the
    // edge of its attack range.
    engine::Transform& transform = GetTransform();
    const engine::Vector3 toPlayer = Flat(playerPosition - transform.Position());
    const float distance = glm::length(toPlayer);
    if (distance <= 0.0f) return;
    const float step = std::min(speed * dt, distance - attackRange + 0.01f);
    if (step > 0.0f) transform.SetPosition(transform.Position() + toPlayer / distance * step);
    Face(toPlayer);
}

void CreatureAI::Attack() {
    const double now = GetObject().GetWorld().GetTime().GameTime();
    if (now + engine::kTimeEpsilon < nextAttack_) return;
    nextAttack_ = now + attackInterval;
    ++attackCount_;
    if (!playerHealth_ && player_) {
        playerHealth_ = player_->GetComponentInChildren<PlayerHealth>();
    }
    if (PlayerHealth* health = playerHealth_.Get()) health->TakeDamage(attackDamage);
}

void CreatureAI::Shove(const engine::Vector3& offset) {
    const engine::Vector3 flat = Flat(offset);
    if (dying_ || !std::isfinite(flat.x) || !std::isfinite(flat.z) || flat == engine::Vector3(0.0f))
        return;
    engine::Transform& transform = GetTransform();
    NavigationWorld* navigation = agent_ >= 0 ? navigation_.Get() : nullptr;
    if (!navigation) {
        transform.SetPosition(transform.Position() + flat);
        return;
    }
    Horde& horde = navigation->GetHorde();
    if (horde.Shove(agent_, flat)) transform.SetPosition(horde.Position(agent_));
}

void CreatureAI::StandStill() {
    if (!hasTarget_) return;
    if (NavigationWorld* navigation = navigation_.Get()) navigation->GetHorde().Stop(agent_);
    hasTarget_ = false;
}

void CreatureAI::Face(const engine::Vector3& direction) {
    const engine::Vector3 flat = Flat(direction);
    if (glm::length(flat) < 1e-4f) return;
    const engine::Vector3 along = glm::normalize(flat);
    engine::Transform& transform = GetTransform();
    // A creature that strikes, or walks on the same heading, faces as it did: its rotation is
    // worked out again only when the heading or the rotation (a fall, a script) has changed.
    if (!transform.Parent() && along == facedAlong_ && transform.LocalRotation() == faced_) return;
    transform.SetRotation(engine::LookRotation(along));
    facedAlong_ = along;
    faced_ = transform.LocalRotation();
}

// ----- Damage and death --------------------------------------------------------------------------

void CreatureAI::Damage(int amount, std::optional<TargetType> /*targetType*/,
                        engine::Transform* attacker, int ragdollForce) {
    if (dying_) return;
    if (amount > 0) {
        // In 64 bits, so that a huge blow on a creature already below 0 cannot wrap around.
        const long long left = static_cast<long long>(currentHealth_) - amount;
        currentHealth_ = static_cast<int>(std::max<long long>(left, INT32_MIN));
    }
    if (currentHealth_ <= 0) RunDeadState(attacker, ragdollForce);
}

void CreatureAI::RunDeadState(engine::Transform* attacker, int ragdollForce) {
    dying_ = true;
    // Where the blow came from, read before the hook runs: the hook may move or destroy things.
    std::optional<engine::Vector3> blowFrom;
    if (attacker) blowFrom = attacker->Position();
    const engine::Ref<CreatureAI> self(this);

    // 1. The game's hook, before anything of ours. A copy, in case it installs another hook.
    const CreatureSettings* settings = WorldServices().Find<CreatureSettings>();
    if (const DeadStateHook hook = settings ? settings->deadStateHook : DeadStateHook{}) {
        hook(*this, GetObject());
        if (!self) return;
    }

    // 2. Our own steps.
    dead_ = true;
    for (std::size_t i = 0; i < deathListeners_.size(); ++i) {
        const DeathListener listener = deathListeners_[i];  // a listener may add listeners
        listener(*this);
        if (!self) return;
    }
    engine::Log::Info(fmt::format("creature \"{}\" died ({} death)", GetObject().Name(),
                                  deathType == DeathType::Ragdoll ? "ragdoll" : "animation"));
    LeaveNavigation();
    // A dead creature no longer acts, and whatever hunts creatures (the autopilot looks for
    // enabled ones) leaves it alone.
    SetEnabled(false);

    // 3. The death itself.
    if (deathType == DeathType::Ragdoll) {
        auto& ragdoll = GetObject().AddComponent<Ragdoll>();
        if (ragdoll.Build()) {
            ragdoll.Fling(Ragdoll::FlingDirection(GetTransform(), blowFrom), ragdollForce);
            return;
        }
        GetObject().GetWorld().Destroy(ragdoll);
        engine::Log::Warning(
            fmt::format("creature \"{}\": no physics world for a ragdoll; it falls over instead",
                        GetObject().Name()));
    }
    StartRoutine(FallOver());
}

engine::Routine CreatureAI::FallOver() {
    engine::Transform& transform = GetTransform();
    const engine::Quaternion upright = transform.Rotation();
    // Onto its side: a quarter turn about its own forward axis.
    const engine::Quaternion lying = upright * engine::AngleAxis(90.0f, engine::kForward);
    const engine::Vector3 standing = transform.Position();
    float elapsed = 0.0f;
    while (elapsed < kFallSeconds) {
        co_await engine::NextFrame();
        elapsed += GetObject().GetWorld().GetTime().DeltaTime();
        const float t = std::min(1.0f, elapsed / kFallSeconds);
        const float fallen = t * t;  // a fall gathers speed
        transform.SetRotation(glm::slerp(upright, lying, fallen));
        transform.SetPosition(standing + engine::kUp * (kLyingLift * fallen));
    }
}

HS_REGISTER_TYPE(CreatureAI) {
    type.Field("maxHealth", &CreatureAI::maxHealth)
        .Field("speed", &CreatureAI::speed)
        .Field("attackRange", &CreatureAI::attackRange)
        .Field("attackDamage", &CreatureAI::attackDamage)
        .Field("attackInterval", &CreatureAI::attackInterval)
        .Field("deathType", &CreatureAI::deathType);
}

}  // namespace creature_ai
