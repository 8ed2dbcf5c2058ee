#pragma once
// A picture on screen: a sprite by name, tinted by a colour, possibly only partly drawn (health
// bars and cooldown rings fill from 0 to 1); without a sprite, a rectangle of its colour that may
// have rounded corners and an outline.
//
//   {"type": "Image", "fields": {"sprite": "ui/hp_bar", "fillAmount": 0.75}}
//   {"type": "Image", "fields": {"sprite": "ui/panel", "imageType": 1}}          (sliced)
//   {"type": "Image", "fields": {"color": [0.2, 0.3, 0.8, 1], "cornerRadius": 16,
//                                "outlineWidth": 3, "outlineColor": [1, 1, 1, 1]}}
//
//   healthBar->SetFillAmount(hp / maxHp);
//
// Sprites. `sprite` names a PNG under the assets' sprites/ folder: "ui/pause" is
// assets/sprites/ui/pause.png. Two names are shapes drawn without a file: "circle" and "ring". A
// simple image stretches its sprite over its rect; a sliced one keeps the sprite's border (from
// the sidecar beside the PNG, see engine/ui_render/sprite_sidecar.h) at its size, one sprite
// pixel to a unit of the image's rect, and stretches the edges and the middle. A name without a
// file draws the plain colour (and is reported once).
//
// Rounded corners and the outline (in the rect's units) are for images without a sprite; the
// outline lies inside the rect's edge.
//
// The fill amount stays within 0..1: SetFillAmount clamps, and so does waking, for values that
// came from scene data.

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Image : public Component {
public:
    static constexpr std::int32_t kSimple = 0;
    static constexpr std::int32_t kSliced = 1;

    Color color{1.0f, 1.0f, 1.0f, 1.0f};  // tint, RGBA
    float fillAmount = 1.0f;
    std::string sprite;
    std::int32_t imageType = kSimple;
    float cornerRadius = 0.0f;
    float outlineWidth = 0.0f;  // 0: no outline
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    // Whether taps on the image count as taps on it (and stop at it).
    bool raycastTarget = true;

    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float amount);

    void Awake() override;
};

}  // namespace engine
