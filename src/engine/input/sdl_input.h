#pragma once
// The input backend of windowed runs: SDL's events become the engine's keys, pointer, touches,
// named axes and buttons.
//
// Implements:
//   [x] keyboard        scancodes (the key's place, whatever the layout) -> engine::Key;
//                       auto-repeat is dropped
//   [x] mouse           motion, buttons (left 0, right 1, middle 2), wheel (flipped wheels
//                       unflipped); y counted from the bottom of the window
//   [x] touch screen    SDL's normalised fingers -> pixels, finger ids kept small and stable
//   [x] game controller left stick -> "Horizontal"/"Vertical" with a radial dead zone, right
//                       trigger pushes "Vertical" up (throttle), left pulls it down (brake),
//                       button A -> "Jump"; controllers are opened as they are plugged in
//   [x] accelerometer   the first one SDL has, as the axis "Tilt" (-1 left .. +1 right, like a
//                       steering wheel) for the screen's orientation; without one, "Tilt"
//                       follows a mouse across the window (not the mouse SDL makes of a
//                       finger: without a sensor, a phone's tilt reads level)
//   [x] focus           window focus lost/gained, app to background/foreground ->
//                       App::NotifyFocus, and the prefs are saved when focus goes
//   [ ] text input, IME, joysticks that are not game controllers, gyroscopes
//
//   engine::SdlInput sdl;
//   sdl.SetWindowSize(width, height);
//   sdl.OpenAccelerometer();             // after SDL_Init(... | SDL_INIT_SENSOR)
//   input.SetBackend(&sdl);
//   for (;;) {
//       SDL_Event event;
//       while (SDL_PollEvent(&event)) sdl.HandleEvent(event);
//       engine.Step(dt);                 // Input::BeginFrame polls what was collected
//   }
//
// HandleEvent only collects: nothing reaches Input before its next BeginFrame, so every query in
// a frame agrees. Focus changes are the exception: they go to the running engine's App at once,
// because a phone may suspend the app before another frame runs, and the prefs must be on disk
// by then. Listeners hear a loss first, then the prefs are saved, so whatever they store on the
// way out is saved too.
//
// Axes the controller drives are overridden (Input::SetAxisValue) only while the stick or a
// trigger is off centre; back in the dead zone they are handed back (ClearAxisValue), so the
// keyboard and the on-screen controls keep working. The mouse events SDL makes from a first
// finger pass through as mouse events: pointer-driven screens work on phones unchanged.
//
// Pixels: the window's drawable size as it was told (or as the last resize event said, times the
// pixels per point); mouse events are scaled from SDL's screen units into it. Row 0 is the bottom
// row, so a window h rows high spans y 0 .. h-1.

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

#include "engine/input/input.h"
#include "engine/input/input_backend.h"
#include "engine/input/key.h"

namespace engine {

struct SdlInputSettings {
    // Stick travel (0..1 of full) that reads as centred; beyond it the stick rescales to 0..1.
    float stickDeadZone = 0.2f;
    // Trigger travel (0..1) that reads as released.
    float triggerDeadZone = 0.1f;
    // Degrees of tilt that give a full "Tilt" of ±1.
    float tiltFullScaleDegrees = 30.0f;
    // Degrees of tilt around level that read as 0, so a phone held by hand drives straight.
    float tiltDeadZoneDegrees = 3.0f;
};

class SdlInput : public InputBackend {
public:
    static constexpr std::string_view kTiltAxis = "Tilt";
    static constexpr std::string_view kJumpButton = "Jump";
    static constexpr std::string_view kHorizontalAxis = "Horizontal";
    static constexpr std::string_view kVerticalAxis = "Vertical";

    explicit SdlInput(SdlInputSettings settings = {});
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // The window's size in pixels, for flipping y and placing fingers. Resize events update it.
    void SetWindowSize(int width, int height);
    glm::ivec2 WindowSize() const { return windowSize_; }
    // Pixels per screen unit of SDL's mouse and window events: 1 on most screens, 2 on a HiDPI
    // one whose drawable is twice the window's size. Mouse positions are scaled by it, so the
    // pointer lands where the interface was drawn.
    void SetPixelsPerPoint(glm::vec2 ratio);

    // Opens the first accelerometer SDL knows (SDL_INIT_SENSOR must be initialised). False, and
    // logged, when there is none: "Tilt" then follows the mouse.
    bool OpenAccelerometer();
    // Takes accelerometer readings from the sensor with this instance id, opened by someone
    // else (OpenAccelerometer uses it too). -1 stops: "Tilt" follows the mouse again.
    void UseAccelerometer(SDL_SensorID instanceId);
    bool HasAccelerometer() const { return accelerometerId_ >= 0; }
    // How the screen is turned, for reading the accelerometer; SDL's display orientation events
    // update it. Unknown counts as landscape, the game's way up.
    void SetOrientation(SDL_DisplayOrientation orientation);

    // Who hears that the game lost the player's attention (false: the window lost its focus, the
    // app went to the background) or got it back (true). Repeats of the current state are
    // dropped. The runner installs it: the app's focus listeners, the prefs' saving.
    void SetFocusHandler(std::function<void(bool focused)> handler) {
        focusHandler_ = std::move(handler);
    }

    // Collects one event. Events of other kinds are ignored.
    void HandleEvent(const SDL_Event& event);

    // Feeds everything collected since the last call to `input`, in the order it happened, and
    // adds the axis "Tilt" to it the first time (an axis with no keys, driven by this backend).
    void Poll(Input& input) override;

    // The tilt of an accelerometer reading (m/s², SDL's device axes, gravity read as pointing
    // up) for a screen turned `orientation`: +1 when the right edge is tipped down by the full
    // scale or more, -1 for the left edge, 0 within the dead zone or in free fall.
    static float TiltFromAcceleration(glm::vec3 acceleration, SDL_DisplayOrientation orientation,
                                      const SdlInputSettings& settings);
    // The engine's key for an SDL scancode; Key::None for keys the engine does not know.
    static Key KeyFromScancode(SDL_Scancode scancode);

private:
    enum class Kind : std::uint8_t { Key, MouseMove, MouseButton, Wheel, Touch, Button };
    struct Pending {
        Kind kind;
        bool down = false;
        Key key = Key::None;
        int index = 0;  // mouse button, finger id
        TouchPhase phase = TouchPhase::Began;
        glm::vec2 position{0.0f};
        float amount = 0.0f;
    };
    struct FingerSlot {
        bool used = false;
        SDL_TouchID touch = 0;
        SDL_FingerID finger = 0;
        glm::vec2 position{0.0f};  // where it was last reported
    };
    // One controlled axis: the value to report, and whether we hold its override.
    struct DrivenAxis {
        float value = 0.0f;
        bool dirty = false;
        bool overriding = false;
    };

    void HandleWindowEvent(const SDL_WindowEvent& event);
    void HandleFinger(const SDL_TouchFingerEvent& event);
    void HandleControllerAxis(const SDL_ControllerAxisEvent& event);
    void HandleControllerDevice(const SDL_ControllerDeviceEvent& event, bool added);
    void ReportFocus(bool focused);
    void UpdateStickAxes();
    void SetTilt(float tilt);
    glm::vec2 FlipY(float x, float y) const;
    int FingerSlotFor(SDL_TouchID touch, SDL_FingerID finger, bool claim);
    static void ApplyAxis(Input& input, std::string_view name, DrivenAxis& axis);

    SdlInputSettings settings_;
    std::function<void(bool)> focusHandler_;
    bool focused_ = true;
    glm::ivec2 windowSize_{1, 1};
    glm::vec2 pixelsPerPoint_{1.0f, 1.0f};
    std::vector<Pending> pending_;
    std::array<FingerSlot, Input::kMaxTouches> fingers_{};

    std::vector<SDL_GameController*> controllers_;
    glm::vec2 stick_{0.0f};  // raw, -1..1, y up
    float throttle_ = 0.0f;  // raw triggers, 0..1
    float brake_ = 0.0f;
    bool jumpHeld_ = false;  // by a controller's A
    DrivenAxis horizontal_;
    DrivenAxis vertical_;

    SDL_Sensor* ownSensor_ = nullptr;
    SDL_SensorID accelerometerId_ = -1;
    SDL_DisplayOrientation orientation_ = SDL_ORIENTATION_LANDSCAPE;
    DrivenAxis tilt_;
};

}  // namespace engine
