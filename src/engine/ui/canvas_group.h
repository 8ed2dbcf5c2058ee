#pragma once
// Settings for a whole part of the interface at once: how opaque it is, whether its buttons
// answer, whether taps stop at it. A dialog fades in by animating its group's alpha; a panel on
// its way out is made not interactable so that nothing in it is pressed twice; a decoration laid
// over the screen lets taps through to what lies behind it.
//
//   {"type": "CanvasGroup", "fields": {"alpha": 0.5, "interactable": false,
//                                      "blocksRaycasts": true}}
//
//   group->SetAlpha(0.0f);  // the panel and everything below it is invisible
//
// A group applies to its own object and everything below it, and groups nest:
//   alpha           multiplies the colour of everything drawn there; nested groups multiply
//                   (0.5 inside 0.5 draws at 0.25). Kept within 0..1.
//   interactable    false: the buttons, toggles and scroll views there ignore taps, clicks and
//                   drags from the pointer and are drawn as not interactable; one false group
//                   above is enough. Button::Click and Toggle::Press called from code (or the
//                   automation's click) keep to the button's own interactable field.
//   blocksRaycasts  false: its graphics are not hit, so a tap passes through to whatever lies
//                   behind them; one false group above is enough.
// A disabled CanvasGroup component has no effect. The interface's layout (UiLayout) works out
// what applies to each element; drawing and hit tests read it from there.

#include "engine/core/component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Clamps to 0..1 (NaN reads as 0).
    void SetAlpha(float value);
    void SetInteractable(bool value) { interactable = value; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }

    // The alpha as the interface applies it: alpha kept within 0..1, whatever was written into
    // the field.
    static float Clamped(float alpha);

    void Awake() override;
};

}  // namespace engine
