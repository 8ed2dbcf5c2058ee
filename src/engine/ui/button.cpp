/*
 * Runs onClick only while the button is interactable, active and enabled, and registers Click so
 * call lists can name it.
 */
#include "engine/ui/button.h"

#include "engine/core/registry.h"

namespace engine {

bool Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return false;
    onClick.Invoke();
    return true;
}

HS_REGISTER_TYPE(Button) {
    type.Field("interactable", &Button::interactable);
    type.Field("onClick", &Button::onClick);
    type.Method("Click", &Button::Click);
}

}  // namespace engine
