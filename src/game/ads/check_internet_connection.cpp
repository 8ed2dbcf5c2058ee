#include "game/ads/check_internet_connection.h"

#include "engine/app/engine.h"
#include "engine/core/registry.h"

namespace game {

bool CheckInternetConnectionScript::isInternetConnected() {
    return engine::GetApp().InternetReachability() != engine::NetworkReachability::NotReachable;
}

HS_REGISTER_TYPE(CheckInternetConnectionScript) {}

}  // namespace game
