/*
 * Keeps a group's alpha within 0..1 when it is set or the component wakes, and registers its
 * fields and setters.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>
#include <cmath>

#include "engine/core/registry.h"

namespace engine {

float CanvasGroup::Clamped(float value) {
    // clamp lets a NaN through; an alpha of nowhere shows nothing.
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

void CanvasGroup::SetAlpha(float value) {
    alpha = Clamped(value);
}

void CanvasGroup::Awake() {
    // The field is registered as a plain member, so a value from data has not passed SetAlpha: 1.5
    // becomes 1 here.
    SetAlpha(alpha);
}

HS_REGISTER_TYPE(CanvasGroup) {
    type.Field("alpha", &CanvasGroup::alpha);
    type.Field("interactable", &CanvasGroup::interactable);
    type.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    type.Method("SetAlpha", &CanvasGroup::SetAlpha);
    type.Method("SetInteractable", &CanvasGroup::SetInteractable);
    type.Method("SetBlocksRaycasts", &CanvasGroup::SetBlocksRaycasts);
}

}  // namespace engine
