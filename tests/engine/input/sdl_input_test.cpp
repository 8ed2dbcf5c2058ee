/*
 * Feeds hand-built SDL events to an SdlInput backend and checks what Input then reports for keys,
 * pointer, touches, axes, buttons and tilt. Builder functions fill in an event, and Frame passes a
 * batch to HandleEvent before calling BeginFrame, because input shows up only once a frame starts.
 * State lasts from one Frame call to the next within a test, so several loops release what they
 * pressed before the next case. The tilt formula is tested directly through a static function,
 * while the focus tests add a real engine, since focus changes reach its App at once.
 */
#include "engine/input/sdl_input.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"

namespace engine {
namespace {

// Events are built by hand, as SDL would deliver them: no window or device is needed.
SDL_Event Blank(Uint32 type) {
    SDL_Event e;
    // SDL_Event is a union, so all of it is cleared here. A field that a builder leaves alone then
    // reads as zero rather than stack garbage.
    std::memset(&e, 0, sizeof e);
    e.type = type;
    return e;
}

// Only the scancode names the key. keysym.sym stays zero, so a backend that went by the
// layout-dependent keycode would recognise nothing.
SDL_Event KeyEvent(bool down, SDL_Scancode scancode, bool repeat = false) {
    SDL_Event e = Blank(down ? SDL_KEYDOWN : SDL_KEYUP);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = scancode;
    return e;
}

// `which` SDL_TOUCH_MOUSEID: the mouse SDL makes of a finger.
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e = Blank(SDL_MOUSEMOTION);
    e.motion.which = which;
    // Coordinates as SDL gives them, with y growing downwards. xrel and yrel stay zero, so the
    // "Mouse X" and "Mouse Y" values expected below have to come from the difference between two
    // positions.
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event MouseButton(bool down, Uint8 button) {
    SDL_Event e = Blank(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP);
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

SDL_Event Wheel(float y, bool flipped = false) {
    SDL_Event e = Blank(SDL_MOUSEWHEEL);
    // The cast drops the fraction: a scroll of 0.25 leaves wheel.y at 0, and preciseY alone
    // carries it. The touchpad case in the wheel test therefore passes only if the backend reads
    // preciseY.
    e.wheel.y = static_cast<Sint32>(y);
    e.wheel.preciseY = y;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return e;
}

// x and y are fractions of the window, 0 to 1 from the top left, not pixels. The touch device is
// the same for every finger, so fingerId alone tells them apart.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e = Blank(type);
    e.tfinger.touchId = 77;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Takes SDL's raw range: -32768 to 32767 for a stick, 0 to 32767 for a trigger. No controller is
// opened in these tests, so the backend has to accept axis events without one.
SDL_Event ControllerAxis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e = Blank(SDL_CONTROLLERAXISMOTION);
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

SDL_Event ControllerButton(bool down, SDL_GameControllerButton button) {
    SDL_Event e = Blank(down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP);
    e.cbutton.button = static_cast<Uint8>(button);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

SDL_Event Accelerometer(SDL_SensorID which, glm::vec3 reading) {
    SDL_Event e = Blank(SDL_SENSORUPDATE);
    e.sensor.which = which;
    e.sensor.data[0] = reading.x;
    e.sensor.data[1] = reading.y;
    e.sensor.data[2] = reading.z;
    return e;
}

// For SDL_WINDOWEVENT_SIZE_CHANGED data1 and data2 are the new width and height in screen units;
// the focus events leave them at zero.
SDL_Event WindowEvent(SDL_WindowEventID id, int data1 = 0, int data2 = 0) {
    SDL_Event e = Blank(SDL_WINDOWEVENT);
    e.window.event = static_cast<Uint8>(id);
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

SDL_Event Orientation(SDL_DisplayOrientation orientation) {
    SDL_Event e = Blank(SDL_DISPLAYEVENT);
    e.display.event = SDL_DISPLAYEVENT_ORIENTATION;
    e.display.data1 = orientation;
    return e;
}

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// Length of a reading taken at rest, in m/s². Multiplying it by the cosine and sine of an angle
// splits gravity between two device axes.
constexpr float kG = SDL_STANDARD_GRAVITY;

class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Silences the console only: messages can still be found with Log::Contains, which the
        // controller test relies on.
        Log::SetConsoleEnabled(false);
        // There is no window to ask, so the size is given by hand. Flipping y, placing fingers and
        // steering by mouse all depend on it.
        sdl.SetWindowSize(kWidth, kHeight);
        input.SetBackend(&sdl);
    }

    // Hands the events to the backend, then starts a frame, as the main loop does.
    void Frame(const std::vector<SDL_Event>& events = {}) {
        for (const SDL_Event& e : events)
            sdl.HandleEvent(e);
        // Starts one frame however many events were passed. Events in one call therefore share a
        // frame, and a call without events lets "went down" and "went up" states expire while held
        // ones stay.
        input.BeginFrame();
    }

    // Declared before input so that it is destroyed after it, since input is given a pointer to
    // this backend in SetUp.
    SdlInput sdl;
    Input input;
};

// --- Keyboard ---

struct ScancodeCase {
    SDL_Scancode scancode;
    Key key;
};

// Takes each key through three frames: pressed, held without any event, released. The release also
// matters to the next case, because some scancodes share a key: if Return were still held, keypad
// Enter would not count as a new press.
TEST_F(SdlInputTest, ScancodesBecomeTheEngineKeysHeldUntilReleased) {
    const std::vector<ScancodeCase> cases = {
        {SDL_SCANCODE_A, Key::A},
        {SDL_SCANCODE_N, Key::N},
        {SDL_SCANCODE_Z, Key::Z},
        {SDL_SCANCODE_1, Key::Alpha1},
        {SDL_SCANCODE_9, Key::Alpha9},
        {SDL_SCANCODE_0, Key::Alpha0},
        {SDL_SCANCODE_F1, Key::F1},
        {SDL_SCANCODE_F9, Key::F9},
        {SDL_SCANCODE_F12, Key::F12},
        {SDL_SCANCODE_SPACE, Key::Space},
        {SDL_SCANCODE_RETURN, Key::Return},
        {SDL_SCANCODE_KP_ENTER, Key::Return},
        {SDL_SCANCODE_ESCAPE, Key::Escape},
        {SDL_SCANCODE_AC_BACK, Key::Escape},
        {SDL_SCANCODE_BACKSPACE, Key::Backspace},
        {SDL_SCANCODE_TAB, Key::Tab},
        {SDL_SCANCODE_LEFT, Key::LeftArrow},
        {SDL_SCANCODE_RIGHT, Key::RightArrow},
        {SDL_SCANCODE_UP, Key::UpArrow},
        {SDL_SCANCODE_DOWN, Key::DownArrow},
        {SDL_SCANCODE_LSHIFT, Key::LeftShift},
        {SDL_SCANCODE_RSHIFT, Key::RightShift},
        {SDL_SCANCODE_LCTRL, Key::LeftControl},
        {SDL_SCANCODE_RCTRL, Key::RightControl},
        {SDL_SCANCODE_LALT, Key::LeftAlt},
        {SDL_SCANCODE_RALT, Key::RightAlt},
    };
    for (const ScancodeCase& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        EXPECT_EQ(SdlInput::KeyFromScancode(c.scancode), c.key);
        Frame({KeyEvent(true, c.scancode)});
        EXPECT_TRUE(input.GetKeyDown(c.key));
        Frame();
        EXPECT_TRUE(input.GetKey(c.key));
        EXPECT_FALSE(input.GetKeyDown(c.key));
        Frame({KeyEvent(false, c.scancode)});
        EXPECT_TRUE(input.GetKeyUp(c.key));
        EXPECT_FALSE(input.GetKey(c.key));
    }
}

// Keypad 5 must not pass for Key::Alpha5, even though keypad Enter does pass for Key::Return.
TEST_F(SdlInputTest, KeysTheEngineDoesNotKnowAreDropped) {
    for (SDL_Scancode scancode : {SDL_SCANCODE_F13, SDL_SCANCODE_KP_5, SDL_SCANCODE_CAPSLOCK}) {
        EXPECT_EQ(SdlInput::KeyFromScancode(scancode), Key::None) << scancode;
    }
}

// The release and the late repeat arrive in the same frame, and the repeat is an ordinary
// SDL_KEYDOWN apart from its repeat flag. If the flag were ignored, the key would end the frame
// held with no release left to come.
TEST_F(SdlInputTest, AutoRepeatIsNotAPressAndDoesNotKeepAReleasedKeyDown) {
    Frame({KeyEvent(true, SDL_SCANCODE_SPACE)});
    // The key comes up; a late repeat of it must not press it again.
    Frame({KeyEvent(false, SDL_SCANCODE_SPACE), KeyEvent(true, SDL_SCANCODE_SPACE, true)});
    EXPECT_FALSE(input.GetKey(Key::Space));
    EXPECT_FALSE(input.GetButton("Jump"));
}

TEST_F(SdlInputTest, NothingReachesInputBeforeTheNextFrame) {
    sdl.HandleEvent(KeyEvent(true, SDL_SCANCODE_W));
    EXPECT_FALSE(input.GetKey(Key::W));
    input.BeginFrame();
    EXPECT_TRUE(input.GetKey(Key::W));
    EXPECT_EQ(input.GetAxis("Vertical"), 1.0f);
}

// --- Mouse ---

TEST_F(SdlInputTest, MousePositionCountsRowsFromTheBottomOfTheWindow) {
    // The window's top row is height - 1 - 0 = 599. Row 100 below becomes 599 - 100 = 499, and the
    // difference between the two is the -100 expected of "Mouse Y".
    Frame({MouseMotion(10, 0)});
    EXPECT_EQ(input.MousePosition(), glm::vec2(10.0f, kHeight - 1));
    // Moving down the screen is a negative "Mouse Y", as the camera expects of a mouse.
    Frame({MouseMotion(30, 100)});
    EXPECT_EQ(input.MousePosition(), glm::vec2(30.0f, kHeight - 101));
    EXPECT_EQ(input.GetAxis("Mouse X"), 20.0f);
    EXPECT_EQ(input.GetAxis("Mouse Y"), -100.0f);
}

// The resize and the motion share a frame, so the new height must already count for the event that
// follows it: 720 - 1 - 0 = 719, where the old height would give 599.
TEST_F(SdlInputTest, AResizedWindowFlipsWithItsNewHeight) {
    Frame({WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1280, 720), MouseMotion(0, 0)});
    EXPECT_EQ(sdl.WindowSize(), glm::ivec2(1280, 720));
    EXPECT_EQ(input.MousePosition().y, 719.0f);
}

TEST_F(SdlInputTest, OnAHiDpiScreenTheMouseIsCountedInDrawablePixels) {
    // A window of 640 x 360 screen units whose drawable has two pixels to each.
    sdl.SetWindowSize(1280, 720);
    // Positions are scaled first and flipped afterwards. With two pixels per unit, column 10
    // becomes 20, and row 180 becomes 360 and then 719 - 360 = 359.
    sdl.SetPixelsPerPoint({2.0f, 2.0f});
    Frame({MouseMotion(10, 0)});
    EXPECT_EQ(input.MousePosition(), glm::vec2(20.0f, 719.0f));
    Frame({MouseMotion(320, 180)});
    EXPECT_EQ(input.MousePosition(), glm::vec2(640.0f, 359.0f)) << "the middle stays the middle";

    // A resize reported in screen units becomes the drawable's size.
    Frame({WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 450), MouseMotion(0, 0)});
    // SetWindowSize takes drawable pixels, but the event carries screen units, so 800 x 450 is
    // multiplied by the ratio of 2 on each axis.
    EXPECT_EQ(sdl.WindowSize(), glm::ivec2(1600, 900));
    EXPECT_EQ(input.MousePosition().y, 899.0f);

    // Accepting a zero ratio would collapse every later position to column 0. Keeping the old one
    // still turns 10 into 20.
    sdl.SetPixelsPerPoint({0.0f, 0.0f});  // a window not shown yet: the ratio stays
    Frame({MouseMotion(10, 0)});
    EXPECT_EQ(input.MousePosition().x, 20.0f);
}

struct MouseButtonCase {
    Uint8 sdlButton;
    int engineButton;  // -1: not reported
    const char* namedButton;
};

// SDL numbers the buttons left 1, middle 2, right 3, while the engine uses left 0, right 1, middle
// 2. Subtracting one would swap right and middle, so the mapping needs a case for each.
TEST_F(SdlInputTest, MouseButtonsMapToLeftRightMiddle) {
    const std::vector<MouseButtonCase> cases = {
        {SDL_BUTTON_LEFT, 0, "Fire1"},
        {SDL_BUTTON_RIGHT, 1, "Fire2"},
        {SDL_BUTTON_MIDDLE, 2, "Fire3"},
        {SDL_BUTTON_X1, -1, nullptr},
    };
    for (const MouseButtonCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.sdlButton));
        Frame({MouseButton(true, c.sdlButton)});
        // Every button is checked, not just the expected one. For the X1 button engineButton is
        // -1, which no b equals, so the loop then requires that nothing is pressed.
        for (int b = 0; b < Input::kMouseButtonCount; ++b) {
            EXPECT_EQ(input.GetMouseButton(b), b == c.engineButton) << "button " << b;
        }
        if (c.namedButton != nullptr) {
            EXPECT_TRUE(input.GetButtonDown(c.namedButton));
        }
        Frame({MouseButton(false, c.sdlButton)});
        for (int b = 0; b < Input::kMouseButtonCount; ++b)
            EXPECT_FALSE(input.GetMouseButton(b));
    }
}

struct WheelCase {
    const char* name;
    std::vector<SDL_Event> events;
    float scroll;
};

// Away from the player is positive. A flipped wheel reports the opposite sign, so its -1 must come
// out as 1.
TEST_F(SdlInputTest, TheWheelAddsUpWithinAFrameAndUnflipsFlippedWheels) {
    const std::vector<WheelCase> cases = {
        {"one notch away from the player", {Wheel(1.0f)}, 1.0f},
        {"two notches towards", {Wheel(-1.0f), Wheel(-1.0f)}, -2.0f},
        {"a touchpad's fractions", {Wheel(0.25f), Wheel(0.5f)}, 0.75f},
        {"a flipped wheel's notch away", {Wheel(-1.0f, true)}, 1.0f},
        {"sideways scrolling only", {Wheel(0.0f)}, 0.0f},
    };
    for (const WheelCase& c : cases) {
        SCOPED_TRACE(c.name);
        Frame(c.events);
        EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), c.scroll);
        // A scroll belongs to the frame it arrived in. If the sum were not reset, one notch would
        // go on scrolling every frame.
        Frame();
        EXPECT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.0f);
    }
}

// --- Touch ---

TEST_F(SdlInputTest, FingersArePlacedInPixelsFromTheBottomLeft) {
    // The range 0 to 1 runs from the first pixel to the last, hence size - 1. Here x is 0.25 * 799
    // = 199.75 and y, flipped, is 0.75 * 599 = 449.25.
    Frame({Finger(SDL_FINGERDOWN, 5001, 0.25f, 0.25f)});
    ASSERT_EQ(input.TouchCount(), 1);
    Touch touch = input.GetTouch(0);
    EXPECT_EQ(touch.phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(touch.position.x, 0.25f * (kWidth - 1));
    EXPECT_FLOAT_EQ(touch.position.y, 0.75f * (kHeight - 1));

    Frame({Finger(SDL_FINGERMOTION, 5001, 0.5f, 0.0f)});
    touch = input.GetTouch(0);
    EXPECT_EQ(touch.phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(touch.position.y, kHeight - 1);
    EXPECT_FLOAT_EQ(touch.deltaPosition.x, 0.25f * (kWidth - 1));
    // Positive, because the finger moved from 0.25 to 0 in SDL's downward y, which is up for the
    // engine.
    EXPECT_FLOAT_EQ(touch.deltaPosition.y, 0.25f * (kHeight - 1));

    Frame({Finger(SDL_FINGERUP, 5001, 0.5f, 0.0f)});
    // A lifted finger is still listed for one frame so that the game can see TouchPhase::Ended; it
    // is gone in the next.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(SdlInputTest, SdlFingerIdsBecomeSmallIdsThatAFreedFingerGivesBack) {
    // SDL's ids are large and arbitrary; the game's stay 0..kMaxTouches-1.
    Frame({Finger(SDL_FINGERDOWN, 900001, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 42, 0.9f, 0.9f)});
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);

    Frame({Finger(SDL_FINGERUP, 900001, 0.1f, 0.1f)});
    // The lift above had a frame of its own, so its Ended touch has left the list by now. Touches
    // are listed in order of arrival and not by id, which puts the new finger at index 1 although
    // its id is 0.
    Frame({Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f)});
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 1);  // the one still down keeps its id
    EXPECT_EQ(input.GetTouch(1).fingerId, 0);  // the new one takes the freed id
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
}

TEST_F(SdlInputTest, MovesAndLiftsOfUnknownFingersAreIgnored) {
    Frame({Finger(SDL_FINGERMOTION, 3, 0.5f, 0.5f), Finger(SDL_FINGERUP, 3, 0.5f, 0.5f)});
    EXPECT_EQ(input.TouchCount(), 0);
}

// --- Game controller ---

struct StickCase {
    const char* name;
    std::vector<SDL_Event> events;
    float horizontal;
    float vertical;
};

// Triggers feed the same axis as the stick's y, right adding and left subtracting, so both fully
// pressed give 0. Half right is 16384 / 32767, about 0.5, and (0.5 - 0.2) / 0.8 gives about 0.375.
// The drift of 5000 is about 0.15, below the dead zone of 0.2. The raw minimum -32768 lies one
// step beyond -32767, yet it must still end at exactly full travel within the tolerance.
TEST_F(SdlInputTest, TheLeftStickAndTriggersDriveHorizontalAndVertical) {
    // Default dead zones: stick 0.2, triggers 0.1; beyond them travel rescales to 0..1.
    const std::vector<StickCase> cases = {
        {"full right", {ControllerAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767)}, 1.0f, 0.0f},
        {"full left", {ControllerAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768)}, -1.0f, 0.0f},
        {"pushed away (SDL's negative y) is up",
         {ControllerAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768)},
         0.0f,
         1.0f},
        {"pulled back", {ControllerAxis(SDL_CONTROLLER_AXIS_LEFTY, 32767)}, 0.0f, -1.0f},
        {"half right rescales past the dead zone",
         {ControllerAxis(SDL_CONTROLLER_AXIS_LEFTX, 16384)},
         (16384.0f / 32767.0f - 0.2f) / 0.8f,
         0.0f},
        {"resting drift inside the dead zone",
         {ControllerAxis(SDL_CONTROLLER_AXIS_LEFTX, 5000)},
         0.0f,
         0.0f},
        {"right trigger is throttle",
         {ControllerAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767)},
         0.0f,
         1.0f},
        {"left trigger is brake",
         {ControllerAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767)},
         0.0f,
         -1.0f},
        {"both triggers cancel out",
         {ControllerAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767),
          ControllerAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767)},
         0.0f,
         0.0f},
    };
    for (const StickCase& c : cases) {
        SCOPED_TRACE(c.name);
        Frame(c.events);
        EXPECT_NEAR(input.GetAxis("Horizontal"), c.horizontal, 1e-5f);
        EXPECT_NEAR(input.GetAxis("Vertical"), c.vertical, 1e-5f);
        // Back to rest for the next case.
        Frame({ControllerAxis(SDL_CONTROLLER_AXIS_LEFTX, 0),
               ControllerAxis(SDL_CONTROLLER_AXIS_LEFTY, 0),
               ControllerAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0),
               ControllerAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0)});
    }
}

TEST_F(SdlInputTest, TheDeadZoneIsRoundSoDiagonalsAreNotCutOff) {
    // 0.17 on each axis is inside a square dead zone of 0.2 but 0.24 from the centre.
    const auto v = static_cast<Sint16>(0.17f * 32767.0f);
    // y is negated because SDL counts up as negative, which makes this a push up and to the right.
    Frame({ControllerAxis(SDL_CONTROLLER_AXIS_LEFTX, v),
           ControllerAxis(SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(-v))});
    EXPECT_GT(input.GetAxis("Horizontal"), 0.0f);
    EXPECT_GT(input.GetAxis("Vertical"), 0.0f);
    // Equal pushes must stay equal: the dead zone may shorten the stick's travel but not turn its
    // direction.
    EXPECT_NEAR(input.GetAxis("Horizontal"), input.GetAxis("Vertical"), 1e-6f);
}

TEST_F(SdlInputTest, ACentredStickHandsTheAxisBackToTheKeyboard) {
    Frame({KeyEvent(true, SDL_SCANCODE_RIGHT)});
    EXPECT_EQ(input.GetAxis("Horizontal"), 1.0f);
    Frame({ControllerAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768)});
    EXPECT_EQ(input.GetAxis("Horizontal"), -1.0f);  // the stick overrides while pushed
    // 300 is about 0.009 of full travel, well inside the dead zone. The backend has to clear its
    // override here; setting the axis to 0 instead would hide the arrow key that is still held.
    Frame({ControllerAxis(SDL_CONTROLLER_AXIS_LEFTX, 300)});
    EXPECT_EQ(input.GetAxis("Horizontal"), 1.0f);  // the key, still held, counts again
}

TEST_F(SdlInputTest, AControllerAtRestLeavesOtherOverridesAlone) {
    // An on-screen stick sets the axis; a controller that only drifts inside its dead zone
    // never took the axis, so it must not hand it back either.
    input.SetAxisValue("Horizontal", 0.5f);
    // A frame without controller events comes first, so polling alone is also shown to leave the
    // value in place.
    Frame();
    Frame({ControllerAxis(SDL_CONTROLLER_AXIS_LEFTX, 300)});
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.5f);
}

TEST_F(SdlInputTest, ButtonAIsJump) {
    Frame({ControllerButton(true, SDL_CONTROLLER_BUTTON_A)});
    EXPECT_TRUE(input.GetButtonDown("Jump"));
    Frame({ControllerButton(true, SDL_CONTROLLER_BUTTON_B)});
    EXPECT_TRUE(input.GetButton("Jump"));
    Frame({ControllerButton(false, SDL_CONTROLLER_BUTTON_B)});
    EXPECT_TRUE(input.GetButton("Jump"));  // B is not A
    Frame({ControllerButton(false, SDL_CONTROLLER_BUTTON_A)});
    EXPECT_TRUE(input.GetButtonUp("Jump"));
}

// Unplugging brings no centring or release events, so the backend itself has to clear both axes
// and let go of Jump. Otherwise the game would keep driving with nobody at the controls.
TEST_F(SdlInputTest, UnpluggingTheLastControllerLetsGoOfEverythingItHeld) {
    Frame({ControllerAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767),
           ControllerAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767),
           ControllerButton(true, SDL_CONTROLLER_BUTTON_A)});
    ASSERT_EQ(input.GetAxis("Horizontal"), 1.0f);
    SDL_Event removed = Blank(SDL_CONTROLLERDEVICEREMOVED);
    // No controller was opened under this id, so none is left after the event. The held state must
    // go even though the id matches nothing.
    removed.cdevice.which = 12;
    Frame({removed});
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
    EXPECT_FALSE(input.GetButton("Jump"));
}

TEST_F(SdlInputTest, AControllerThatCannotBeOpenedIsLogged) {
    // Empties the log so that the message found below can only come from this test's event.
    Log::ClearMemory();
    SDL_Event added = Blank(SDL_CONTROLLERDEVICEADDED);
    // For an added device `which` is a device index, whereas for a removed one it is an instance
    // id.
    added.cdevice.which = 3;  // no such device: SDL's controllers are not even started
    Frame({added});
    EXPECT_TRUE(Log::Contains("cannot open game controller 3"));
}

// --- Tilt ---

TEST_F(SdlInputTest, TiltIsAnAxisOnInputFromTheFirstPoll) {
    // Input has no such axis of its own. It appears when the backend is polled by the first
    // BeginFrame, and reads 0 until a mouse or sensor says otherwise.
    EXPECT_FALSE(input.HasAxis("Tilt"));
    Frame();
    EXPECT_TRUE(input.HasAxis("Tilt"));
    EXPECT_EQ(input.GetAxis("Tilt"), 0.0f);
}

struct MouseTiltCase {
    int x;
    float tilt;
};

// The window's width maps to -1..1 as 2 * x / (width - 1) - 1, clamped at both ends. Column 200
// gives 400 / 799 - 1, about -0.499, which is why the tolerance is 1e-3; columns -20 and 850 lie
// outside the window and stop at the ends.
TEST_F(SdlInputTest, WithoutAnAccelerometerTiltFollowsTheMouseAcrossTheWindow) {
    ASSERT_FALSE(sdl.HasAccelerometer());
    const std::vector<MouseTiltCase> cases = {
        {0, -1.0f}, {kWidth - 1, 1.0f}, {200, -0.5f}, {-20, -1.0f}, {kWidth + 50, 1.0f}};
    for (const MouseTiltCase& c : cases) {
        SCOPED_TRACE(c.x);
        Frame({MouseMotion(c.x, 300)});
        EXPECT_NEAR(input.GetAxis("Tilt"), c.tilt, 1e-3f);
    }
}

TEST_F(SdlInputTest, TheMouseAFingerMakesMovesThePointerButNotTheTilt) {
    // A thumb on the pedals at the screen's right edge would otherwise steer hard right.
    Frame({MouseMotion(200, 300)});
    EXPECT_NEAR(input.GetAxis("Tilt"), -0.5f, 1e-3f);
    Frame({MouseMotion(kWidth - 1, 100, SDL_TOUCH_MOUSEID)});
    EXPECT_NEAR(input.GetAxis("Tilt"), -0.5f, 1e-3f);
    EXPECT_EQ(input.MousePosition(), glm::vec2(kWidth - 1, kHeight - 101));
    // The same spot reported by a real mouse does steer, which shows that the event's source held
    // the tilt back and not its position.
    Frame({MouseMotion(kWidth - 1, 100)});
    EXPECT_NEAR(input.GetAxis("Tilt"), 1.0f, 1e-3f);
}

TEST_F(SdlInputTest, TheAccelerometerDrivesTiltAndTheMouseNoLonger) {
    // The id is arbitrary and needs no real sensor. From here on, only readings that carry it may
    // set the tilt.
    sdl.UseAccelerometer(7);
    // Landscape, right edge tipped 20 degrees down: the reading leans towards the device's top.
    const float a = 20.0f * 3.14159265f / 180.0f;
    const glm::vec3 tipped(kG * std::cos(a), kG * std::sin(a), 0.0f);
    Frame({Accelerometer(7, tipped)});
    // The expected value comes from the function under its default settings, so this test shows
    // only that readings reach the axis. The formula has its own tests below.
    const float expected = SdlInput::TiltFromAcceleration(tipped, SDL_ORIENTATION_LANDSCAPE, {});
    EXPECT_GT(expected, 0.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Tilt"), expected);

    // A mouse at column 0 would pull the tilt to -1 if it still counted.
    Frame({MouseMotion(0, 0), Accelerometer(8, -tipped)});  // another sensor, and the mouse
    EXPECT_FLOAT_EQ(input.GetAxis("Tilt"), expected);

    // Turned the other way up, the same reading tips the other edge down.
    Frame({Orientation(SDL_ORIENTATION_LANDSCAPE_FLIPPED), Accelerometer(7, -tipped)});
    // The orientation event precedes the reading, so the reading is judged by the new orientation.
    // Both signs have turned over, and the result is the same as before.
    EXPECT_FLOAT_EQ(input.GetAxis("Tilt"), expected);
}

struct TiltCase {
    const char* name;
    SDL_DisplayOrientation orientation;
    glm::vec3 reading;  // m/s², device axes
    // From -1 to 1, positive when the screen's right edge is the lower one.
    float tilt;
};

// A device at rest reads gravity as pointing up. The readings below are written out for each
// way of holding the phone, from where its edges are, not from the code's table.
float Sin(float degrees) {
    return std::sin(degrees * 3.14159265f / 180.0f);
}
float Cos(float degrees) {
    return std::cos(degrees * 3.14159265f / 180.0f);
}

// With 30 degrees for full tilt, 15 degrees gives 15 / 30 = 0.5, and 45 degrees would give 1.5 but
// is clamped to 1. Only the direction of a reading counts, so doubling its length changes nothing.
// A zero reading has no direction at all and must give 0, not the result of a division by zero.
TEST(SdlInputTilt, ReadingsTurnIntoASteeringWheelForEachOrientation) {
    SdlInputSettings linear;  // 30 degrees for full tilt, no dead zone: easy numbers
    linear.tiltDeadZoneDegrees = 0.0f;
    const std::vector<TiltCase> cases = {
        // Landscape: the device's +x edge is up, its bottom (-y) on the screen's right.
        {"landscape, level", SDL_ORIENTATION_LANDSCAPE, {kG, 0, 0}, 0.0f},
        {"landscape, right edge 15 down",
         SDL_ORIENTATION_LANDSCAPE,
         {kG * Cos(15), kG * Sin(15), 0},
         0.5f},
        {"landscape, left edge 15 down",
         SDL_ORIENTATION_LANDSCAPE,
         {kG * Cos(15), -kG * Sin(15), 0},
         -0.5f},
        {"landscape, right edge 45 down: full",
         SDL_ORIENTATION_LANDSCAPE,
         {kG * Cos(45), kG * Sin(45), 0},
         1.0f},
        {"unknown counts as landscape",
         SDL_ORIENTATION_UNKNOWN,
         {kG * Cos(15), kG * Sin(15), 0},
         0.5f},
        // Landscape flipped: the -x edge is up, the device's top (+y) on the screen's right.
        {"flipped, right edge 15 down",
         SDL_ORIENTATION_LANDSCAPE_FLIPPED,
         {-kG * Cos(15), -kG * Sin(15), 0},
         0.5f},
        // Portrait: +y up, +x right.
        {"portrait, right edge 15 down",
         SDL_ORIENTATION_PORTRAIT,
         {-kG * Sin(15), kG * Cos(15), 0},
         0.5f},
        {"portrait flipped, right edge 15 down",
         SDL_ORIENTATION_PORTRAIT_FLIPPED,
         {kG * Sin(15), -kG * Cos(15), 0},
         0.5f},
        // Lying flat, or tipped towards the player: no steering either way.
        {"flat on a table", SDL_ORIENTATION_LANDSCAPE, {0, 0, kG}, 0.0f},
        {"tipped towards the player",
         SDL_ORIENTATION_LANDSCAPE,
         {kG * Cos(40), 0, kG * Sin(40)},
         0.0f},
        {"shaken: a stronger reading, same lean",
         SDL_ORIENTATION_LANDSCAPE,
         {2 * kG * Cos(15), 2 * kG * Sin(15), 0},
         0.5f},
        {"falling", SDL_ORIENTATION_LANDSCAPE, {0, 0, 0}, 0.0f},
    };
    for (const TiltCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(SdlInput::TiltFromAcceleration(c.reading, c.orientation, linear), c.tilt,
                    1e-4f);
    }
}

TEST(SdlInputTilt, TheDeadZoneKeepsAHandHeldPhoneStraightAndThenRisesFromZero) {
    SdlInputSettings settings;
    // Both settings are written out so that the numbers below do not depend on the defaults.
    settings.tiltDeadZoneDegrees = 3.0f;
    settings.tiltFullScaleDegrees = 30.0f;
    const auto tilt = [&](float degrees) {
        return SdlInput::TiltFromAcceleration({kG * Cos(degrees), kG * Sin(degrees), 0},
                                              SDL_ORIENTATION_LANDSCAPE, settings);
    };
    EXPECT_EQ(tilt(2.0f), 0.0f);
    EXPECT_EQ(tilt(-2.0f), 0.0f);
    EXPECT_NEAR(tilt(3.0f + 2.7f), 0.1f, 1e-4f);
    EXPECT_NEAR(tilt(-16.5f), -0.5f, 1e-4f);
    EXPECT_EQ(tilt(80.0f), 1.0f);
}

// --- Focus ---

class SdlFocusTest : public test::EngineTest {
protected:
    void SetUp() override {
        // Has to come first, because the lines below use the engine.
        EngineTest::SetUp();
        sdl.SetWindowSize(kWidth, kHeight);
        // Completes the path under test: a focus event enters HandleEvent, the handler calls
        // OnFocus, and that notifies the App's listeners, including the one added here.
        sdl.SetFocusHandler([this](bool focused) { engine->OnFocus(focused); });
        input.SetBackend(&sdl);
        listener = engine->GetApp().AddFocusListener([this](bool focused) {
            heard.push_back(focused);
            // What a listener stores on the way out must reach the disk too.
            if (!focused) engine->Prefs().SetInt("pausedBy", 1);
        });
    }

    App::FocusListenerId listener = 0;
    // One entry for each notification, in order: true for focus gained, false for lost.
    std::vector<bool> heard;
    SdlInput sdl;
    Input input;
};

struct FocusCase {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<bool> heard;
};

// The cases form one story and depend on their order, since the focus state carries over while
// heard is cleared. Losing window focus and going to the background both mean "away", so whichever
// comes second reports nothing, and the same holds for the way back. The first case also relies on
// the App starting out focused.
TEST_F(SdlFocusTest, FocusAndBackgroundEventsReachTheAppOncePerChange) {
    const std::vector<FocusCase> cases = {
        {"the window loses focus", {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}, {false}},
        {"then the phone sends it to the background", {Blank(SDL_APP_WILLENTERBACKGROUND)}, {}},
        {"back to the foreground", {Blank(SDL_APP_DIDENTERFOREGROUND)}, {true}},
        {"and the window gets focus", {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}, {}},
        {"straight to the background", {Blank(SDL_APP_WILLENTERBACKGROUND)}, {false}},
        {"focus comes back", {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}, {true}},
        {"other window events say nothing",
         {WindowEvent(SDL_WINDOWEVENT_MOVED), WindowEvent(SDL_WINDOWEVENT_EXPOSED)},
         {}},
    };
    for (const FocusCase& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        for (const SDL_Event& e : c.events)
            sdl.HandleEvent(e);
        // Delivered at once, without waiting for a frame.
        EXPECT_EQ(heard, c.heard);
    }
}

// The listener writes "pausedBy" during the notification. If the prefs were saved before the
// listeners ran, that write would still be pending and HasUnsavedChanges would be true at the end.
TEST_F(SdlFocusTest, LosingFocusSavesThePrefsAfterTheListenersHadTheirSay) {
    engine->Prefs().SetInt("coins", 250);
    ASSERT_TRUE(engine->Prefs().HasUnsavedChanges());
    sdl.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    ASSERT_EQ(heard, std::vector<bool>{false});
    EXPECT_EQ(engine->Prefs().GetInt("pausedBy"), 1);
    EXPECT_FALSE(engine->Prefs().HasUnsavedChanges());
}

TEST_F(SdlFocusTest, FingersDownWhenTheAppLeavesAreCanceled) {
    sdl.HandleEvent(Finger(SDL_FINGERDOWN, 11, 0.3f, 0.3f));
    // Input must have seen the finger before the app leaves. Unlike the focus notification, the
    // cancel reaches the game only with the next BeginFrame.
    input.BeginFrame();
    sdl.HandleEvent(Blank(SDL_APP_WILLENTERBACKGROUND));
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(0.0f));  // where it was, not a jump
    // The lift that may still arrive later belongs to no finger.
    sdl.HandleEvent(Finger(SDL_FINGERUP, 11, 0.3f, 0.3f));
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);
}

// The App's listener list, as the focus events drive it.
TEST_F(SdlFocusTest, ListenersRunInOrderAndMayRemoveThemselvesOrOthersWhileCalled) {
    App& app = engine->GetApp();
    std::vector<std::string> calls;
    // These ids are declared ahead of the lambdas, which capture them by reference: each is
    // assigned only when AddFocusListener returns and is read later, when a listener runs.
    App::FocusListenerId second = 0;
    App::FocusListenerId third = 0;
    const App::FocusListenerId first = app.AddFocusListener([&](bool) {
        calls.push_back("first");
        app.RemoveFocusListener(second);  // another, not yet called
    });
    second = app.AddFocusListener([&](bool) { calls.push_back("second"); });
    third = app.AddFocusListener([&](bool) {
        calls.push_back("third");
        // The listener goes on using its captures after removing itself, so the callable being run
        // has to stay alive until it returns.
        app.RemoveFocusListener(third);  // itself
        app.AddFocusListener([&](bool) { calls.push_back("late"); });
    });
    // With the fixture's listener gone, heard must stay empty and calls holds all that happens.
    app.RemoveFocusListener(listener);

    sdl.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    // "second" was removed before its turn, and "late", added during this round, has to wait for
    // the next change.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    calls.clear();
    sdl.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    // "first" removes the already removed second listener again here, which must do no harm.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
    EXPECT_TRUE(heard.empty());  // removed before anything happened

    app.RemoveFocusListener(first);
    app.RemoveFocusListener(first);  // twice is fine
    // 0 is the value an id holds before any listener is added, so removing it must do nothing.
    app.RemoveFocusListener(0);
}

}  // namespace
}  // namespace engine
