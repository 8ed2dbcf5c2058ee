#pragma once
// The character shop's process-wide choice: the index of the character the player picked, which
// the level controller reads once when a level starts to spawn that character. It survives scene
// loads and starts at 0 in every new process; nothing stores it.
//
// The shop's own fields and behaviour join this class when the shop is built.

#include <cstdint>

#include "engine/core/component.h"

namespace game {

class ExampleShopController : public engine::Component {
public:
    // Index into the level controller's `cars`, in the order of the shop's items.
    static std::int32_t currentSelectedCharacterIndex;
};

}  // namespace game
