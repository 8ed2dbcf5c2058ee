/*
 * Turns a fall in the player's health into a camera shake and a fading overlay. Update compares
 * the health with the last frame's reading, restarts the fade timer on a drop, then derives the
 * overlay's opacity from the time left.
 */
#include "game/feedback/damage_feedback.h"

#include <algorithm>

#include "engine/core/enabled_list.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/feedback/camera_shake.h"

namespace game {

void DamageFeedback::Start() {
    if (engine::CanvasGroup* group = flash.Get()) group->SetAlpha(0.0f);
}

void DamageFeedback::Update() {
    engine::World& world = GetWorld();
    if (!health_) {
        health_ = creature_ai::PlayerHealth::OfPlayer(world);
        if (!health_) return;
        // The first reading is the baseline, so a player found already hurt sets off no flash.
        lastHealth_ = health_->currentHealth;
    }
    const float now = health_->currentHealth;
    if (now < lastHealth_) {
        flashLeft_ = flashSeconds;
        // Shaking happens before the check for a flash group, so it works without one.
        for (CameraShake* shake : engine::EnabledList<CameraShake>::Of(world))
            shake->Shake(shakeMetres);
    }
    // Stored after a rise too, so healing from 40 to 60 makes a later 55 count as a drop.
    lastHealth_ = now;

    engine::CanvasGroup* group = flash.Get();
    if (!group) return;
    if (flashLeft_ > 0.0f) flashLeft_ -= world.GetTime().UnscaledDeltaTime();
    const float alpha = flashSeconds > 0.0f ? std::max(0.0f, flashLeft_) / flashSeconds : 0.0f;
    if (group->alpha != alpha) group->SetAlpha(alpha);
}

HS_REGISTER_TYPE(DamageFeedback) {
    type.Field("flash", &DamageFeedback::flash)
        .Field("flashSeconds", &DamageFeedback::flashSeconds)
        .Field("shakeMetres", &DamageFeedback::shakeMetres);
}

}  // namespace game
