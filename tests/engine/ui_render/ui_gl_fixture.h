#pragma once
// A hidden SDL window with an OpenGL 3.3 core context, shared by a test suite, over the UI scene
// fixture. Tests skip, saying why, where no context can be made (the `dummy` video driver, no
// GL driver); SDL's `offscreen` driver makes one without a display.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "engine/ui/ui_scene.h"

struct SDL_Window;

namespace ui_render_test {

// A frame read back from GL: rows bottom-up, as GL numbers them.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    engine::Vector4 At(int x, int y) const;  // 0..255 a channel
};

class UiGlTest : public ui_test::UiScene {
protected:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 100;

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // Clears the framebuffer to opaque black.
    static void ClearToBlack();
    static Pixels ReadPixels();

private:
    static SDL_Window* window_;
    static void* context_;
    static std::string* unavailable_;  // why there is no context
};

}  // namespace ui_render_test
