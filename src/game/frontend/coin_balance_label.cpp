/*
 * Shows the stored coin count in the Text beside it: Awake looks the label up once and warns when
 * there is none, then Update formats the current count each frame through a buffer kept in the
 * component.
 */
#include "game/frontend/coin_balance_label.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/text.h"

namespace game {

void CoinBalanceLabel::Awake() {
    label_ = GetComponent<engine::Text>();
    if (!label_) {
        engine::Log::Warning(fmt::format(
            "CoinBalanceLabel on '{}' has no Text on its object; the coins are not shown",
            GetObject().Path()));
    }
}

void CoinBalanceLabel::Update() {
    const engine::PrefStore* prefs = WorldServices().Find<engine::PrefStore>();
    // A missing store reads as 0, the same as a missing key.
    SetLabelText(label_.Get(), FormatLabel(buffer_, "{}", prefs ? prefs->GetInt("coins", 0) : 0));
}

HS_REGISTER_TYPE(CoinBalanceLabel) {}

}  // namespace game
