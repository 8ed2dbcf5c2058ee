#pragma once
// The automation's input backend: a script (or a test) queues what the player does, and the next
// Input::BeginFrame applies it all, in the order it was queued.
//
//   engine::ScriptedInput scripted;
//   input.SetBackend(&scripted);
//   scripted.KeyDown(engine::Key::Space);
//   scripted.KeyUp(engine::Key::Space);  // a tap: Jump reads down for one frame, up the next
//   input.BeginFrame();
//
// Nothing reaches Input before that BeginFrame, so queueing during a frame cannot change what
// the rest of the frame sees.

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/input.h"
#include "engine/input/input_backend.h"
#include "engine/input/key.h"

namespace engine {

class ScriptedInput : public InputBackend {
public:
    void KeyDown(Key key);
    void KeyUp(Key key);
    // Sets a named axis's value until changed (Input::SetAxisValue); ClearAxis hands it back.
    void Axis(std::string name, float value);
    void ClearAxis(std::string name);
    // Presses or releases a named button (Input::SetButtonState).
    void Button(std::string name, bool down);
    // Pointer, in pixels from the bottom-left.
    void PointerMove(glm::vec2 position);
    void PointerButton(int button, bool down);
    void Wheel(float delta);
    // Fingers: begin, any number of moves, then end or cancel.
    void TouchBegin(int fingerId, glm::vec2 position);
    void TouchMove(int fingerId, glm::vec2 position);
    void TouchEnd(int fingerId, glm::vec2 position);
    void TouchCancel(int fingerId, glm::vec2 position);

    // Events queued and not yet applied.
    std::size_t PendingCount() const { return events_.size(); }

    // Applies every queued event to `input`, oldest first, and empties the queue.
    void Poll(Input& input) override;

private:
    struct KeyEvent {
        Key key;
        bool down;
    };
    struct AxisEvent {
        std::string name;
        float value;
        bool clear;
    };
    struct ButtonEvent {
        std::string name;
        bool down;
    };
    struct PointerMoveEvent {
        glm::vec2 position;
    };
    struct PointerButtonEvent {
        int button;
        bool down;
    };
    struct WheelEvent {
        float delta;
    };
    struct TouchEvent {
        int fingerId;
        TouchPhase phase;
        glm::vec2 position;
    };
    using Event = std::variant<KeyEvent, AxisEvent, ButtonEvent, PointerMoveEvent,
                               PointerButtonEvent, WheelEvent, TouchEvent>;

    std::vector<Event> events_;
};

}  // namespace engine
