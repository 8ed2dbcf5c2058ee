#pragma once
// The player's input as the game sees it during one frame: keys, named axes and buttons, the
// mouse pointer and touches.
//
//   // frame loop, first thing each frame:
//   input.BeginFrame();
//   // any component, any time during the frame:
//   if (input.GetButtonDown("Jump")) Jump();
//   velocity.x = input.GetAxis("Horizontal") * speed;
//   for (int i = 0; i < input.TouchCount(); ++i) Handle(input.GetTouch(i));
//
// Frames. Everything a query answers was decided by the last BeginFrame: it clears last frame's
// edges and deltas, polls the backend, then works out what changed. Changes reported between two
// BeginFrames (by the backend, or by SetButtonState from an on-screen control) are held back
// until the next one, so every query during a frame agrees with every other.
//
// Edges. GetKeyDown is true for exactly the one frame in which the key went down, GetKeyUp for
// the one frame in which it came up. A key pressed and released between two polls (a quick tap
// on a slow frame) is not lost: it reads as held, with GetKeyDown, for one frame, and comes up,
// with GetKeyUp, on the next. Down and up therefore never land in the same frame for a tap. A
// key released and pressed again between two polls reports both GetKeyUp and GetKeyDown in that
// frame and stays held. The same rules hold for mouse buttons and named buttons.
//
// Axes and buttons are looked up by name. The defaults:
//   axis   "Horizontal"        LeftArrow or A: -1, RightArrow or D: +1
//   axis   "Vertical"          DownArrow or S: -1, UpArrow or W: +1
//   axis   "Mouse X", "Mouse Y" pointer movement this frame, in the backend's units (pixels)
//   axis   "Mouse ScrollWheel" wheel movement this frame
//   button "Jump" Space; "Fire1" LeftControl or mouse 0; "Fire2" LeftAlt or mouse 1;
//          "Fire3" LeftShift or mouse 2; "Submit" Return; "Cancel" Escape
// DefineAxis and DefineButton add more or rebind these. A name that is neither reads as 0 or
// false and logs one warning per name, however often it is asked for.
//
// Queries by name take std::string_view and allocate nothing, so they are fine in per-frame code.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/key.h"

namespace engine {

class InputBackend;

enum class TouchPhase {
    Began,       // the finger touched down this frame
    Moved,       // it moved this frame
    Stationary,  // it is down and did not move this frame
    Ended,       // it lifted this frame; gone next frame
    Canceled,    // the system took it away (a call came in, too many fingers); gone next frame
};

const char* ToString(TouchPhase phase);

// One finger on the screen, as it stands this frame.
struct Touch {
    int fingerId = -1;              // stable while the finger stays down; may be reused after
    glm::vec2 position{0.0f};       // pixels, origin bottom-left
    glm::vec2 deltaPosition{0.0f};  // how far it moved since last frame
    TouchPhase phase = TouchPhase::Canceled;
    // A screen control owns this finger (Input::ClaimTouch): gestures and the interface's
    // pointer leave it alone.
    bool claimed = false;
};

class Input {
public:
    // Mouse buttons: 0 left, 1 right, 2 middle.
    static constexpr int kMouseButtonCount = 3;
    // Fingers tracked at once; more are ignored (with a warning) until one lifts.
    static constexpr int kMaxTouches = 10;

    // Starts with nothing held, no backend and the default axes and buttons.
    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // --- The frame ---

    // The backend BeginFrame polls; not owned, and may be null (nothing is polled then). The
    // backend must outlive its use here.
    void SetBackend(InputBackend* backend);
    // Called once at the very start of each frame: clears last frame's edges and deltas (and a
    // capture), polls the backend, then works out this frame's edges.
    void BeginFrame();

    // --- Keys ---

    bool GetKey(Key key) const;      // held this frame
    bool GetKeyDown(Key key) const;  // went down this frame
    bool GetKeyUp(Key key) const;    // came up this frame

    // --- Axes ---

    // The axis's value this frame: the override when SetAxisValue set one, else for a key axis
    // +1 while a positive key is held, -1 while a negative one is, 0 for both or neither (no
    // smoothing: the game wants the stick to answer at once); for the mouse axes, the movement
    // this frame. An unknown name reads 0 and warns once.
    float GetAxis(std::string_view name) const;
    // Adds, or rebinds, a key axis. Rebinding keeps an override set on it.
    void DefineAxis(std::string name, std::vector<Key> negativeKeys, std::vector<Key> positiveKeys);
    // Makes the axis report `value` (a key axis clamps it to -1..1) from now on, whatever its
    // keys say, until changed or cleared. On-screen sticks and scripts drive axes this way.
    // Returns false, and warns, for an unknown axis or a value that is not a finite number.
    bool SetAxisValue(std::string_view name, float value);
    // Hands the axis back to its keys or the pointer. False, with a warning, for an unknown axis.
    bool ClearAxisValue(std::string_view name);
    bool HasAxis(std::string_view name) const;

    // --- Buttons ---

    // A named button is held while any of its keys, its mouse button, or its SetButtonState is.
    // GetButtonDown is true in the frame it went from released to held (and GetButtonUp in the
    // frame it went back): pressing a second key while the first is held is not a second press.
    // Unknown names read false and warn once.
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    // Adds, or rebinds, a button; `mouseButton` -1 means none. Rebinding keeps SetButtonState.
    void DefineButton(std::string name, std::vector<Key> keys, int mouseButton = -1);
    // Presses (true) or releases (false) the button as an extra source, held until changed.
    // The change, with its edges, shows from the next BeginFrame on (or the current one, when
    // called while the backend is being polled). Returns false, and warns, for an unknown name.
    bool SetButtonState(std::string_view name, bool down);
    bool HasButton(std::string_view name) const;

    // --- Pointer ---

    // Where the pointer is, in pixels from the bottom-left; (0, 0) until the backend reports it.
    glm::vec2 MousePosition() const;
    // Mouse buttons 0 left, 1 right, 2 middle; another index reads false and warns once.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;

    // --- Touches ---

    // The fingers on the screen this frame, in the order they touched down, including those
    // that ended or were canceled this frame.
    int TouchCount() const;
    // Touch `index` (0 .. TouchCount()-1). An index outside that gives a Touch with fingerId -1
    // and phase Canceled, and warns once.
    Touch GetTouch(int index) const;
    // Marks the finger as owned by a screen control (an on-screen stick, a pedal) until it
    // lifts: the touches then read claimed, at once, so that readers later in the frame (the
    // camera's gestures, the interface's buttons) skip it. False for a finger not down.
    bool ClaimTouch(int fingerId);

    // --- Capture ---

    // Takes the rest of this frame's input away from the game: an overlay (a full-screen ad, a
    // modal dialog) that holds something does this once the interface has had its events. Until
    // the next BeginFrame every key reads up, every axis 0 (overrides included), every button
    // and mouse button released, the mouse still and the wheel idle, and no finger is on the
    // screen. The function keys F1 to F12 stay readable: they belong to the runner's and the
    // debugging tools, not to the game. MousePosition keeps reporting where the pointer is.
    void Capture();
    bool Captured() const;

    // --- Feeding: backends call these, normally from Poll ---

    void OnKey(Key key, bool down);
    // The pointer's new position (pixels, bottom-left). The first position reported moves
    // nothing: there is no earlier one to measure from.
    void OnMouseMove(glm::vec2 position);
    // Buttons outside 0..kMouseButtonCount-1 are ignored (mice with side buttons report them).
    void OnMouseButton(int button, bool down);
    // Wheel movement; several in one frame add up.
    void OnMouseWheel(float delta);
    // A finger's event: Began, Moved, Ended or Canceled, with where it is. A finger that touches
    // down and lifts between two polls still reads Began for a frame, then Ended the next.
    // Moved or Ended for a finger not down are ignored; Stationary is never reported by
    // backends and is ignored.
    void OnTouch(int fingerId, TouchPhase phase, glm::vec2 position);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
