#pragma once
// The interface of a world as the player meets it: the frame's one layout of every canvas, which
// drawing, the pointer's hit tests, the on-screen controls and the automation's presses all
// read; the pointer's events, handled once a frame in the frame loop's Interface phase; and the
// overlay, which takes every input while it holds something. One per world, among its services.
//
//   // the frame loop (Engine), Interface phase:
//   interface.HandleEvents();
//   // Start phase, before any game code: whatever the game changes, the next reader lays out
//   // afresh; an overlay that holds something takes the rest of the frame's input.
//   interface.EndEvents();
//   // anyone, any time:
//   const engine::UiLayout& layout = interface.Layout();
//
// The layout. Layout() computes it when something may have moved since it was last computed:
// after EndEvents (game code runs from there on), after Invalidate, when the world's structure
// changed (World::Revision) or when the screen's size did. So a windowed frame lays out once, for
// the drawing, and the next frame's events hit-test on that same layout: a tap lands on the
// interface as the player saw it. A headless frame lays out only when something needs it (a
// finger, the mouse, a scripted press). Code that changes the interface's fields from outside
// the frame loop (the automation between frames) calls Invalidate.
//
// Screen controls. An on-screen stick or pedal takes fingers of its own: it registers with
// AddScreenControl and is called in the Interface phase, before the pointer, so that the fingers
// it claims (Input::ClaimTouch) are the control's from their first frame and the pointer leaves
// them alone (a thumb on the gas, another finger on pause). While the overlay holds something,
// a control is told so and must let go of everything: what lies under an ad cannot be worked.
//
// Presses from the automation. Press puts a finger at the centre of the object's element, as
// the player would, through the same hit test as real taps: whatever covers the element there (a
// dialog, an ad, the overlay) takes the press instead, and the press fails naming it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui_render/hit_tester.h"
#include "engine/ui_render/ui_layout.h"
#include "engine/ui_render/ui_pointer_input.h"

namespace engine {

class World;
class Input;
class Screen;
class SceneObject;

class Interface {
public:
    Interface(World& world, Input& input, Screen& screen);

    // The frame's layout, computed if anything may have changed since it last was.
    const UiLayout& Layout();
    void Invalidate() { fresh_ = false; }
    // How many times the layout has been computed (for tests and benchmarks).
    std::uint64_t Computations() const { return computations_; }

    // The Interface phase: the pointer's press, drag and hover on the frame's layout.
    void HandleEvents();
    // The start of the game's part of the frame: the layout goes stale, and an overlay that
    // holds something captures the input (Input::Capture) for the rest of the frame.
    void EndEvents();

    // Whether an overlay canvas holds something, on the frame's layout.
    bool OverlayHolds();

    // What a scripted press does with the element it reaches.
    enum class PressKind {
        Click,   // a Button: clicked
        Toggle,  // a Toggle: reached (the caller sets it)
        Drag,    // a ScrollRect: reached (the caller drags it)
    };
    // "click", "toggle" or "drag", for messages.
    static const char* ToString(PressKind kind);

    // Presses at the centre of `object`'s element as a finger would. True when the press
    // reaches `object`'s Button, Toggle or ScrollRect (a Click clicks it; a button that is not
    // interactable takes the press and does nothing, which counts as reached and is logged).
    // False with `error` when the object is not on the screen, or when something else takes the
    // press there; `error` then names what it hit and the canvas it is on.
    bool Press(SceneObject& object, PressKind kind, std::string& error);
    // Where Press presses: the centre of the visible part of `object`'s element, in the
    // interface's pixels (from the bottom left); nullopt when it is under no active canvas or has
    // no visible area.
    std::optional<Vector2> PressPoint(SceneObject& object);

    // A control that takes fingers of its own (MobileControls). Not owned: it removes itself
    // before it goes (a control may remove itself, or another, while it is called).
    class ScreenControl {
    public:
        virtual ~ScreenControl() = default;
        // The control's part of the Interface phase; `overlayHolds` says that it must let go of
        // every finger.
        virtual void HandleFingers(Interface& interface, bool overlayHolds) = 0;
    };
    void AddScreenControl(ScreenControl& control);
    void RemoveScreenControl(ScreenControl& control);
    // The controls added and not removed (for soak runs that watch for ones never removed).
    std::size_t ScreenControlCount() const;

    Input& GetInput() { return input_; }

    UiPointerInput& Pointer() { return pointer_; }
    const UiPointerInput& Pointer() const { return pointer_; }

private:
    World& world_;
    Input& input_;
    Screen& screen_;
    UiLayout layout_;
    UiPointerInput pointer_;
    std::vector<ScreenControl*> controls_;  // null where one left while the controls ran
    bool runningControls_ = false;
    bool fresh_ = false;
    std::uint64_t computations_ = 0;
    std::uint64_t revision_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
