#include "game/level/level_result.h"

#include <algorithm>

#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/level/in_gamelevle_green.h"
#include "game/level/kill_tally.h"
#include "packages/creature_ai/player_health.h"

namespace game {

std::int32_t LevelResult::StarsFor(float healthShare) {
    // Not `share <= 0`: a NaN share from a broken health field rates as a wreck, not as 3 stars.
    if (!(healthShare > 0.0f)) return 0;
    if (healthShare >= 2.0f / 3.0f) return 3;
    if (healthShare >= 1.0f / 3.0f) return 2;
    return 1;
}

std::int32_t LevelResult::Balance() const {
    const engine::PrefStore* prefs = WorldServices().Find<engine::PrefStore>();
    return prefs ? prefs->GetInt("coins", 0) : 0;
}

float LevelResult::HealthShare() {
    if (!player_) player_ = creature_ai::PlayerHealth::OfPlayer(GetWorld());
    const creature_ai::PlayerHealth* health = player_.Get();
    if (!health) return 1.0f;
    if (!(health->maxHealth > 0.0f)) return health->currentHealth > 0.0f ? 1.0f : 0.0f;
    return health->currentHealth / health->maxHealth;
}

void LevelResult::Start() {
    startBalance_ = Balance();
    lastKills_ = KillTally::death_counter;
}

void LevelResult::Update() {
    const std::int32_t kills = KillTally::death_counter;
    const std::int32_t balance = Balance();
    if (kills < lastKills_) startBalance_ = balance;
    lastKills_ = kills;
    coinsEarned_ =
        static_cast<std::int32_t>(std::max<std::int64_t>(std::int64_t{balance} - startBalance_, 0));
    stars_ = StarsFor(HealthShare());

    // The level is cleared the moment the kills reach the target, and the dialog opens a little
    // later: creatures the car meets in between still die and pay, and those coins are counted,
    // but the kills shown stop at the target ("KILLS 12 / 12", never "14 / 12").
    const std::int32_t target = InGamelevleGreen::totalEnemies;
    const std::int32_t shownKills = std::min(kills, std::max(target, 0));
    const std::string_view killsText =
        FormatLabel(killsBuffer_, "{}{} / {}", killsPrefix, shownKills, target);
    for (const auto& label : killLabels)
        SetLabelText(label.Get(), killsText);
    const std::string_view coinsText = FormatLabel(coinsBuffer_, "+{}", coinsEarned_);
    for (const auto& label : coinLabels)
        SetLabelText(label.Get(), coinsText);
    for (std::size_t i = 0; i < stars.size(); ++i) {
        engine::Image* star = stars[i].Get();
        const std::string& sprite = static_cast<std::int32_t>(i) < stars_ ? filledStar : emptyStar;
        if (star && star->sprite != sprite) star->sprite = sprite;
    }
}

HS_REGISTER_TYPE(LevelResult) {
    type.Field("killLabels", &LevelResult::killLabels)
        .Field("coinLabels", &LevelResult::coinLabels)
        .Field("stars", &LevelResult::stars)
        .Field("killsPrefix", &LevelResult::killsPrefix)
        .Field("filledStar", &LevelResult::filledStar)
        .Field("emptyStar", &LevelResult::emptyStar);
}

}  // namespace game
