#pragma once
// How the level is going, for its dialogs: the kills counted towards the target, the coins the
// level has paid so far, and a rating of one to three stars for the health the car keeps. The
// pause, game-over and cleared dialogs show it; the cleared dialog shows the stars.
//
//   {"type": "LevelResult", "fields": {
//       "killLabels": [{"ref": "pause-kills", "component": "Text"}, ...],
//       "coinLabels": [{"ref": "pause-coins", "component": "Text"}, ...],
//       "stars": [{"ref": "star-0", "component": "Image"}, ...]}}
//
// Put it on an object that stays active for the whole level (the interface's canvas): the
// dialogs come and go, but the coins are counted from the balance the level began with, so it
// has to be there from the level's first frame. Each frame it writes every label of
// `killLabels` as killsPrefix followed by "kills / target" (KillTally::death_counter and
// InGamelevleGreen::totalEnemies; kills past the target, made between the clear and its
// dialog, show as the target), every label of `coinLabels` as "+" and the coins earned (those
// kills' coins among them: they were paid), and
// gives each Image of `stars` the filledStar sprite for the stars won and emptyStar for the rest.
// Labels and sprites are written only when they change.
//
// A new level in the same scene (the next-level step, the skip key) sets the kill counter back
// to 0; that drop starts the coin count afresh. A restart reloads the scene, and with it this
// component. Coins paid before the first ragdoll kill of a level that is then skipped count
// towards the next one.
//
// Stars. StarsFor gives the rating for the share of its health the player keeps: 3 from two
// thirds up, 2 from one third, 1 for anything above nothing, 0 once the car is wrecked (the
// game-over dialog's). Before the player's car is found the rating is 3.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/level/label_text.h"

namespace creature_ai {
class PlayerHealth;
}
namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class LevelResult : public engine::Component {
public:
    static constexpr std::int32_t kMaxStars = 3;

    // ----- Editor fields -----------------------------------------------------------------------
    std::vector<engine::Ref<engine::Text>> killLabels;
    std::vector<engine::Ref<engine::Text>> coinLabels;
    std::vector<engine::Ref<engine::Image>> stars;
    std::string killsPrefix = "KILLS ";
    std::string filledStar = "ui/star";
    std::string emptyStar = "ui/star_empty";

    // The stars won with `healthShare` (current / maximum health) of the player's health left.
    static std::int32_t StarsFor(float healthShare);

    // Coins paid since the level began (never below 0: a purchase cannot happen mid-level, but
    // a store edited from outside can).
    std::int32_t CoinsEarned() const { return coinsEarned_; }
    std::int32_t Stars() const { return stars_; }

    void Start() override;
    void Update() override;

private:
    std::int32_t Balance() const;
    float HealthShare();

    std::int32_t startBalance_ = 0;
    std::int32_t lastKills_ = 0;
    std::int32_t coinsEarned_ = 0;
    std::int32_t stars_ = kMaxStars;
    engine::Ref<creature_ai::PlayerHealth> player_;
    LabelBuffer killsBuffer_{};
    LabelBuffer coinsBuffer_{};
};

}  // namespace game
