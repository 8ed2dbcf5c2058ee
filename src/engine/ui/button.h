#pragma once
// A tappable button. A tap (or the automation, or code) clicks it; a click makes its onClick
// calls in order.
//
//   {"type": "Button", "fields": {"onClick": [
//       {"target": "game", "type": "GameFlow", "method": "StartRun"}]}}
//
// A button that is not interactable, or whose object is inactive, or that is disabled, ignores
// clicks.

#include "engine/core/component.h"
#include "engine/ui/call_list.h"

namespace engine {

class Button : public Component {
public:
    bool interactable = true;
    CallList onClick;

    // Makes the onClick calls when the button can be used; returns whether it did.
    bool Click();
};

}  // namespace engine
