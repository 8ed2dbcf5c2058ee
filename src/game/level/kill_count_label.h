#pragma once
// The in-play kill count: the label on its own object shows the kills counted towards the
// level's target and the target, "ZOMBIES 3 / 12", updated every frame it changes.
//
//   {"type": "KillCountLabel", "fields": {"prefix": "ZOMBIES "}}
//
// It reads KillTally::death_counter and InGamelevleGreen::totalEnemies and writes nothing else.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/level/label_text.h"

namespace engine {
class Text;
}

namespace game {

class KillCountLabel : public engine::Component {
public:
    std::string prefix = "ZOMBIES ";

    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::Text> label_;
    LabelBuffer buffer_{};
};

}  // namespace game
