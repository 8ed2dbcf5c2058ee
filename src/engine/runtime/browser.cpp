#include "engine/runtime/browser.h"

#include <memory>
#include <utility>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <cstring>
#include <string>

#include "engine/automation/script_expression.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#endif

#if defined(__EMSCRIPTEN__)

namespace {

void CallFrame(void* arg) {
    auto* frame = static_cast<std::function<bool()>*>(arg);
    if (!(*frame)()) emscripten_cancel_main_loop();
}

}  // namespace

// Called from the page (web/pre.js), which frees the text it gets.
extern "C" EMSCRIPTEN_KEEPALIVE char* hs_query(engine::Engine* game, const char* text) {
    std::string error;
    const auto value = engine::automation::EvaluateNow(*game, text, error);
    if (!value) engine::Log::Warning("page query \"" + std::string(text) + "\": " + error);
    return strdup(value ? value->c_str() : "");
}

// Called from the page (web/pre.js) at each devicemotion event: the acceleration with gravity,
// in m/s² along the device's axes (as Android's sensor gives it), and the screen's turn in
// degrees (screen.orientation.angle) when it has changed, else -1.
extern "C" EMSCRIPTEN_KEEPALIVE void hs_device_motion(float x, float y, float z, int angle) {
    if (angle >= 0) {
        SDL_Event turn{};
        turn.type = SDL_DISPLAYEVENT;
        turn.display.event = SDL_DISPLAYEVENT_ORIENTATION;
        switch (angle) {
            case 90:
                turn.display.data1 = SDL_ORIENTATION_LANDSCAPE;
                break;
            case 180:
                turn.display.data1 = SDL_ORIENTATION_PORTRAIT_FLIPPED;
                break;
            case 270:
                turn.display.data1 = SDL_ORIENTATION_LANDSCAPE_FLIPPED;
                break;
            default:
                turn.display.data1 = SDL_ORIENTATION_PORTRAIT;
                break;
        }
        SDL_PushEvent(&turn);
    }
    SDL_Event reading{};
    reading.type = SDL_SENSORUPDATE;
    reading.sensor.which = engine::browser::kMotionSensor;
    reading.sensor.data[0] = x;
    reading.sensor.data[1] = y;
    reading.sensor.data[2] = z;
    SDL_PushEvent(&reading);
}

namespace engine::browser {

void RunEachFrame(std::function<bool()> frame) {
    // Owned by the page from here on: the loop may be cancelled, but the page never ends.
    auto* owned = std::make_unique<std::function<bool()>>(std::move(frame)).release();
    // 0: the browser's own pace (requestAnimationFrame); 1: main does not go on.
    emscripten_set_main_loop_arg(CallFrame, owned, 0, 1);
}

void ExposeToPage(Engine& engine) {
    // clang-format off
    EM_ASM({ Module.hsEngine = $0; }, &engine);
    // clang-format on
}

void SyncStorage() {
    // clang-format off
    EM_ASM({ if (typeof Module.hsSyncStorage === 'function') Module.hsSyncStorage(); });
    // clang-format on
}

}  // namespace engine::browser

#else

namespace engine::browser {

void RunEachFrame(std::function<bool()> frame) {
    while (frame()) {
    }
}

void ExposeToPage(Engine&) {}

void SyncStorage() {}

}  // namespace engine::browser

#endif
