/*
 * Answers whether the world's app sees a network; a world without an App service counts as
 * offline.
 */
#include "game/ads/check_internet_connection.h"

#include "engine/app/app.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/core/world.h"

namespace game {

bool CheckInternetConnectionScript::isInternetConnected(const engine::World& world) {
    const engine::App* app = world.GetServices().Find<engine::App>();
    return app && app->InternetReachability() != engine::NetworkReachability::NotReachable;
}

// Registered without fields or methods, since callers use the static test directly.
HS_REGISTER_TYPE(CheckInternetConnectionScript) {}

}  // namespace game
