#pragma once
// Where every screen element of the running world sits on the screen this frame, and the order
// they are drawn in. Pure arithmetic over the UI components: no drawing, no GL, so the drawing,
// the pointer hit tests and the tests all read the same numbers.
//
//   UiLayout layout;
//   layout.Compute(world, 1920, 1080);          // once a frame; reuses its storage
//   for (const UiLayout::Element& e : layout.Elements()) Draw(e.object, e.screen);
//
// Canvases. Every active, enabled Canvas that has no canvas above it is laid over the whole
// screen. Its layout was designed at its referenceResolution; on the screen one canvas unit is
//
//   scale = min(screenWidth / referenceWidth, screenHeight / referenceHeight)
//
// pixels, so the whole reference area is always visible, and on a screen of another aspect the
// canvas grows along the spare axis: on a 2400 × 1080 phone a 1920 × 1080 canvas is 2400 units
// wide, and elements anchored to its right edge sit at the screen's right edge. (Matching the
// height alone would push elements designed for a wide screen off a narrower one.) The canvas
// object's own transform and anchors do not move it: a canvas is the screen. A Canvas below
// another canvas is an ordinary element of the outer one.
//
// Elements. Each active object below a canvas is one element. One with a RectTransform is placed
// in its parent element's rect as RectTransform describes: anchors as fractions of the parent's
// rect, the pivot as a fraction of its own, anchoredPosition from the anchors' reference point,
// size = sizeDelta + the anchored span of the parent's size, all in its parent's units. The
// transform's local scale scales the element and everything below it about its pivot (a panel's
// pop-in animation); rotation and the local z are not drawn. The fields are read as they stand,
// so a value written straight into anchoredPosition shows at once. An object without a
// RectTransform covers its parent's rect.
//
// Groups. A CanvasGroup on an element applies to it and everything below it: its alpha
// multiplies down through nested groups into each element's alpha, and a group that is not
// interactable or does not block raycasts clears that flag for everything below it. The drawing
// multiplies each element's colours by its alpha; the hit tests skip graphics that do not block
// raycasts and leave buttons, toggles and scroll views that are not interactable unanswered.
//
// Clipping. A ScrollRect clips what is below it to its own rect: list items scrolled out of the
// view are neither drawn nor hit.
//
// Order. Canvases by sortingOrder (lower first; equal orders keep creation order), overlay
// canvases after all the others (by their own sortingOrder), and within a canvas the hierarchy
// depth first, a parent before its children, children in order. Later elements are drawn over
// earlier ones. While an overlay canvas holds an element, the overlay takes every pointer
// (HitTester).
//
// Pointers to objects and components are valid until the world next destroys something (the end
// of the frame); compute the layout again each frame.

#include <cstddef>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui_render/ui_rect.h"

namespace engine {

class World;
class SceneObject;
class Canvas;
class RectTransform;
class Image;
class Text;
class Button;
class Toggle;
class ScrollRect;
class Scrollbar;
class CanvasGroup;

class UiLayout {
public:
    struct Element {
        SceneObject* object = nullptr;
        RectTransform* rect = nullptr;  // null: the element covers its parent's rect
        UiRect screen;                  // pixels from the bottom-left
        UiRect clip;                    // what of it may show: the screen, or a scroll view's rect
        Vector2 scale{1.0f};            // pixels per unit inside the element (sizes, font sizes)
        Vector2 parentScale{1.0f};  // pixels per unit of its parent: the unit of anchoredPosition
        int parent = -1;            // index of the parent element; -1 for a canvas
        int canvas = 0;             // index into Canvases()
        // The object's UI components that are enabled, or null.
        Image* image = nullptr;
        Text* text = nullptr;
        Button* button = nullptr;
        Toggle* toggle = nullptr;
        ScrollRect* scroll = nullptr;
        Scrollbar* scrollbar = nullptr;
        CanvasGroup* group = nullptr;
        // What the CanvasGroups at and above it make of it.
        float alpha = 1.0f;          // the product of their alphas
        bool interactable = true;    // none of them is not interactable
        bool blocksRaycasts = true;  // none of them lets taps through
    };

    struct CanvasEntry {
        Canvas* canvas = nullptr;
        float scale = 1.0f;     // pixels per canvas unit
        std::size_t first = 0;  // its elements: Elements()[first, first + count)
        std::size_t count = 0;  // the canvas object itself is the first of them
        bool overlay = false;
    };

    // Lays out every canvas of `world` on a screen of this size in pixels. A screen without
    // area lays out nothing.
    void Compute(const World& world, int screenWidth, int screenHeight);

    // In drawing order; the last element that contains a point is the topmost there.
    const std::vector<Element>& Elements() const { return elements_; }
    const std::vector<CanvasEntry>& Canvases() const { return canvases_; }
    // The element of this object, or null when it is not laid out (inactive, under no canvas).
    const Element* Find(const SceneObject& object) const;

    // The overlay: its elements are Elements()[OverlayFirst(), end). It holds something when
    // one of its canvases has an element besides the canvas itself; TopOverlay is then the
    // canvas element of the topmost such canvas (null otherwise).
    std::size_t OverlayFirst() const { return overlayFirst_; }
    const Element* TopOverlay() const {
        return topOverlay_ < 0 ? nullptr : &elements_[topOverlay_];
    }
    bool OverlayHolds() const { return topOverlay_ >= 0; }

    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }

    // Pixels per canvas unit for a canvas designed at `reference` on this screen.
    static float CanvasScale(Vector2 reference, int screenWidth, int screenHeight);

private:
    // An element's own coordinate frame, to place its children in.
    struct Frame {
        Vector2 origin{0.0f};  // the pivot, in pixels
        Vector2 size{0.0f};    // in the element's own units
        Vector2 pivot{0.5f};
        Vector2 scale{1.0f};  // pixels per unit inside the element
    };

    void LayOut(SceneObject& object, int parent, int canvas);

    std::vector<Element> elements_;
    std::vector<Frame> frames_;  // one per element
    std::vector<CanvasEntry> canvases_;
    std::size_t overlayFirst_ = 0;
    int topOverlay_ = -1;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
};

}  // namespace engine
