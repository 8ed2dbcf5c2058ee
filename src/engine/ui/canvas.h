#pragma once
// The root of a user interface: the object whose children are laid out as screen elements. A
// Canvas on an object without a parent rect gives that object's RectTransform its size: the
// reference resolution the layout was designed for (the drawing scales it to the screen).
//
//   {"type": "Canvas", "fields": {"referenceResolution": [1920, 1080], "sortingOrder": 2}}
//
// Canvases with a higher sorting order are drawn over those with a lower one.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Canvas : public Component {
public:
    Vector2 referenceResolution{1920.0f, 1080.0f};
    std::int32_t sortingOrder = 0;
};

}  // namespace engine
