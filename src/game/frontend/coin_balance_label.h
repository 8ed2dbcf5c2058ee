#pragma once
// The player's coins on a menu: the label on its own object shows the stored "coins" (0 when
// the store has none), so the main menu and the map's level screen tell what the shop can be
// paid with. Put it on a label next to a coin icon.
//
//   {"type": "CoinBalanceLabel"}
//
// It reads the store each frame and writes the label only when the number changes (coins can
// arrive while a menu is up: a rewarded video opened from it pays on the way back). It writes
// nothing to the store.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/level/label_text.h"

namespace engine {
class Text;
}

namespace game {

class CoinBalanceLabel : public engine::Component {
public:
    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::Text> label_;
    LabelBuffer buffer_{};
};

}  // namespace game
