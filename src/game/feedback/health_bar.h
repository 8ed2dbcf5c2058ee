#pragma once
// The player's health on screen: a bar whose `fill` image is as full as the health is, green
// when healthy, turning through yellow to red as it runs low. The player's character is spawned
// by the level, so the bar finds its PlayerHealth by the tag "Player" (looking again while there
// is none).
//
//   {"type": "HealthBar", "fields": {"fill": {"ref": "health-fill", "component": "Image"}}}

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "packages/creature_ai/player_health.h"

namespace game {

class HealthBar : public engine::Component {
public:
    engine::Ref<engine::Image> fill;
    engine::Color healthyColour{0.3f, 0.85f, 0.3f, 1.0f};
    engine::Color lowColour{0.9f, 0.15f, 0.1f, 1.0f};
    float share = 1.0f;  // what the bar shows now, 0..1 (written every frame; for scripts)

    void Update() override;

    // The bar's colour at `part` (0..1) of the most health: low below a third, healthy above
    // two thirds, and a blend between them.
    engine::Color ColourAt(float part) const;

private:
    engine::Ref<creature_ai::PlayerHealth> health_;
};

}  // namespace game
