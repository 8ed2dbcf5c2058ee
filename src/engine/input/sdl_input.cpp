#include "engine/input/sdl_input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr float kStandardGravity = SDL_STANDARD_GRAVITY;
constexpr float kRadiansToDegrees = 57.29577951308232f;

// SDL's stick and trigger values, -32768..32767, as -1..1.
float AxisUnit(Sint16 value) {
    return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
}

// 0 inside the dead zone, then rising to 1 at full travel, so that the first movement past the
// dead zone is small rather than a jump to the dead zone's size.
float BeyondDeadZone(float travel, float deadZone) {
    if (travel <= deadZone) return 0.0f;
    if (deadZone >= 1.0f) return 1.0f;
    return std::min((travel - deadZone) / (1.0f - deadZone), 1.0f);
}

// SDL's mouse buttons as the engine numbers them: 0 left, 1 right, 2 middle; -1 for the rest.
int EngineMouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Which way the screen's right points, in SDL's device axes (portrait: +x right, +y up, +z out of
// the screen; the axes turn with the device, not with the picture).
glm::vec3 ScreenRight(SDL_DisplayOrientation orientation) {
    switch (orientation) {
        case SDL_ORIENTATION_PORTRAIT:
            return {1.0f, 0.0f, 0.0f};
        case SDL_ORIENTATION_PORTRAIT_FLIPPED:
            return {-1.0f, 0.0f, 0.0f};
        case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
            // Left side up: the device's top is on the screen's right.
            return {0.0f, 1.0f, 0.0f};
        case SDL_ORIENTATION_LANDSCAPE:
        case SDL_ORIENTATION_UNKNOWN:
        default:
            // Right side up: the device's bottom is on the screen's right.
            return {0.0f, -1.0f, 0.0f};
    }
}

}  // namespace

SdlInput::SdlInput(SdlInputSettings settings) : settings_(settings) {
    // Room for a busy frame's events, so that collecting them never allocates once running.
    pending_.reserve(256);
}

SdlInput::~SdlInput() {
    // SDL may already be shut down (SDL_Quit closes everything itself); closing then would
    // touch freed handles.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) {
        for (SDL_GameController* controller : controllers_)
            SDL_GameControllerClose(controller);
    }
    if (ownSensor_ != nullptr && SDL_WasInit(SDL_INIT_SENSOR) != 0) SDL_SensorClose(ownSensor_);
}

void SdlInput::SetWindowSize(int width, int height) {
    windowSize_ = glm::ivec2(std::max(width, 1), std::max(height, 1));
}

void SdlInput::SetPixelsPerPoint(glm::vec2 ratio) {
    // A window not yet shown can report a size of 0; keep the last sensible ratio then.
    if (!(ratio.x > 0.0f && ratio.y > 0.0f) || !std::isfinite(ratio.x) || !std::isfinite(ratio.y))
        return;
    pixelsPerPoint_ = ratio;
}

bool SdlInput::OpenAccelerometer() {
    const int count = SDL_NumSensors();
    for (int i = 0; i < count; ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        SDL_Sensor* sensor = SDL_SensorOpen(i);
        if (sensor == nullptr) {
            Log::Warning(fmt::format("input: cannot open the accelerometer '{}': {}",
                                     SDL_SensorGetDeviceName(i), SDL_GetError()));
            continue;
        }
        UseAccelerometer(SDL_SensorGetInstanceID(sensor));
        ownSensor_ = sensor;
        Log::Info(
            fmt::format("input: tilt reads the accelerometer '{}'", SDL_SensorGetDeviceName(i)));
        return true;
    }
    Log::Info("input: no accelerometer; tilt follows the mouse across the window");
    return false;
}

void SdlInput::UseAccelerometer(SDL_SensorID instanceId) {
    if (ownSensor_ != nullptr && SDL_SensorGetInstanceID(ownSensor_) != instanceId) {
        SDL_SensorClose(ownSensor_);
        ownSensor_ = nullptr;
    }
    accelerometerId_ = instanceId;
}

void SdlInput::SetOrientation(SDL_DisplayOrientation orientation) {
    orientation_ = orientation;
}

// ----- Collecting ---------------------------------------------------------------------------

void SdlInput::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Input works out held keys itself; SDL's auto-repeat would only be noise.
            if (event.key.repeat != 0) break;
            const Key key = KeyFromScancode(event.key.keysym.scancode);
            if (key == Key::None) break;
            pending_.push_back({.kind = Kind::Key, .down = event.type == SDL_KEYDOWN, .key = key});
            break;
        }
        case SDL_MOUSEMOTION: {
            const glm::vec2 position =
                FlipY(static_cast<float>(event.motion.x) * pixelsPerPoint_.x,
                      static_cast<float>(event.motion.y) * pixelsPerPoint_.y);
            pending_.push_back({.kind = Kind::MouseMove, .position = position});
            // Only a real mouse stands in for the tilt: the mouse SDL makes of a first finger
            // is a thumb on the controls, which would steer wherever it rests.
            if (!HasAccelerometer() && event.motion.which != SDL_TOUCH_MOUSEID) {
                const float across =
                    windowSize_.x > 1 ? position.x / static_cast<float>(windowSize_.x - 1) : 0.5f;
                SetTilt(std::clamp(across * 2.0f - 1.0f, -1.0f, 1.0f));
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int button = EngineMouseButton(event.button.button);
            if (button < 0) break;
            pending_.push_back({.kind = Kind::MouseButton,
                                .down = event.type == SDL_MOUSEBUTTONDOWN,
                                .index = button});
            break;
        }
        case SDL_MOUSEWHEEL: {
            float amount = event.wheel.preciseY;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) amount = -amount;
            if (amount == 0.0f) break;  // sideways scrolling only
            pending_.push_back({.kind = Kind::Wheel, .amount = amount});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(event.tfinger);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            HandleControllerDevice(event.cdevice, true);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            HandleControllerDevice(event.cdevice, false);
            break;
        case SDL_CONTROLLERAXISMOTION:
            HandleControllerAxis(event.caxis);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
                jumpHeld_ = event.type == SDL_CONTROLLERBUTTONDOWN;
                pending_.push_back({.kind = Kind::Button, .down = jumpHeld_});
            }
            break;
        case SDL_SENSORUPDATE:
            if (event.sensor.which == accelerometerId_ && accelerometerId_ >= 0) {
                const glm::vec3 reading(event.sensor.data[0], event.sensor.data[1],
                                        event.sensor.data[2]);
                SetTilt(TiltFromAcceleration(reading, orientation_, settings_));
            }
            break;
        case SDL_DISPLAYEVENT:
            if (event.display.event == SDL_DISPLAYEVENT_ORIENTATION) {
                SetOrientation(static_cast<SDL_DisplayOrientation>(event.display.data1));
            }
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            ReportFocus(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            ReportFocus(true);
            break;
        default:
            break;
    }
}

void SdlInput::HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The event counts screen units; the drawable has pixelsPerPoint_ pixels to each.
            SetWindowSize(static_cast<int>(std::lround(event.data1 * pixelsPerPoint_.x)),
                          static_cast<int>(std::lround(event.data2 * pixelsPerPoint_.y)));
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            ReportFocus(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            ReportFocus(true);
            break;
        default:
            break;
    }
}

void SdlInput::HandleFinger(const SDL_TouchFingerEvent& event) {
    const bool down = event.type == SDL_FINGERDOWN;
    const int slot = FingerSlotFor(event.touchId, event.fingerId, down);
    if (slot < 0) return;  // more fingers than Input tracks, or one we never saw go down
    const glm::vec2 position(event.x * static_cast<float>(windowSize_.x - 1),
                             (1.0f - event.y) * static_cast<float>(windowSize_.y - 1));
    TouchPhase phase = TouchPhase::Moved;
    if (down) phase = TouchPhase::Began;
    if (event.type == SDL_FINGERUP) {
        phase = TouchPhase::Ended;
        fingers_[static_cast<std::size_t>(slot)].used = false;
    }
    fingers_[static_cast<std::size_t>(slot)].position = position;
    pending_.push_back({.kind = Kind::Touch, .index = slot, .phase = phase, .position = position});
}

int SdlInput::FingerSlotFor(SDL_TouchID touch, SDL_FingerID finger, bool claim) {
    int free = -1;
    for (std::size_t i = 0; i < fingers_.size(); ++i) {
        const FingerSlot& slot = fingers_[i];
        if (slot.used && slot.touch == touch && slot.finger == finger) return static_cast<int>(i);
        if (!slot.used && free < 0) free = static_cast<int>(i);
    }
    if (!claim || free < 0) return -1;
    fingers_[static_cast<std::size_t>(free)] = FingerSlot{true, touch, finger, {}};
    return free;
}

void SdlInput::HandleControllerDevice(const SDL_ControllerDeviceEvent& event, bool added) {
    if (added) {
        // `which` is the device index here: SDL announces every controller it sees, including
        // those plugged in before the game started.
        SDL_GameController* controller = SDL_GameControllerOpen(event.which);
        if (controller == nullptr) {
            Log::Warning(fmt::format("input: cannot open game controller {}: {}", event.which,
                                     SDL_GetError()));
            return;
        }
        controllers_.push_back(controller);
        Log::Info(fmt::format("input: game controller '{}' connected",
                              SDL_GameControllerName(controller)));
        return;
    }
    // `which` is the instance id once the controller is open.
    auto it = std::find_if(controllers_.begin(), controllers_.end(), [&](SDL_GameController* c) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == event.which;
    });
    if (it != controllers_.end()) {
        Log::Info(
            fmt::format("input: game controller '{}' disconnected", SDL_GameControllerName(*it)));
        SDL_GameControllerClose(*it);
        controllers_.erase(it);
    }
    if (!controllers_.empty()) return;
    // The last controller went: nothing may stay pushed or pressed by it.
    stick_ = glm::vec2(0.0f);
    throttle_ = 0.0f;
    brake_ = 0.0f;
    UpdateStickAxes();
    if (jumpHeld_) {
        jumpHeld_ = false;
        pending_.push_back({.kind = Kind::Button, .down = false});
    }
}

void SdlInput::HandleControllerAxis(const SDL_ControllerAxisEvent& event) {
    const float value = AxisUnit(event.value);
    switch (event.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            stick_.x = value;
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            stick_.y = -value;  // SDL counts down as positive; the game's "Vertical" is up
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            throttle_ = std::max(value, 0.0f);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            brake_ = std::max(value, 0.0f);
            break;
        default:
            return;
    }
    UpdateStickAxes();
}

void SdlInput::UpdateStickAxes() {
    // A radial dead zone: a stick pushed along a diagonal reads the same as along an axis.
    glm::vec2 stick(0.0f);
    const float travel = glm::length(stick_);
    if (travel > 0.0f) {
        stick = stick_ * (BeyondDeadZone(travel, settings_.stickDeadZone) / travel);
    }
    const float vertical = stick.y + BeyondDeadZone(throttle_, settings_.triggerDeadZone) -
                           BeyondDeadZone(brake_, settings_.triggerDeadZone);
    horizontal_.value = std::clamp(stick.x, -1.0f, 1.0f);
    horizontal_.dirty = true;
    vertical_.value = std::clamp(vertical, -1.0f, 1.0f);
    vertical_.dirty = true;
}

void SdlInput::SetTilt(float tilt) {
    tilt_.value = tilt;
    tilt_.dirty = true;
}

void SdlInput::ReportFocus(bool focused) {
    // Losing the window's focus and then going to the background is one loss.
    if (focused_ == focused) return;
    focused_ = focused;
    if (!focused) {
        // A phone in the background never sends the lifts of the fingers that were down.
        for (std::size_t i = 0; i < fingers_.size(); ++i) {
            FingerSlot& slot = fingers_[i];
            if (!slot.used) continue;
            slot.used = false;
            pending_.push_back({.kind = Kind::Touch,
                                .index = static_cast<int>(i),
                                .phase = TouchPhase::Canceled,
                                .position = slot.position});
        }
    }
    if (focusHandler_) focusHandler_(focused);
}

glm::vec2 SdlInput::FlipY(float x, float y) const {
    return {x, static_cast<float>(windowSize_.y - 1) - y};
}

// ----- Feeding ------------------------------------------------------------------------------

void SdlInput::Poll(Input& input) {
    if (!input.HasAxis(kTiltAxis)) {
        input.DefineAxis(std::string(kTiltAxis), {}, {});
        tilt_.dirty = true;
    }
    for (const Pending& p : pending_) {
        switch (p.kind) {
            case Kind::Key:
                input.OnKey(p.key, p.down);
                break;
            case Kind::MouseMove:
                input.OnMouseMove(p.position);
                break;
            case Kind::MouseButton:
                input.OnMouseButton(p.index, p.down);
                break;
            case Kind::Wheel:
                input.OnMouseWheel(p.amount);
                break;
            case Kind::Touch:
                input.OnTouch(p.index, p.phase, p.position);
                break;
            case Kind::Button:
                input.SetButtonState(kJumpButton, p.down);
                break;
        }
    }
    pending_.clear();

    ApplyAxis(input, kHorizontalAxis, horizontal_);
    ApplyAxis(input, kVerticalAxis, vertical_);
    if (tilt_.dirty) {
        // "Tilt" has no keys to hand back to: it always holds the last reading.
        input.SetAxisValue(kTiltAxis, tilt_.value);
        tilt_.dirty = false;
    }
}

void SdlInput::ApplyAxis(Input& input, std::string_view name, DrivenAxis& axis) {
    if (!axis.dirty) return;
    axis.dirty = false;
    if (axis.value != 0.0f) {
        input.SetAxisValue(name, axis.value);
        axis.overriding = true;
    } else if (axis.overriding) {
        input.ClearAxisValue(name);
        axis.overriding = false;
    }
}

// ----- Conversions ------------------------------------------------------------------------------

float SdlInput::TiltFromAcceleration(glm::vec3 acceleration, SDL_DisplayOrientation orientation,
                                     const SdlInputSettings& settings) {
    const float magnitude = glm::length(acceleration);
    // Falling (or a reading of nothing) says nothing about which way is down.
    if (!(magnitude > 0.1f * kStandardGravity)) return 0.0f;
    // Gravity reads as pointing up, so the edge that is tipped down has a negative component.
    const float sine =
        std::clamp(-glm::dot(acceleration, ScreenRight(orientation)) / magnitude, -1.0f, 1.0f);
    const float degrees = std::asin(sine) * kRadiansToDegrees;
    const float deadZone = std::max(settings.tiltDeadZoneDegrees, 0.0f);
    const float fullScale = settings.tiltFullScaleDegrees;
    const float past = std::abs(degrees) - deadZone;
    if (past <= 0.0f) return 0.0f;
    const float size = fullScale > deadZone ? std::min(past / (fullScale - deadZone), 1.0f) : 1.0f;
    return degrees < 0.0f ? -size : size;
}

Key SdlInput::KeyFromScancode(SDL_Scancode scancode) {
    const auto offset = [](SDL_Scancode code, SDL_Scancode first, Key firstKey) {
        return static_cast<Key>(static_cast<int>(firstKey) + (code - first));
    };
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return offset(scancode, SDL_SCANCODE_A, Key::A);
    }
    // SDL orders the digit row 1..9, 0, as the keyboard does.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return offset(scancode, SDL_SCANCODE_1, Key::Alpha1);
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return offset(scancode, SDL_SCANCODE_F1, Key::F1);
    }
    switch (scancode) {
        case SDL_SCANCODE_0:
            return Key::Alpha0;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Return;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:  // a phone's back button
            return Key::Escape;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_LEFT:
            return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return Key::RightArrow;
        case SDL_SCANCODE_UP:
            return Key::UpArrow;
        case SDL_SCANCODE_DOWN:
            return Key::DownArrow;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightControl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        default:
            return Key::None;
    }
}

}  // namespace engine
