/*
 * Registers the test-mode switch, exposing isTestAdds as a named field.
 */
#include "game/ads/test_modes_all_networks.h"

#include "engine/core/registry.h"

namespace game {

HS_REGISTER_TYPE(TestModesAllNetworks) {
    type.Field("isTestAdds", &TestModesAllNetworks::isTestAdds);
}

}  // namespace game
