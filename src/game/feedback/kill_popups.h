#pragma once
// What the player sees of a kill: a burst of bits flies from where the creature died, a "+20"
// rises from there and fades, and the coin counter swells for a moment as the coins land. The
// labels in `popups` take turns (the oldest is reused when all are up), each placed on the canvas
// where the main camera sees the kill; they run on unscaled time. The level's kill hook calls Show.
//
//   {"type": "KillPopups", "fields": {"popups": [{"ref": "popup-0", "component": "Text"}, ...],
//                                      "coinLabel": {"ref": "coins", "component":
//                                      "RectTransform"}}}

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/enabled_list.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/particle_emitter.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/level/label_text.h"

namespace engine {
class Canvas;
}

namespace game {

class KillPopups : public engine::Component {
public:
    std::vector<engine::Ref<engine::Text>> popups;
    engine::Ref<engine::RectTransform> coinLabel;
    engine::Ref<engine::ParticleEmitter> burst;  // bits flung from the kill, if the map has it
    std::int32_t burstCount = 16;
    float seconds = 0.9f;     // how long a "+20" is up
    float rise = 140.0f;      // canvas units it climbs meanwhile
    float coinSwell = 1.35f;  // the coin counter's scale at the moment of a kill

    void Start() override;
    void Update() override;
    void OnEnable() override { listed_.Join(*this); }
    void OnDisable() override { listed_.Leave(); }

    // "+coins" where the world point `where` is seen.
    void Show(const engine::Vector3& where, int coins);
    // The labels up now.
    std::size_t Showing() const;

private:
    struct Rising {
        engine::Vector2 from{0.0f};
        float age = -1.0f;  // below 0: not up
    };
    std::vector<Rising> rising_;
    std::size_t next_ = 0;
    const engine::Canvas* canvas_ = nullptr;
    float swellLeft_ = 0.0f;
    LabelBuffer buffer_{};
    engine::EnabledList<KillPopups>::Entry listed_;  // what the kill hook finds
};

}  // namespace game
