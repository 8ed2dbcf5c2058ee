#pragma once
// The Back key (Escape on a desktop, a phone's Back button) as a press of the button on screen
// that means "back" there: the first of `buttons` that can be pressed now (its object active,
// the button interactable and no canvas group above it refusing taps, as in a panel on its way
// out) is clicked, as a finger would. List the buttons from the innermost screen outwards:
//
//   {"type": "BackKeyButtons", "fields": {"buttons": [
//       {"ref": "quit-no", "component": "Button"},        the quit dialog: close it
//       {"ref": "settings-close", "component": "Button"},  the settings: back to the main panels
//       {"ref": "map-close", "component": "Button"},       the map choice: back too
//       {"ref": "quit", "component": "Button"}]}}          the main panels: ask to quit
//
// With none of them on screen (a consent panel up, panels still coming in) Back does nothing.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
}

namespace game {

class BackKeyButtons : public engine::Component {
public:
    std::vector<engine::Ref<engine::Button>> buttons;

    // The button Back would press now, or null.
    engine::Button* Pressable() const;

    void Update() override;
};

}  // namespace game
