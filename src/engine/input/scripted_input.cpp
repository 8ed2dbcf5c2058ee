/*
 * Turns each scripted call into a small event record at the end of one queue, which Poll later
 * replays through the matching Input call. The queueing methods check nothing: names, finger ids
 * and positions go on as given, so a release without a press reaches Input too. One queue serves
 * all kinds of event, so a key press queued between two touch moves is replayed between them.
 */
#include "engine/input/scripted_input.h"

#include <utility>

#include "engine/core/overloaded.h"

namespace engine {

void ScriptedInput::KeyDown(Key key) {
    events_.emplace_back(KeyEvent{key, true});
}

void ScriptedInput::KeyUp(Key key) {
    events_.emplace_back(KeyEvent{key, false});
}

void ScriptedInput::Axis(std::string name, float value) {
    events_.emplace_back(AxisEvent{std::move(name), value, false});
}

void ScriptedInput::ClearAxis(std::string name) {
    // The 0.0f only fills the field, as Poll tests `clear` first. Axis(name, 0.0f) differs: it
    // goes to SetAxisValue and sets the axis to zero.
    events_.emplace_back(AxisEvent{std::move(name), 0.0f, true});
}

void ScriptedInput::Button(std::string name, bool down) {
    events_.emplace_back(ButtonEvent{std::move(name), down});
}

void ScriptedInput::PointerMove(glm::vec2 position) {
    events_.emplace_back(PointerMoveEvent{position});
}

void ScriptedInput::PointerButton(int button, bool down) {
    events_.emplace_back(PointerButtonEvent{button, down});
}

void ScriptedInput::Wheel(float delta) {
    events_.emplace_back(WheelEvent{delta});
}

void ScriptedInput::TouchBegin(int fingerId, glm::vec2 position) {
    events_.emplace_back(TouchEvent{fingerId, TouchPhase::Began, position});
}

void ScriptedInput::TouchMove(int fingerId, glm::vec2 position) {
    events_.emplace_back(TouchEvent{fingerId, TouchPhase::Moved, position});
}

void ScriptedInput::TouchEnd(int fingerId, glm::vec2 position) {
    events_.emplace_back(TouchEvent{fingerId, TouchPhase::Ended, position});
}

void ScriptedInput::TouchCancel(int fingerId, glm::vec2 position) {
    events_.emplace_back(TouchEvent{fingerId, TouchPhase::Canceled, position});
}

void ScriptedInput::Poll(Input& input) {
    // Unknown axis and button names are reported by Input itself, with the names it knows.
    for (const Event& event : events_) {
        // Every alternative of Event needs a lambda here; one left out fails to compile instead of
        // being dropped.
        std::visit(Overloaded{
                       [&](const KeyEvent& e) { input.OnKey(e.key, e.down); },
                       [&](const AxisEvent& e) {
                           if (e.clear) {
                               input.ClearAxisValue(e.name);
                           } else {
                               input.SetAxisValue(e.name, e.value);
                           }
                       },
                       [&](const ButtonEvent& e) { input.SetButtonState(e.name, e.down); },
                       [&](const PointerMoveEvent& e) { input.OnMouseMove(e.position); },
                       [&](const PointerButtonEvent& e) { input.OnMouseButton(e.button, e.down); },
                       [&](const WheelEvent& e) { input.OnMouseWheel(e.delta); },
                       [&](const TouchEvent& e) { input.OnTouch(e.fingerId, e.phase, e.position); },
                   },
                   event);
    }
    // Without this the same events would replay next frame. Nothing may queue during the loop
    // above, since growing the vector can invalidate its iterators.
    events_.clear();
}

}  // namespace engine
