#pragma once
// The root of a user interface: the object whose children are laid out as screen elements. A
// Canvas on an object without a parent rect gives that object's RectTransform its size: the
// reference resolution the layout was designed for (the drawing scales it to the screen).
//
//   {"type": "Canvas", "fields": {"referenceResolution": [1920, 1080], "sortingOrder": 2}}
//
// Canvases with a higher sorting order are drawn over those with a lower one. An overlay canvas
// ("overlay": true) is drawn above every other canvas, whatever their orders, and while it holds
// anything (an active child) it takes every input: taps and clicks reach only its own elements,
// and the game's fingers, gestures, on-screen controls and keys read nothing. Full-screen ads
// and modal dialogs go there.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class World;

class Canvas : public Component {
public:
    Vector2 referenceResolution{1920.0f, 1080.0f};
    std::int32_t sortingOrder = 0;
    bool overlay = false;

    // Whether an overlay canvas of `world` holds something: an enabled overlay canvas on an
    // active object with an active child. Cheap (no layout): the enabled canvases are listed as
    // they come and go.
    static bool OverlayHolds(const World& world);

    ~Canvas() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Canvas*>* list_ = nullptr;  // the world's enabled canvases, while in it
};

}  // namespace engine
