/*
 * Gives the picked index its storage, zero at process start, and registers it as a static of the
 * type.
 */
#include "game/characters/example_shop_controller_state.h"

#include "engine/core/registry.h"

namespace game {

std::int32_t ExampleShopController::currentSelectedCharacterIndex = 0;

HS_REGISTER_TYPE(ExampleShopController) {
    type.Static("currentSelectedCharacterIndex",
                &ExampleShopController::currentSelectedCharacterIndex);
}

}  // namespace game
