#pragma once
// Whether the internet can be reached right now. Callers use the class-level test without an
// instance, naming the world whose app they ask; the platform is asked afresh on every call, as
// the player's connection comes and goes.
//
//   if (!game::CheckInternetConnectionScript::isInternetConnected(GetWorld())) return;

#include "engine/core/component.h"

namespace engine {
class World;
}

namespace game {

class CheckInternetConnectionScript : public engine::Component {
public:
    // False when the network is not reachable; true on a carrier data network and on a local
    // network alike.
    static bool isInternetConnected(const engine::World& world);
};

}  // namespace game
