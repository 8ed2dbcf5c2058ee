/*
 * Opens a hidden SDL window with an OpenGL context once for a test suite, then lets each test
 * clear its framebuffer, draw, and read the result back as bytes. A failure during the suite's
 * set-up is not an assertion: it is stored as text in unavailable_, and SetUp turns that text into
 * a skip for each test. The window, context and text are static, so the suite's tear-down deletes
 * them and sets them back to null for the next suite that uses the fixture.
 */
#include "ui_gl_fixture.h"

#include <SDL.h>

#include "engine/render/driver_libraries.h"
#include "engine/render/gl.h"

namespace ui_render_test {

SDL_Window* UiGlTest::window_ = nullptr;
void* UiGlTest::context_ = nullptr;
std::string* UiGlTest::unavailable_ = nullptr;

engine::Vector4 Pixels::At(int x, int y) const {
    // Four bytes a pixel, row after row without padding: in a frame 200 wide, (4, 1) starts at
    // byte (200 + 4) * 4 = 816. Both coordinates must lie inside the frame.
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

void UiGlTest::SetUpTestSuite() {
    // Tests run without a display; a driver named in the environment (x11 under Xvfb) wins.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    const auto fail = [](const std::string& what) {
        unavailable_ = new std::string(what + ": " + SDL_GetError());
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("SDL video");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    window_ = SDL_CreateWindow("ui tests", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth,
                               kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) return fail("a hidden window");
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return fail("an OpenGL 3.3 core context");
    // Made with SDL directly, not through engine::Window, so the driver is kept loaded here.
    engine::KeepDriverLibrariesLoaded();
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // Tests name exact pixels, and ReadPixels reads kWidth by kHeight, so a drawable scaled by the
    // display would shift every expected position.
    if (w != kWidth || h != kHeight) {
        unavailable_ = new std::string("the window's drawable is " + std::to_string(w) + " x " +
                                       std::to_string(h) + ", not the size asked for");
    }
}

void UiGlTest::TearDownTestSuite() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    delete unavailable_;
    unavailable_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void UiGlTest::SetUp() {
    if (unavailable_) GTEST_SKIP() << "no OpenGL context: " << *unavailable_;
    ASSERT_EQ(SDL_GL_MakeCurrent(window_, context_), 0) << SDL_GetError();
    ClearToBlack();
}

void UiGlTest::ClearToBlack() {
    // glClear obeys the scissor test, so a clip rectangle left on by an earlier draw would keep
    // old pixels outside it.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

Pixels UiGlTest::ReadPixels() {
    Pixels p;
    p.width = kWidth;
    p.height = kHeight;
    p.rgba.resize(static_cast<std::size_t>(kWidth) * kHeight * 4);
    // Rows come back tightly packed, as At's index expects.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    return p;
}

}  // namespace ui_render_test
