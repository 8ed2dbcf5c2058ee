/*
 * Keeps one layout of the world's canvases, recomputed when a reader asks for it and it is out of
 * date. In a frame, HandleEvents runs the registered screen controls and then the pointer, and
 * EndEvents marks the layout stale and captures the input under a holding overlay. A scripted
 * press hit-tests the visible centre of the object's element and compares what answers with the
 * component it wanted.
 */
#include "engine/ui_render/interface.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"

namespace engine {
namespace {

// "Overlay/Ad/Close" on the canvas "Overlay" (an overlay)
std::string Describe(const UiLayout& layout, const UiLayout::Element& e) {
    // The element holds its canvas as an index, so it must come from this same layout.
    const UiLayout::CanvasEntry& canvas = layout.Canvases()[static_cast<std::size_t>(e.canvas)];
    return fmt::format("\"{}\" on the canvas \"{}\"{}", e.object->Path(),
                       canvas.canvas->GetObject().Path(), canvas.overlay ? " (an overlay)" : "");
}

}  // namespace

const char* Interface::ToString(PressKind kind) {
    switch (kind) {
        case PressKind::Click:
            return "click";
        case PressKind::Toggle:
            return "toggle";
        case PressKind::Drag:
            return "drag";
    }
    return "press";
}

Interface::Interface(World& world, Input& input, Screen& screen)
    : world_(world), input_(input), screen_(screen) {}

// The reference is to the one layout kept here: a later call may recompute it in place, which
// outdates elements found before.
const UiLayout& Interface::Layout() {
    const glm::ivec2 size = screen_.Size();
    if (!fresh_ || revision_ != world_.Revision() || size.x != width_ || size.y != height_) {
        layout_.Compute(world_, size.x, size.y);
        ++computations_;
        fresh_ = true;
        revision_ = world_.Revision();
        width_ = size.x;
        height_ = size.y;
    }
    return layout_;
}

void Interface::HandleEvents() {
    if (!controls_.empty()) {
        const bool overlay = OverlayHolds();
        // While this is set, RemoveScreenControl only nulls entries, so positions hold. If control
        // 0 of three removes control 1, slot 1 is skipped and control 2 still runs from slot 2;
        // erasing at once would shift it down.
        runningControls_ = true;
        // By index: a control added meanwhile runs from the next frame.
        const std::size_t count = controls_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (ScreenControl* control = controls_[i]) control->HandleFingers(*this, overlay);
        }
        runningControls_ = false;
        std::erase(controls_, nullptr);
    }
    // An idle pointer in a frame with no fresh layout (a headless frame) costs nothing.
    if (pointer_.Idle(input_) && (!fresh_ || revision_ != world_.Revision())) return;
    // An idle pointer gets here too while the layout is fresh.
    pointer_.Update(input_, Layout());
}

void Interface::AddScreenControl(ScreenControl& control) {
    // Adding a control twice keeps one entry, so it is called once a frame.
    if (std::find(controls_.begin(), controls_.end(), &control) == controls_.end()) {
        controls_.push_back(&control);
    }
}

void Interface::RemoveScreenControl(ScreenControl& control) {
    for (ScreenControl*& c : controls_) {
        if (c == &control) c = nullptr;
    }
    // During a run the null stays until HandleEvents erases it after its loop.
    if (!runningControls_) std::erase(controls_, nullptr);
}

std::size_t Interface::ScreenControlCount() const {
    // Skips the nulls, so the count is also right when asked while the controls run.
    return static_cast<std::size_t>(
        std::count_if(controls_.begin(), controls_.end(), [](ScreenControl* c) { return c; }));
}

void Interface::EndEvents() {
    if (OverlayHolds()) input_.Capture();
    fresh_ = false;
}

bool Interface::OverlayHolds() {
    // Asked every frame: without a layout. It agrees with the layout's own answer.
    return Canvas::OverlayHolds(world_);
}

std::optional<Vector2> Interface::PressPoint(SceneObject& object) {
    const UiLayout::Element* element = Layout().Find(object);
    if (!element) return std::nullopt;
    // The centre is taken after clipping, so that a half-hidden element can still be pressed. One
    // spanning y 0 to 100 with a clip from 60 up is pressed at 80; its plain centre, 50, would
    // fail the hit test's clip check.
    const UiRect visible = element->screen.Intersect(element->clip);
    if (visible.Width() <= 0.0f || visible.Height() <= 0.0f) return std::nullopt;
    return visible.Center();
}

bool Interface::Press(SceneObject& object, PressKind kind, std::string& error) {
    Component* wanted = nullptr;
    const char* wantedType = "";
    switch (kind) {
        case PressKind::Click:
            wanted = object.GetComponent<Button>();
            wantedType = "Button";
            break;
        case PressKind::Toggle:
            wanted = object.GetComponent<Toggle>();
            wantedType = "Toggle";
            break;
        case PressKind::Drag:
            wanted = object.GetComponent<ScrollRect>();
            wantedType = "ScrollRect";
            break;
    }
    if (!wanted || !wanted->Enabled()) {
        // A non-null `wanted` here means the component exists but is disabled, and the message
        // says so.
        error = fmt::format("{}: \"{}\" has no {}{}", ToString(kind), object.Path(),
                            wanted ? "enabled " : "", wantedType);
        return false;
    }
    const UiLayout& layout = Layout();
    const UiLayout::Element* element = layout.Find(object);
    if (!element) {
        error = fmt::format("{}: \"{}\" is not on the screen (it is under no active canvas)",
                            ToString(kind), object.Path());
        return false;
    }
    const UiRect visible = element->screen.Intersect(element->clip);
    if (visible.Width() <= 0.0f || visible.Height() <= 0.0f) {
        error = fmt::format("{}: \"{}\" has no area on the screen", ToString(kind), object.Path());
        return false;
    }
    const UiHit hit = HitTester::Test(layout, visible.Center());
    // A drag is compared with the scroll view, not the target: a button at the centre of a list is
    // the target there, yet the list can still be dragged. Click and Toggle need the component
    // itself to answer.
    if (kind == PressKind::Drag ? hit.scroll == wanted : hit.target == wanted) {
        if (kind == PressKind::Click) static_cast<Button*>(wanted)->Click();
        return true;
    }
    if (hit.element && !hit.target && hit.element->object->transform.IsChildOf(object.transform)) {
        // The element itself took the press and answered with nothing: not interactable.
        Log::Info(fmt::format("{}: \"{}\" is not interactable; nothing happened", ToString(kind),
                              object.Path()));
        return true;
    }
    if (!hit.element) {
        error = fmt::format(
            "{}: nothing at the centre of \"{}\" takes taps (it has no image or "
            "text that does)",
            ToString(kind), object.Path());
    } else {
        error = fmt::format("{}: \"{}\" is covered there by {}", ToString(kind), object.Path(),
                            Describe(layout, *hit.element));
    }
    return false;
}

}  // namespace engine
