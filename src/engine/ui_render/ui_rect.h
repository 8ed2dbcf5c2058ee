#pragma once
// An axis-aligned rectangle on the screen, in pixels from the bottom-left corner: what the layout
// gives every screen element, what hit tests look in and what drawing clips to.
//
//   UiRect r = UiRect::FromMinSize({10, 20}, {100, 40});
//   if (r.Contains(pointer)) ...

#include "engine/core/math.h"

namespace engine {

struct UiRect {
    Vector2 min{0.0f};
    Vector2 max{0.0f};

    static UiRect FromMinSize(Vector2 min, Vector2 size) { return {min, min + size}; }
    // Any two opposite corners, in either order (a rect flipped by a negative scale).
    static UiRect FromCorners(Vector2 a, Vector2 b) { return {glm::min(a, b), glm::max(a, b)}; }

    Vector2 Size() const { return max - min; }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    Vector2 Center() const { return (min + max) * 0.5f; }
    bool Empty() const { return !(max.x > min.x && max.y > min.y); }

    // Half-open: a point on the left or bottom edge is inside, one on the right or top edge is
    // not, so two rects that share an edge never both claim a point on it.
    bool Contains(Vector2 p) const {
        return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y;
    }

    // The overlap of the two; Empty() when they do not overlap.
    UiRect Intersect(const UiRect& other) const {
        UiRect r{glm::max(min, other.min), glm::min(max, other.max)};
        r.max = glm::max(r.max, r.min);
        return r;
    }

    friend bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace engine
