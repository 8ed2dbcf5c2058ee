/*
 * Rebuilds the label's text every frame from two process-wide counters, the kills and the level's
 * target, so nothing has to notify it of a change. With the prefix "Kills ", 3 kills and a target
 * of 10 it reads "Kills 3 / 10".
 */
#include "game/level/kill_count_label.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/ui/text.h"
#include "game/level/in_gamelevle_green.h"
#include "game/level/kill_tally.h"

namespace game {

void KillCountLabel::Awake() {
    label_ = GetComponent<engine::Text>();
    if (!label_) {
        engine::Log::Warning(fmt::format(
            "KillCountLabel on '{}' has no Text on its object; the kill count is not shown",
            GetObject().Path()));
    }
}

void KillCountLabel::Update() {
    SetLabelText(label_.Get(), FormatLabel(buffer_, "{}{} / {}", prefix, KillTally::death_counter,
                                           InGamelevleGreen::totalEnemies));
}

HS_REGISTER_TYPE(KillCountLabel) {
    type.Field("prefix", &KillCountLabel::prefix);
}

}  // namespace game
