#pragma once
// The renderer of headless runs.
//
// Implements, from renderer.h:
//   [x] Render: counts, by mesh, the objects a GL renderer would draw from the main camera, and
//       how many of them blend; no camera counts nothing
//   [ ] no GL, no window, no draw calls (DrawCalls() stays 0), no timing
//
// Tests and the automation use it to see what a frame would show without a GPU.

#include "engine/render/renderer.h"

namespace engine {

class NullRenderer final : public Renderer {
public:
    void Render(const World& world, const glm::ivec2& size) override;
};

}  // namespace engine
