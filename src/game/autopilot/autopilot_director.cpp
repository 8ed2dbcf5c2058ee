#include "game/autopilot/autopilot_director.h"

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "packages/vehicle/autopilot.h"
#include "packages/vehicle/vehicle_controller.h"

namespace game {
namespace {

constexpr const char* kDirectorName = "Autopilot Director";
constexpr float kFacingAngle = 15.0f;
constexpr float kTurnThrottle = 0.15f;

// Enables or disables the bot on the player's car, adding it the first time.
void Drive(engine::World& world, bool on) {
    engine::SceneObject* player = world.FindWithTag("Player");
    if (!player || !player->GetComponent<vehicle::VehicleController>()) return;
    auto* bot = player->GetComponent<vehicle::Autopilot>();
    if (!bot) {
        if (!on) return;
        bot = &player->AddComponent<vehicle::Autopilot>();
        // The level's creatures are small and close: slowing right down while the nose swings
        // round keeps the car from orbiting a creature inside its turning circle.
        bot->facingAngle = kFacingAngle;
        bot->turnThrottle = kTurnThrottle;
        engine::Log::Info("autopilot: driving \"" + player->Name() + "\"");
    }
    if (bot->Enabled() != on) bot->SetEnabled(on);
}

}  // namespace

void AutopilotDirector::Switch(engine::World& world, bool on) {
    engine::SceneObject* object = world.FindByPath(kDirectorName, /*includeInactive=*/true);
    auto* director = object ? object->GetComponent<AutopilotDirector>() : nullptr;
    if (!director) {
        engine::SceneObject& made = world.CreateObject(kDirectorName, engine::kPersistentScene);
        director = &made.AddComponent<AutopilotDirector>();
    }
    director->on_ = on;
    Drive(world, on);
}

bool AutopilotDirector::IsOn(const engine::World& world) {
    const engine::SceneObject* object = world.FindByPath(kDirectorName, /*includeInactive=*/true);
    const auto* director = object ? object->GetComponent<AutopilotDirector>() : nullptr;
    return director && director->on_;
}

// A car spawned after the switch (a level start, a restart) is taken over in its first frame.
void AutopilotDirector::Update() {
    Drive(GetWorld(), on_);
}

HS_REGISTER_TYPE(AutopilotDirector) {}

}  // namespace game
