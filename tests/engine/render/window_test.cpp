// The window on SDL's offscreen driver: size, resizing, the keys it handles itself, quitting.

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/gl_renderer.h"
#include "render_fixture.h"

namespace test {
namespace {

// Each test opens a window of its own, unlike GlTest's shared one, so resizing, closing or
// quitting in one test cannot disturb the next.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!OpenTestWindow(window, 320, 240, error))
            GTEST_SKIP() << "no OpenGL context: " << error;
    }

    // Builds a key press as SDL would report it. The zeroed event leaves the modifiers and the
    // window id unset; `repeat` marks presses generated by holding the key down.
    static SDL_Event Key(SDL_Keycode key, bool repeat) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.sym = key;
        return event;
    }

    engine::Window window;
};

TEST_F(WindowTest, OpensHiddenWithTheAskedSizeAndACoreContext) {
    EXPECT_EQ(window.Size(), glm::ivec2(320, 240));
    EXPECT_TRUE(SDL_GetWindowFlags(window.Handle()) & SDL_WINDOW_HIDDEN);
    int profile = 0, major = 0, minor = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
    EXPECT_EQ(profile, SDL_GL_CONTEXT_PROFILE_CORE);
    // Folds the version into one number, so 3.3 gives 33 and 4.1 gives 41, and any version from
    // 3.3 up passes.
    EXPECT_GE(major * 10 + minor, 33);
    EXPECT_EQ(SDL_GL_GetCurrentContext() != nullptr, true);
}

TEST_F(WindowTest, ResizingChangesTheSizeAndTheFrameThatIsDrawn) {
    // The frame read back after a resize is the new size and whole: a surface left at the old
    // size would lose the far part of a larger frame.
    std::string error;
    auto renderer = engine::GlRenderer::Create(error);
    ASSERT_TRUE(renderer) << error;
    RenderScene scene;
    scene.AddCamera({0, 0, 0}, {0, 0, 1}, {0, 0, 1, 1});
    scene.AddMesh("cube", {0, 0, 5}, {1, 1, 1}, {1, 0, 0, 1});
    // Starting from 320x240, the sizes grow, shrink and grow again, so both directions are covered
    // with the same renderer.
    for (glm::ivec2 size : {glm::ivec2(480, 400), glm::ivec2(200, 100), glm::ivec2(640, 360)}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        window.SetSize(size.x, size.y);
        window.PollEvents();
        EXPECT_EQ(window.Size(), size);
        renderer->Render(scene.World(), window.Size());
        engine::PixelImage frame;
        ASSERT_TRUE(engine::ReadFramebuffer(frame, error)) << error;
        EXPECT_EQ(frame.width, size.x);
        EXPECT_EQ(frame.height, size.y);
        // The cube covers the middle and the blue background the corners. The two right-hand
        // corners are the ones to watch, as they move when the width changes.
        EXPECT_GT(frame.Pixel(size.x / 2, size.y / 2).r, 0.5f);
        EXPECT_TRUE(ColorNear(frame.Pixel(size.x - 1, 0), {0, 0, 1, 1}, 1.0f / 255.0f));
        EXPECT_TRUE(ColorNear(frame.Pixel(size.x - 1, size.y - 1), {0, 0, 1, 1}, 1.0f / 255.0f));
    }
    // The renderer must go before the fixture's window. On an early return from an ASSERT the same
    // order holds, because locals are destroyed before the fixture's members.
    renderer.reset();
}

TEST_F(WindowTest, F12PressesCallTheScreenshotHandler) {
    int shots = 0;
    // The handler holds `shots` by reference, so resetting the counter in each case below is
    // enough and the handler is set only once.
    window.SetScreenshotHandler([&] { ++shots; });
    struct Case {
        const char* name;
        SDL_Keycode key;
        bool repeat;
        int shots;
    };
    const Case cases[] = {
        {"F12", SDLK_F12, false, 1},
        {"F12 held down (key repeat)", SDLK_F12, true, 0},
        {"F11", SDLK_F11, false, 0},
        {"another key", SDLK_a, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shots = 0;
        SDL_Event event = Key(c.key, c.repeat);
        // SDL copies the event into its queue and returns 1 when it was added; 0 would mean a
        // filter dropped it.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        int seen = 0;
        // Only the case's own key is counted, since the queue may hold other events too. The
        // result stays true because no key here asks to quit.
        EXPECT_TRUE(window.PollEvents([&](const SDL_Event& e) {
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == c.key) ++seen;
        }));
        EXPECT_EQ(shots, c.shots);
        EXPECT_EQ(seen, 1) << "the key still reaches the game";
    }
    EXPECT_FALSE(window.Fullscreen()) << "F11 leaves offscreen windows alone";
}

TEST_F(WindowTest, AQuitEventEndsThePolling) {
    EXPECT_TRUE(window.PollEvents());
    EXPECT_FALSE(window.QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
    bool passedOn = false;
    // The |= keeps the flag set even if other events follow the quit in the same poll.
    EXPECT_FALSE(window.PollEvents([&](const SDL_Event& e) { passedOn |= e.type == SDL_QUIT; }));
    EXPECT_TRUE(passedOn);
    EXPECT_TRUE(window.QuitRequested());
    // No second quit is pushed, so this false comes from the request the window remembers.
    EXPECT_FALSE(window.PollEvents()) << "and stays ended";
}

TEST_F(WindowTest, ClosingReleasesTheContextAndAllowsOpeningAgain) {
    window.Close();
    EXPECT_FALSE(window.IsOpen());
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    EXPECT_EQ(window.Size(), glm::ivec2(0, 0));
    std::string error;
    // The same Window object is opened again with another size, so a size left over from before
    // the close would show.
    ASSERT_TRUE(OpenTestWindow(window, 64, 48, error)) << error;
    EXPECT_EQ(window.Size(), glm::ivec2(64, 48));
    EXPECT_FALSE(window.Open({.offscreen = true}, error)) << "already open";
}

}  // namespace
}  // namespace test
