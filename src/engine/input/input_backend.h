#pragma once
// Where input comes from: the platform layer (a window, a phone's touch screen) or the
// automation's ScriptedInput. Input::BeginFrame calls Poll once a frame; the backend reports what
// happened since the last call through Input's On* methods, in the order it happened.
//
//   class WindowInput : public engine::InputBackend {
//   public:
//       void Poll(engine::Input& input) override {
//           for (const WindowEvent& e : window_.DrainEvents()) {
//               if (e.isKey) input.OnKey(e.key, e.pressed);
//           }
//       }
//   };
//
// A backend reports state changes, not state: a key that stays held is reported once, when it
// goes down. Positions are in pixels with the origin at the bottom-left of the screen; a backend
// whose platform counts from the top flips y before reporting.

namespace engine {

class Input;

class InputBackend {
public:
    virtual ~InputBackend();

    // Reports every change since the previous call to `input`. Called from Input::BeginFrame.
    virtual void Poll(Input& input) = 0;
};

}  // namespace engine
