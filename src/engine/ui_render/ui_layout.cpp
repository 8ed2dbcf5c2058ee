/*
 * Walks the world's canvases and the hierarchies below them into one flat list of screen
 * rectangles in drawing order. Compute gathers the outermost enabled canvases, sorts them, makes a
 * root element for each and lets LayOut recurse through the children. Two vectors grow in step:
 * elements_ holds the results and frames_ the coordinates in which children are placed, so one
 * index serves both. Clip, alpha and raycast flags pass from parent to child along the way. The
 * overlay markers depend on the canvases being sorted first.
 */
#include "engine/ui_render/ui_layout.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine {
namespace {

Canvas* EnabledCanvas(const SceneObject& object) {
    Canvas* canvas = object.GetComponent<Canvas>();
    return canvas && canvas->Enabled() ? canvas : nullptr;
}

bool HasCanvasAbove(const SceneObject& object) {
    // A disabled canvas does not count, so an enabled canvas beneath only disabled ones is laid
    // out as an outermost one.
    for (const Transform* t = object.transform.Parent(); t; t = t->Parent()) {
        if (EnabledCanvas(t->Object())) return true;
    }
    return false;
}

// Fills in the element's enabled UI components in one pass over the object's components.
void FindComponents(const SceneObject& object, UiLayout::Element& e) {
    // The first enabled component of a kind wins; later ones of that kind are ignored, and a
    // disabled one does not take the place.
    for (const auto& owned : object.Components()) {
        Component* c = owned.get();
        if (!c || !c->Enabled()) continue;
        if (auto* rect = dynamic_cast<RectTransform*>(c)) {
            if (!e.rect) e.rect = rect;
        } else if (auto* image = dynamic_cast<Image*>(c)) {
            if (!e.image) e.image = image;
        } else if (auto* text = dynamic_cast<Text*>(c)) {
            if (!e.text) e.text = text;
        } else if (auto* button = dynamic_cast<Button*>(c)) {
            if (!e.button) e.button = button;
        } else if (auto* toggle = dynamic_cast<Toggle*>(c)) {
            if (!e.toggle) e.toggle = toggle;
        } else if (auto* scroll = dynamic_cast<ScrollRect*>(c)) {
            if (!e.scroll) e.scroll = scroll;
        } else if (auto* scrollbar = dynamic_cast<Scrollbar*>(c)) {
            if (!e.scrollbar) e.scrollbar = scrollbar;
        } else if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
            // The element arrives with what the groups above it made of its parent.
            if (e.group) continue;
            // Only the first group is applied, so a second on the same object cannot multiply the
            // alpha again. An inherited alpha of 0.5 and a group alpha of 0.5 give 0.25, and a
            // flag once cleared above cannot be set again here.
            e.group = group;
            e.alpha *= CanvasGroup::Clamped(group->alpha);
            e.interactable = e.interactable && group->interactable;
            e.blocksRaycasts = e.blocksRaycasts && group->blocksRaycasts;
        }
    }
}

}  // namespace

float UiLayout::CanvasScale(Vector2 reference, int screenWidth, int screenHeight) {
    // Avoids dividing by zero: a reference without area is drawn at one pixel per unit.
    if (reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
    return std::min(static_cast<float>(screenWidth) / reference.x,
                    static_cast<float>(screenHeight) / reference.y);
}

void UiLayout::Compute(const World& world, int screenWidth, int screenHeight) {
    elements_.clear();
    frames_.clear();
    canvases_.clear();
    // Reset before the early return below, so that a screen without area reports no overlay
    // instead of an index into the emptied list.
    overlayFirst_ = 0;
    topOverlay_ = -1;
    screenWidth_ = std::max(screenWidth, 0);
    screenHeight_ = std::max(screenHeight, 0);
    if (screenWidth_ == 0 || screenHeight_ == 0) return;

    for (const auto& owned : world.Objects()) {
        const SceneObject* object = owned.get();
        if (!object || !object->ActiveInHierarchy()) continue;
        Canvas* canvas = EnabledCanvas(*object);
        if (!canvas || HasCanvasAbove(*object)) continue;
        // The element range stays zero here, since it is known only after sorting, when the
        // elements are laid out.
        canvases_.push_back({canvas,
                             CanvasScale(canvas->referenceResolution, screenWidth_, screenHeight_),
                             0, 0, canvas->overlay});
    }
    // Insertion sort: stable without the buffer std::stable_sort would allocate, and there are
    // only a handful of canvases.
    for (std::size_t i = 1; i < canvases_.size(); ++i) {
        const CanvasEntry moving = canvases_[i];
        std::size_t j = i;
        // Overlay is compared before sortingOrder, so an overlay of order 0 still follows an
        // ordinary canvas of order 5. Equal entries compare false, which stops the shifting and
        // keeps them in the world's order.
        const auto after = [](const CanvasEntry& a, const CanvasEntry& b) {
            if (a.overlay != b.overlay) return a.overlay;
            return a.canvas->sortingOrder > b.canvas->sortingOrder;
        };
        for (; j > 0 && after(canvases_[j - 1], moving); --j) {
            canvases_[j] = canvases_[j - 1];
        }
        canvases_[j] = moving;
    }

    const Vector2 screen{static_cast<float>(screenWidth_), static_cast<float>(screenHeight_)};
    for (std::size_t i = 0; i < canvases_.size(); ++i) {
        CanvasEntry& entry = canvases_[i];
        entry.first = elements_.size();
        SceneObject& object = entry.canvas->GetObject();

        Element root;
        root.object = &object;
        FindComponents(object, root);
        root.screen = {Vector2(0.0f), screen};
        root.clip = root.screen;
        root.scale = Vector2(entry.scale);
        root.parentScale = root.scale;
        // The index is final because the canvases were sorted before this loop.
        root.canvas = static_cast<int>(i);
        Frame frame;
        frame.pivot = root.rect ? root.rect->pivot : Vector2(0.5f);
        frame.scale = root.scale;
        // The screen measured in canvas units: 1280 × 720 pixels at a scale of 0.5 are 2560 × 1440
        // units. A scale of zero would divide by zero, so it gives an empty size.
        frame.size = entry.scale > 0.0f ? screen / entry.scale : Vector2(0.0f);
        frame.origin = screen * frame.pivot;
        elements_.push_back(root);
        frames_.push_back(frame);

        const int rootIndex = static_cast<int>(elements_.size() - 1);
        for (const Transform* child : object.transform.Children()) {
            LayOut(child->Object(), rootIndex, root.canvas);
        }
        entry.count = elements_.size() - entry.first;
        // Canvases are visited from bottom to top, so the last overlay with something below its
        // root overwrites earlier ones and the topmost remains.
        if (entry.overlay && entry.count > 1) topOverlay_ = static_cast<int>(entry.first);
    }
    // OverlayFirst is one past the last element of the ordinary canvases.
    overlayFirst_ = elements_.size();
    // Overlays were sorted to the end, so the first one found starts an unbroken run to the end of
    // the list. With no overlay the value stays at the element count, an empty range.
    for (const CanvasEntry& entry : canvases_) {
        if (entry.overlay) {
            overlayFirst_ = entry.first;
            break;
        }
    }
}

void UiLayout::LayOut(SceneObject& object, int parent, int canvas) {
    // Returning here leaves out the whole subtree, not just this object.
    if (!object.ActiveInHierarchy()) return;
    // Copies: the push_back below may move both vectors.
    const Frame up = frames_[parent];
    // This refers into elements_, so it may be read only before the push_back; what the child
    // needs is copied into e first.
    const Element& parentElement = elements_[parent];

    Element e;
    e.object = &object;
    e.parent = parent;
    e.canvas = canvas;
    e.parentScale = up.scale;
    e.clip = parentElement.clip;
    // A scroll view narrows the clip of its children, not its own. Deeper elements inherit the
    // narrowed clip, so nested scroll views intersect.
    if (parentElement.scroll) e.clip = e.clip.Intersect(parentElement.screen);
    e.alpha = parentElement.alpha;
    e.interactable = parentElement.interactable;
    e.blocksRaycasts = parentElement.blocksRaycasts;
    FindComponents(object, e);

    // Without a RectTransform the parent's frame is kept whole, so the object's local scale has no
    // effect either.
    Frame frame = up;
    if (const RectTransform* rect = e.rect) {
        // The point between the anchors that the pivot is measured from. With a parent 400 units
        // wide and pivoted at 0.5, anchors 0.25 to 0.75, an own pivot of 0 and an anchoredPosition
        // of 10, the anchor point is 0.25 and local is 400 × (0.25 - 0.5) + 10 = -90. The width is
        // sizeDelta + 200.
        const Vector2 anchorPoint =
            rect->anchorMin + (rect->anchorMax - rect->anchorMin) * rect->pivot;
        const Vector2 local = up.size * (anchorPoint - up.pivot) + rect->anchoredPosition;
        const Vector3& localScale = object.transform.LocalScale();
        // Uses the parent's scale alone. The element's own scale enters only through frame.scale,
        // so scaling it leaves its pivot in place.
        frame.origin = up.origin + up.scale * local;
        frame.size = rect->sizeDelta + up.size * (rect->anchorMax - rect->anchorMin);
        frame.pivot = rect->pivot;
        frame.scale = up.scale * Vector2(localScale.x, localScale.y);
    }
    // The pivot's share of the size lies below and left of the origin, the rest above and right;
    // a negative scale flips the two, and FromCorners puts them back in order.
    const Vector2 extent = frame.size * frame.scale;
    e.screen = UiRect::FromCorners(frame.origin - extent * frame.pivot,
                                   frame.origin + extent * (Vector2(1.0f) - frame.pivot));
    e.scale = frame.scale;
    elements_.push_back(e);
    frames_.push_back(frame);

    // Children are laid out after their parent is stored, because they read its frame and element
    // by index; this also puts the parent before them in drawing order.
    const int index = static_cast<int>(elements_.size() - 1);
    for (const Transform* child : object.transform.Children()) {
        LayOut(child->Object(), index, canvas);
    }
}

const UiLayout::Element* UiLayout::Find(const SceneObject& object) const {
    // A linear search over the current layout. The result points into elements_ and does not
    // outlast the next Compute.
    for (const Element& e : elements_) {
        if (e.object == &object) return &e;
    }
    return nullptr;
}

}  // namespace engine
