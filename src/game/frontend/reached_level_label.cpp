/*
 * Writes the prefix and the stored level into the Text on the same object, once, in Start; a level
 * stored later does not change the label.
 */
#include "game/frontend/reached_level_label.h"

#include <algorithm>
#include <string>

#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/text.h"

namespace game {

int ReachedLevelLabel::ReachedLevel(const engine::World& world) {
    const engine::PrefStore* prefs = world.GetServices().Find<engine::PrefStore>();
    // The lower bound covers a missing store and a stored 0 or negative number alike: 0 gives 1,
    // while 7 stays 7.
    return std::max(1, prefs ? prefs->GetInt("currlevel1") : 0);
}

void ReachedLevelLabel::Start() {
    if (engine::Text* label = GetComponent<engine::Text>())
        label->SetText(prefix + std::to_string(ReachedLevel(GetWorld())));
}

HS_REGISTER_TYPE(ReachedLevelLabel) {
    type.Field("prefix", &ReachedLevelLabel::prefix);
}

}  // namespace game
