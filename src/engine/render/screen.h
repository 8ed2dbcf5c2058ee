#pragma once
// The screen the game is shown on: its size in pixels. The windowed runner reports the window's
// drawable size every frame; without a window it stays at kHeadless, so that headless runs lay
// the interface out the same way every time.
//
//   const glm::ivec2 size = Service<engine::Screen>().Size();

#include <glm/glm.hpp>

namespace engine {

class Screen {
public:
    static constexpr glm::ivec2 kHeadless{1920, 1080};

    glm::ivec2 Size() const { return size_; }
    // Sizes below one pixel are taken as one.
    void SetSize(glm::ivec2 pixels) { size_ = glm::max(pixels, glm::ivec2(1)); }

private:
    glm::ivec2 size_ = kHeadless;
};

}  // namespace engine
