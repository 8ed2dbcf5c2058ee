#pragma once
// The level a level selector's button leads to: "LEVEL " and the player's stored level number
// ("currlevel1"), 1 for a player who has not played yet, as the level itself counts it. Written
// into the label on its own object before the first frame.
//
//   {"type": "Text"}, {"type": "ReachedLevelLabel", "fields": {"prefix": "LEVEL "}}

#include <string>

#include "engine/core/component.h"

namespace game {

class ReachedLevelLabel : public engine::Component {
public:
    std::string prefix = "LEVEL ";

    // The level the player plays next.
    static int ReachedLevel(const engine::World& world);

    void Start() override;
};

}  // namespace game
