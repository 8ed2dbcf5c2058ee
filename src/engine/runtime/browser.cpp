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
