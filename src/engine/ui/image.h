#pragma once
// A picture on screen: a sprite by name, tinted by a colour, possibly only partly drawn (health
// bars and cooldown rings fill from 0 to 1).
//
//   {"type": "Image", "fields": {"sprite": "hp_bar", "fillAmount": 0.75}}
//
//   healthBar->SetFillAmount(hp / maxHp);
//
// The fill amount stays within 0..1: SetFillAmount clamps, and so does waking, for values that
// came from scene data.

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Image : public Component {
public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};  // tint, RGBA
    float fillAmount = 1.0f;
    std::string sprite;
    // Whether taps on the image count as taps on it (and stop at it).
    bool raycastTarget = true;

    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float amount);

    void Awake() override;
};

}  // namespace engine
