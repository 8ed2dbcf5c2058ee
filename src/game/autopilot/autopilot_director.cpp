#include "game/autopilot/autopilot_director.h"

#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "packages/vehicle/autopilot.h"
#include "packages/vehicle/vehicle_controller.h"

namespace game {
namespace {

constexpr const char* kDirectorName = "Autopilot Director";
constexpr float kFacingAngle = 15.0f;
constexpr float kTurnThrottle = 0.15f;

// Enables or disables the bot on the player's car, adding it the first time.
void Drive(bool on) {
    engine::SceneObject* player = engine::FindWithTag("Player");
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

bool AutopilotDirector::on_ = false;

void AutopilotDirector::Switch(bool on) {
    on_ = on;
    engine::World& world = engine::GetWorld();
    if (!world.FindByPath(kDirectorName, /*includeInactive=*/true)) {
        engine::SceneObject& director = world.CreateObject(kDirectorName, engine::kPersistentScene);
        director.AddComponent<AutopilotDirector>();
    }
    Drive(on);
}

bool AutopilotDirector::IsOn() {
    return on_;
}

// A car spawned after the switch (a level start, a restart) is taken over in its first frame.
void AutopilotDirector::Update() {
    Drive(on_);
}

HS_REGISTER_TYPE(AutopilotDirector) {}

}  // namespace game
