#pragma once
// What the player sees of a kill: a burst of bits flies from where the creature died, a "+20"
// rises beside the body and fades, and the coin counter swells for a moment as the coins land.
// The labels in `popups` take turns (the oldest is reused when all are up), each placed on the
// canvas where the main camera sees the kill; they run on unscaled time. The level's kill hook
// calls Show with the dead creature's object.
//
// The "+20" never hides the body the player has just flung: it stands beside it, `bodyReach`
// metres (the arms flung out) and `gap` canvas units out from the body's middle as the camera
// sees it, and follows the body sideways as it flies while it rises. It takes the side towards
// the middle of the screen, the other side where the screen's edge leaves it no room, and
// stands over the body when neither side has room (a body right in front of the camera).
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
class Camera;
class Canvas;
class SceneObject;
}  // namespace engine

namespace game {

class CanvasProjection;

class KillPopups : public engine::Component {
public:
    std::vector<engine::Ref<engine::Text>> popups;
    engine::Ref<engine::RectTransform> coinLabel;
    engine::Ref<engine::ParticleEmitter> burst;  // bits flung from the kill, if the map has it
    std::int32_t burstCount = 16;
    float seconds = 0.9f;     // how long a "+20" is up
    float rise = 140.0f;      // canvas units it climbs meanwhile
    float coinSwell = 1.35f;  // the coin counter's scale at the moment of a kill
    float bodyReach = 1.1f;   // metres from a body's middle to its flung hands and feet
    float gap = 16.0f;        // canvas units between the body's reach and the "+20"

    void Start() override;
    void Update() override;
    void OnEnable() override { listed_.Join(*this); }
    void OnDisable() override { listed_.Leave(); }

    // "+coins" beside `body`, the dead creature's object (its ragdoll's middle once it has
    // one), followed while the label is up.
    void Show(engine::SceneObject& body, int coins);
    // "+coins" beside a body standing at the world point `where` (its feet), which stays there.
    void Show(const engine::Vector3& where, int coins);
    // The labels up now.
    std::size_t Showing() const;

    // Where a label of half size `half` stands on a canvas of `size` beside a body seen at
    // `body` and reaching `reach` canvas units round it, at height `height` (where its rise
    // has taken it): on `side` (+1 right, -1 left), which turns when that side of the body has
    // no room up to `margin` from the edge; over the body when neither side has. All in canvas
    // units from the bottom-left corner.
    static engine::Vector2 Beside(engine::Vector2 body, float reach, engine::Vector2 half,
                                  float height, engine::Vector2 size, float margin, float& side);

private:
    struct Rising {
        engine::Ref<engine::SceneObject> body;  // empty: the body stays at `where`
        engine::Vector3 where{0.0f};            // the body's middle, when last seen
        float size = 1.0f;                      // the body's scale: a brute reaches further
        float height = 0.0f;  // canvas units up the screen where the label started
        float side = 1.0f;    // +1: right of the body, -1: left
        float age = -1.0f;    // below 0: not up
    };
    void Raise(const engine::Vector3& where, engine::SceneObject* body, int coins);
    // Puts label `slot` beside its body at its age, as `camera` sees it through `projection`.
    void Place(std::size_t slot, const engine::Camera& camera, const CanvasProjection& projection);
    std::vector<Rising> rising_;
    std::size_t next_ = 0;
    const engine::Canvas* canvas_ = nullptr;
    float swellLeft_ = 0.0f;
    LabelBuffer buffer_{};
    engine::EnabledList<KillPopups>::Entry listed_;  // what the kill hook finds
};

}  // namespace game
