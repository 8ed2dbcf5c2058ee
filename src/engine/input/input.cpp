/*
 * Turns raw key, mouse, wheel and touch reports into a per-frame snapshot that the query methods
 * read. Reports land in staging fields and queues; BeginFrame clears the old edges and deltas,
 * lets the backend report, then derives the new state, in that order. Named buttons are worked out
 * last from keys, mouse buttons and a scripted source, while key axes are computed from held keys
 * when asked. Capture is a mask applied in the queries, so tracking goes on underneath it. All of
 * it lives in one State object behind Input's pointer.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/input/input_backend.h"

namespace engine {
namespace {

// One on/off source (a key, a mouse button, a SetButtonState) and its edges. Reports are staged
// and only become visible in Derive, so a change reported mid-frame cannot show up halfway
// through the frame, nor be wiped by the next ClearEdges before anyone saw it.
struct EdgeState {
    // What queries see this frame.
    bool held = false;
    // Both edges can be true in one frame: a release followed by a new press sets up and down
    // while held stays true.
    bool down = false;
    bool up = false;
    // A tap that came and went within one poll: it stays held for a frame so that GetKey and
    // GetKeyDown agree, and comes up at the start of the next.
    bool releaseNextFrame = false;
    // Reports since the last Derive.
    bool reported = false;  // the last state reported
    // These two flags and the last state are all that is kept of a poll's reports, so the count of
    // presses in between is lost.
    bool sawPress = false;
    bool sawRelease = false;

    // Touches the staging fields only. Press then release leaves sawPress and sawRelease set with
    // reported false, which Derive reads as a tap.
    void Report(bool pressed) {
        (pressed ? sawPress : sawRelease) = true;
        reported = pressed;
    }

    // Has to run before Derive in a frame: it finishes last frame's tap by dropping held and
    // raising up, so a new press found by Derive then counts as a fresh one.
    void ClearEdges() {
        down = false;
        up = false;
        if (releaseNextFrame) {
            releaseNextFrame = false;
            held = false;
            up = true;
        }
    }

    // While not held, a press wins even if a release came too; while held, a further press report
    // without a release changes nothing, so key repeat makes no new down edge.
    void Derive() {
        if (!held) {
            if (sawPress) {
                held = true;
                down = true;
                // Press, release gives reported false, so the source is held now and let go by the
                // next ClearEdges. Press, release, press gives reported true and it simply stays
                // held.
                releaseNextFrame = !reported;
            }
        } else if (sawRelease) {
            // Released, and if the last report was a press, pressed again: both edges show.
            up = true;
            // With the source held, release then press leaves held, up and down all true; a plain
            // release leaves only up true.
            held = reported;
            down = reported;
        }
        sawPress = false;
        sawRelease = false;
    }
};

// Selects what GetAxis returns when no override is set, and whether SetAxisValue clamps: only Keys
// axes are limited to -1..1.
enum class AxisSource { Keys, MouseX, MouseY, Wheel };

// The override sits beside the bindings rather than replacing them, so ClearAxisValue can restore
// the axis by dropping one flag.
struct AxisDef {
    AxisSource source = AxisSource::Keys;
    std::vector<Key> negative;
    std::vector<Key> positive;
    bool overridden = false;
    float overrideValue = 0.0f;
};

// The scripted source is kept apart from keys and mouseButton, which is how it survives
// DefineButton replacing those two.
struct ButtonDef {
    std::vector<Key> keys;
    int mouseButton = -1;
    EdgeState scripted;  // SetButtonState
    // The button as a whole, worked out from its sources each BeginFrame.
    bool held = false;
    bool down = false;
    bool up = false;
};

// One touch from its Began until the frame after its end was shown. Two slots may share a fingerId
// for a while: an ended one and the new touch that reuses the id.
struct TouchSlot {
    Touch touch;
    // Touched down and lifted within one poll: reads Began this frame, this phase the next.
    bool endNextFrame = false;
    TouchPhase endPhase = TouchPhase::Ended;

    // Still on the screen: further events for its finger apply to it.
    bool Live() const {
        // A tap waiting to show its end is not live either, so a new Began with the same id opens
        // a second slot instead of moving the finished one.
        return !endNextFrame && touch.phase != TouchPhase::Ended &&
               touch.phase != TouchPhase::Canceled;
    }
};

// A queued report, replayed in arrival order by DeriveFrame so that Began, Moved and Ended build
// on one another.
struct TouchEvent {
    int fingerId;
    TouchPhase phase;
    glm::vec2 position;
};

using NameSet = std::set<std::string, std::less<>>;

// Works for any map keyed by string; std::map keeps its keys sorted, so the names come out in that
// order, and an empty map gives an empty string.
template <typename Map>
std::string JoinNames(const Map& map) {
    std::string names;
    for (const auto& entry : map) {
        if (!names.empty()) names += ", ";
        names += entry.first;
    }
    return names;
}

// Warns about `name` the first time only: queries run every frame, and one line says it all.
template <typename Map>
void WarnUnknownOnce(NameSet& warned, const char* what, std::string_view name, const Map& known) {
    // The set's transparent comparator lets a string_view be looked up without building a
    // std::string; one is allocated only when a name is first recorded.
    if (warned.find(name) != warned.end()) return;
    warned.emplace(name);
    Log::Warning(fmt::format("input: there is no {} named '{}' (defined: {}); it reads as unused",
                             what, name, JoinNames(known)));
}

}  // namespace

const char* ToString(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    return "?";
}

InputBackend::~InputBackend() = default;

// Defined here so that the header needs none of these types. Staged members collect reports
// between frames; their unstaged counterparts are what queries read.
struct Input::State {
    InputBackend* backend = nullptr;
    bool captured = false;

    // Indexed by the numeric value of Key. Index 0 is not treated as a real key, so its entry
    // stays idle.
    std::array<EdgeState, kKeyCount> keys{};
    std::array<EdgeState, kMouseButtonCount> mouseButtons{};

    glm::vec2 mousePosition{0.0f};
    glm::vec2 mouseDelta{0.0f};
    float wheel = 0.0f;
    // False until the first position arrives; without it the first report would give a large jump
    // measured from (0, 0).
    bool hasMousePosition = false;
    bool stagedMouseMove = false;
    glm::vec2 stagedMousePosition{0.0f};
    float stagedWheel = 0.0f;

    std::vector<TouchSlot> touches;
    std::vector<TouchEvent> stagedTouches;
    bool warnedTooManyTouches = false;

    std::map<std::string, AxisDef, std::less<>> axes;
    std::map<std::string, ButtonDef, std::less<>> buttons;

    // Queries are const but remember which unknown names they already warned about.
    mutable NameSet warnedAxes;
    mutable NameSet warnedButtons;
    mutable bool warnedMouseButton = false;
    mutable bool warnedTouchIndex = false;

    // Null for index 0 and for values past the table, without a warning; callers treat null as not
    // held and without edges.
    const EdgeState* KeyState(Key key) const {
        const auto index = static_cast<std::size_t>(key);
        if (index == 0 || index >= kKeyCount) return nullptr;
        return &keys[index];
    }

    const EdgeState* MouseState(int button) const {
        if (button < 0 || button >= kMouseButtonCount) {
            if (!warnedMouseButton) {
                warnedMouseButton = true;
                Log::Warning(
                    fmt::format("input: mouse button {} does not exist (0 left, 1 right, "
                                "2 middle); it reads as never pressed",
                                button));
            }
            return nullptr;
        }
        return &mouseButtons[static_cast<std::size_t>(button)];
    }

    // The pointer refers to a std::map node, which stays put when other axes are added.
    const AxisDef* FindAxis(std::string_view name) const {
        auto it = axes.find(name);
        if (it != axes.end()) return &it->second;
        WarnUnknownOnce(warnedAxes, "axis", name, axes);
        return nullptr;
    }

    const ButtonDef* FindButton(std::string_view name) const {
        auto it = buttons.find(name);
        if (it != buttons.end()) return &it->second;
        WarnUnknownOnce(warnedButtons, "button", name, buttons);
        return nullptr;
    }

    // An empty list gives false, so an axis or button without keys reads as unpressed.
    bool AnyHeld(const std::vector<Key>& list) const {
        return std::any_of(list.begin(), list.end(), [this](Key key) {
            const EdgeState* state = KeyState(key);
            return state != nullptr && state->held;
        });
    }

    // Needs its sources already derived for this frame, while button.held still carries last
    // frame's value; the edges come from comparing the two.
    void DeriveButton(ButtonDef& button) {
        // Sources held since before this frame keep the button held without a new press; a
        // source released and pressed again within the frame is a new press if nothing else
        // was holding the button meanwhile.
        bool now = false;
        bool steady = false;
        bool repressed = false;
        // Example: LeftControl held from before and mouse 0 newly pressed gives steady true, so
        // "Fire1" shows no second press. If LeftControl comes up as mouse 0 goes down, now stays
        // true without repressed, and the button passes from one to the other with no edge.
        auto add = [&](const EdgeState& source) {
            now = now || source.held;
            steady = steady || (source.held && !source.down);
            repressed = repressed || (source.held && source.down && source.up);
        };
        for (Key key : button.keys) {
            if (const EdgeState* state = KeyState(key)) add(*state);
        }
        if (button.mouseButton >= 0 && button.mouseButton < kMouseButtonCount) {
            add(mouseButtons[static_cast<std::size_t>(button.mouseButton)]);
        }
        add(button.scripted);
        const bool again = button.held && now && repressed && !steady;
        button.down = (!button.held && now) || again;
        button.up = (button.held && !now) || again;
        // Assigned last, because the edges above still need the previous value.
        button.held = now;
    }

    // Runs before the backend is polled and leaves staged reports alone, so what was reported
    // since the last frame still reaches DeriveFrame.
    void ClearFrame() {
        for (EdgeState& key : keys)
            key.ClearEdges();
        for (EdgeState& button : mouseButtons)
            button.ClearEdges();
        for (auto& [name, button] : buttons)
            button.scripted.ClearEdges();
        mouseDelta = glm::vec2(0.0f);
        wheel = 0.0f;

        // Last frame's ended touches leave; taps that ended within a poll now show their end.
        std::erase_if(touches,
                      [](const TouchSlot& slot) { return !slot.Live() && !slot.endNextFrame; });
        // A tap lives three frames here: it reads Began in the first, takes its endPhase in this
        // loop in the second, and is erased in the third. Surviving touches fall back to
        // Stationary until an event moves them.
        for (TouchSlot& slot : touches) {
            slot.touch.deltaPosition = glm::vec2(0.0f);
            if (slot.endNextFrame) {
                slot.endNextFrame = false;
                slot.touch.phase = slot.endPhase;
            } else {
                slot.touch.phase = TouchPhase::Stationary;
            }
        }
    }

    // The Live check matters as well as the id: an ended slot with the same fingerId may still be
    // listed this frame.
    TouchSlot* LiveTouch(int fingerId) {
        for (TouchSlot& slot : touches) {
            if (slot.touch.fingerId == fingerId && slot.Live()) return &slot;
        }
        return nullptr;
    }

    // Relies on ClearFrame having reset phases and deltas. A Began for an unknown finger adds a
    // slot; other events for an unknown finger are dropped.
    void ApplyTouch(const TouchEvent& event) {
        TouchSlot* slot = LiveTouch(event.fingerId);
        if (event.phase == TouchPhase::Began && slot == nullptr) {
            // Ended touches still listed this frame count towards the limit too.
            if (touches.size() >= static_cast<std::size_t>(kMaxTouches)) {
                if (!warnedTooManyTouches) {
                    warnedTooManyTouches = true;
                    Log::Warning(fmt::format(
                        "input: more than {} fingers on the screen; the extra ones are ignored",
                        kMaxTouches));
                }
                return;
            }
            TouchSlot& added = touches.emplace_back();
            added.touch = Touch{event.fingerId, event.position, glm::vec2(0.0f), TouchPhase::Began};
            return;
        }
        if (slot == nullptr || event.phase == TouchPhase::Stationary) return;

        // A second Began for a finger already down is taken as a move: the finger is the same.
        Touch& touch = slot->touch;
        // Moves add up within a poll: from x 10 to 14 and then to 20 gives 4 + 6 = 10. The old
        // position must be read before it is overwritten below.
        touch.deltaPosition += event.position - touch.position;
        touch.position = event.position;
        switch (event.phase) {
            case TouchPhase::Began:
            case TouchPhase::Moved:
                // A finger that lands and moves in the same poll keeps reading Began, so its first
                // frame is not hidden; the delta still holds the movement.
                if (touch.phase == TouchPhase::Stationary) touch.phase = TouchPhase::Moved;
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                // Ending at once would overwrite Began before a query saw it, so the end is put
                // off to the next ClearFrame.
                if (touch.phase == TouchPhase::Began) {
                    slot->endNextFrame = true;
                    slot->endPhase = event.phase;
                } else {
                    touch.phase = event.phase;
                }
                break;
            case TouchPhase::Stationary:
                break;
        }
    }

    // Order matters: keys and mouse buttons are derived first and a button's scripted source just
    // before it, since DeriveButton reads all three.
    void DeriveFrame() {
        for (EdgeState& key : keys)
            key.Derive();
        for (EdgeState& button : mouseButtons)
            button.Derive();
        for (auto& [name, button] : buttons) {
            button.scripted.Derive();
            DeriveButton(button);
        }

        // However many moves were reported, the delta runs from last frame's position to the
        // newest one. With no report the position stays and the delta remains the zero set by
        // ClearFrame.
        if (stagedMouseMove) {
            if (hasMousePosition) mouseDelta = stagedMousePosition - mousePosition;
            mousePosition = stagedMousePosition;
            hasMousePosition = true;
            stagedMouseMove = false;
        }
        wheel = stagedWheel;
        stagedWheel = 0.0f;

        for (const TouchEvent& event : stagedTouches)
            ApplyTouch(event);
        stagedTouches.clear();
    }
};

// Touch storage is reserved up front: the slot list is capped at kMaxTouches, while the event
// queue may still grow past its starting room.
Input::Input() : state_(std::make_unique<State>()) {
    state_->touches.reserve(kMaxTouches);
    state_->stagedTouches.reserve(4 * kMaxTouches);

    DefineAxis("Horizontal", {Key::LeftArrow, Key::A}, {Key::RightArrow, Key::D});
    DefineAxis("Vertical", {Key::DownArrow, Key::S}, {Key::UpArrow, Key::W});
    // Indexing the map creates the entry. These are set directly because DefineAxis makes key axes
    // only.
    state_->axes["Mouse X"].source = AxisSource::MouseX;
    state_->axes["Mouse Y"].source = AxisSource::MouseY;
    state_->axes["Mouse ScrollWheel"].source = AxisSource::Wheel;

    DefineButton("Jump", {Key::Space});
    DefineButton("Fire1", {Key::LeftControl}, 0);
    DefineButton("Fire2", {Key::LeftAlt}, 1);
    DefineButton("Fire3", {Key::LeftShift}, 2);
    DefineButton("Submit", {Key::Return});
    DefineButton("Cancel", {Key::Escape});
}

// Defined where State is complete, as the unique_ptr needs the full type to delete it.
Input::~Input() = default;

void Input::SetBackend(InputBackend* backend) {
    state_->backend = backend;
}

// The backend reports through the On... methods while Poll runs, between clearing and deriving, so
// those changes show in this same frame together with any staged earlier.
void Input::BeginFrame() {
    state_->captured = false;
    state_->ClearFrame();
    if (state_->backend != nullptr) state_->backend->Poll(*this);
    state_->DeriveFrame();
}

// Hides state instead of resetting it: a key pressed in a captured frame and still down in the
// next reads held there, but its down edge has gone by.
void Input::Capture() {
    state_->captured = true;
}

bool Input::Captured() const {
    return state_->captured;
}

namespace {
// The range test depends on F1 to F12 standing in one unbroken run in Key.
bool IsFunctionKey(Key key) {
    return key >= Key::F1 && key <= Key::F12;
}
}  // namespace

bool Input::GetKey(Key key) const {
    const EdgeState* state = state_->KeyState(key);
    if (state_->captured && !IsFunctionKey(key)) return false;
    return state != nullptr && state->held;
}

bool Input::GetKeyDown(Key key) const {
    const EdgeState* state = state_->KeyState(key);
    if (state_->captured && !IsFunctionKey(key)) return false;
    return state != nullptr && state->down;
}

bool Input::GetKeyUp(Key key) const {
    const EdgeState* state = state_->KeyState(key);
    if (state_->captured && !IsFunctionKey(key)) return false;
    return state != nullptr && state->up;
}

// The name is looked up before the capture test, so an unknown name is still warned about while
// input is captured.
float Input::GetAxis(std::string_view name) const {
    const AxisDef* axis = state_->FindAxis(name);
    if (axis == nullptr || state_->captured) return 0.0f;
    if (axis->overridden) return axis->overrideValue;
    switch (axis->source) {
        case AxisSource::Keys:
            // Positive and negative held together give 1 - 1 = 0.
            return (state_->AnyHeld(axis->positive) ? 1.0f : 0.0f) -
                   (state_->AnyHeld(axis->negative) ? 1.0f : 0.0f);
        case AxisSource::MouseX:
            return state_->mouseDelta.x;
        case AxisSource::MouseY:
            return state_->mouseDelta.y;
        case AxisSource::Wheel:
            return state_->wheel;
    }
    return 0.0f;
}

// Using an existing mouse axis's name turns it into a key axis, since the source is set as well as
// the keys.
void Input::DefineAxis(std::string name, std::vector<Key> negativeKeys,
                       std::vector<Key> positiveKeys) {
    AxisDef& axis = state_->axes[std::move(name)];
    axis.source = AxisSource::Keys;
    axis.negative = std::move(negativeKeys);
    axis.positive = std::move(positiveKeys);
}

bool Input::SetAxisValue(std::string_view name, float value) {
    auto it = state_->axes.find(name);
    if (it == state_->axes.end()) {
        Log::Warning(
            fmt::format("input: cannot set axis '{}' to {}: there is no such axis (defined: {})",
                        name, value, JoinNames(state_->axes)));
        return false;
    }
    // Tested before clamping because std::clamp lets NaN through: its comparisons with the bounds
    // are false.
    if (!std::isfinite(value)) {
        Log::Warning(fmt::format("input: cannot set axis '{}' to {}: not a number", name, value));
        return false;
    }
    AxisDef& axis = it->second;
    axis.overridden = true;
    // On "Horizontal" 1.7 becomes 1, while on "Mouse X" it stays 1.7. GetAxis reads this field
    // directly, so the new value shows at once rather than at the next BeginFrame.
    axis.overrideValue = axis.source == AxisSource::Keys ? std::clamp(value, -1.0f, 1.0f) : value;
    return true;
}

// Succeeds also when no override was set; the stale overrideValue is ignored once the flag is off.
bool Input::ClearAxisValue(std::string_view name) {
    auto it = state_->axes.find(name);
    if (it == state_->axes.end()) {
        Log::Warning(
            fmt::format("input: cannot clear axis '{}': there is no such axis (defined: {})", name,
                        JoinNames(state_->axes)));
        return false;
    }
    it->second.overridden = false;
    return true;
}

// Searches the map directly instead of through FindAxis, so asking about a missing axis logs
// nothing.
bool Input::HasAxis(std::string_view name) const {
    return state_->axes.find(name) != state_->axes.end();
}

bool Input::GetButton(std::string_view name) const {
    const ButtonDef* button = state_->FindButton(name);
    return button != nullptr && !state_->captured && button->held;
}

bool Input::GetButtonDown(std::string_view name) const {
    const ButtonDef* button = state_->FindButton(name);
    return button != nullptr && !state_->captured && button->down;
}

bool Input::GetButtonUp(std::string_view name) const {
    const ButtonDef* button = state_->FindButton(name);
    return button != nullptr && !state_->captured && button->up;
}

void Input::DefineButton(std::string name, std::vector<Key> keys, int mouseButton) {
    if (mouseButton < -1 || mouseButton >= kMouseButtonCount) {
        Log::Warning(
            fmt::format("input: button '{}' cannot use mouse button {} (0 left, 1 right, "
                        "2 middle); it is bound to its keys only",
                        name, mouseButton));
        mouseButton = -1;
    }
    // Creates the button or finds the existing one; name has been moved from after this, so the
    // warning that prints it must come earlier.
    ButtonDef& button = state_->buttons[std::move(name)];
    button.keys = std::move(keys);
    button.mouseButton = mouseButton;
    // Start from what the new sources already hold, so a rebinding does not invent a press.
    button.held =
        button.scripted.held || state_->AnyHeld(button.keys) ||
        (mouseButton >= 0 && state_->mouseButtons[static_cast<std::size_t>(mouseButton)].held);
}

// Goes through the same staging as a key, so true then false before the next BeginFrame still
// gives a one-frame press.
bool Input::SetButtonState(std::string_view name, bool down) {
    auto it = state_->buttons.find(name);
    if (it == state_->buttons.end()) {
        Log::Warning(
            fmt::format("input: cannot {} button '{}': there is no such button (defined: {})",
                        down ? "press" : "release", name, JoinNames(state_->buttons)));
        return false;
    }
    it->second.scripted.Report(down);
    return true;
}

bool Input::HasButton(std::string_view name) const {
    return state_->buttons.find(name) != state_->buttons.end();
}

glm::vec2 Input::MousePosition() const {
    return state_->mousePosition;
}

bool Input::GetMouseButton(int button) const {
    const EdgeState* state = state_->MouseState(button);
    return state != nullptr && !state_->captured && state->held;
}

bool Input::GetMouseButtonDown(int button) const {
    const EdgeState* state = state_->MouseState(button);
    return state != nullptr && !state_->captured && state->down;
}

bool Input::GetMouseButtonUp(int button) const {
    const EdgeState* state = state_->MouseState(button);
    return state != nullptr && !state_->captured && state->up;
}

// The mark is set on the stored slot, and the per-frame updates leave it alone; a later touch with
// the same id gets a new slot, unclaimed.
bool Input::ClaimTouch(int fingerId) {
    if (state_->captured) return false;
    TouchSlot* slot = state_->LiveTouch(fingerId);
    if (slot == nullptr) return false;
    slot->touch.claimed = true;
    return true;
}

int Input::TouchCount() const {
    return state_->captured ? 0 : static_cast<int>(state_->touches.size());
}

// Goes by TouchCount, so during a capture any index is out of range. The result is a copy: one
// taken before ClaimTouch does not show the claim.
Touch Input::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) {
        if (!state_->warnedTouchIndex) {
            state_->warnedTouchIndex = true;
            Log::Warning(fmt::format("input: there is no touch {} (there are {} this frame)", index,
                                     TouchCount()));
        }
        return Touch{};
    }
    return state_->touches[static_cast<std::size_t>(index)].touch;
}

void Input::OnKey(Key key, bool down) {
    const auto index = static_cast<std::size_t>(key);
    if (index == 0 || index >= kKeyCount) return;
    state_->keys[index].Report(down);
}

// Overwrites the earlier staged position, unlike the wheel, whose deltas are summed until
// DeriveFrame takes them.
void Input::OnMouseMove(glm::vec2 position) {
    state_->stagedMousePosition = position;
    state_->stagedMouseMove = true;
}

void Input::OnMouseButton(int button, bool down) {
    if (button < 0 || button >= kMouseButtonCount) return;
    state_->mouseButtons[static_cast<std::size_t>(button)].Report(down);
}

void Input::OnMouseWheel(float delta) {
    state_->stagedWheel += delta;
}

// Nothing is filtered at this point, because whether an event applies depends on the ones queued
// before it; ApplyTouch decides that on replay.
void Input::OnTouch(int fingerId, TouchPhase phase, glm::vec2 position) {
    state_->stagedTouches.push_back(TouchEvent{fingerId, phase, position});
}

}  // namespace engine
