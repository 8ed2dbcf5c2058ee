/*
 * Turns an Escape press into a click on the first listed button that can take it. Update asks
 * Pressable only when the key goes down, and Pressable tests the list in order with TakesTaps, so
 * at most one button is clicked per press.
 */
#include "game/frontend/back_key_buttons.h"

#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"

namespace game {
namespace {

bool TakesTaps(const engine::Button& button) {
    if (!button.interactable || !button.IsActiveAndEnabled()) return false;
    for (const engine::Transform* t = &button.GetTransform(); t; t = t->Parent()) {
        const engine::CanvasGroup* group = t->Object().GetComponent<engine::CanvasGroup>();
        // The walk starts at the button's own object, so a group there counts too. One refusing
        // group is enough, however far up; a disabled group is passed over.
        if (group && group->Enabled() && (!group->interactable || !group->blocksRaycasts))
            return false;
    }
    return true;
}

}  // namespace

engine::Button* BackKeyButtons::Pressable() const {
    for (const auto& ref : buttons) {
        engine::Button* button = ref.Get();
        if (button && TakesTaps(*button)) return button;
    }
    return nullptr;
}

void BackKeyButtons::Update() {
    if (!Service<engine::Input>().GetKeyDown(engine::Key::Escape)) return;
    if (engine::Button* button = Pressable()) button->Click();
}

HS_REGISTER_TYPE(BackKeyButtons) {
    type.Field("buttons", &BackKeyButtons::buttons);
}

}  // namespace game
