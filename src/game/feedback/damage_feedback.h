#pragma once
// What the player sees of a bite: the screen's edges flash red (the `flash` group, a frame of red
// around the screen, goes to full opacity and fades out over `flashSeconds`) and the camera
// shakes a little (the scene's CameraShake, by `shakeMetres`). It watches the player's health,
// found by the tag "Player", and answers every drop of it. Unscaled time: a bite that ends the
// game still fades out behind the game-over dialog.
//
//   {"type": "DamageFeedback", "fields": {"flash": {"ref": "flash", "component": "CanvasGroup"}}}

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas_group.h"
#include "packages/creature_ai/player_health.h"

namespace game {

class DamageFeedback : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> flash;
    float flashSeconds = 0.35f;
    float shakeMetres = 0.25f;

    void Start() override;
    void Update() override;

private:
    engine::Ref<creature_ai::PlayerHealth> health_;
    float lastHealth_ = 0.0f;
    float flashLeft_ = 0.0f;
};

}  // namespace game
