// The cost of the interface's drawing for a screen of N elements, a quarter each of plain
// rects, rounded rects with an outline, sprites and sliced panels, every other one with an
// outlined, shadowed label: the CPU side (layout and painting into the draw list) alone, and
// the whole frame through GL on a 1280x720 offscreen window (glFinish waits for the rasteriser).

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/gl.h"
#include "engine/render/window.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui_render/font_locator.h"
#include "engine/ui_render/ui_painter.h"
#include "engine/ui_render/ui_renderer.h"

namespace {

// Both benchmarks read their sprites from this one folder, so the paint and draw figures are for
// the same images.
const std::filesystem::path kSprites = std::filesystem::path(HS_SOURCE_ASSETS) / "sprites";

// Builds one canvas with every element as its direct child, all in scene 0. The look cycles with i
// % 4 and labels go to even i, so just the plain rects and the sprites carry text: 20 elements
// give five of each look and ten labels.
void BuildScreen(engine::World& world, int elements) {
    engine::SceneObject& root = world.CreateObject("Canvas", 0);
    root.AddComponent<engine::RectTransform>();
    root.AddComponent<engine::Canvas>();
    for (int i = 0; i < elements; ++i) {
        engine::SceneObject& o = world.CreateObject("Element", 0, &root.transform);
        auto& rect = o.AddComponent<engine::RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
        // A grid of ten columns by ten rows, filled row by row: element 37 lands in column 7, row
        // 3, at (1335, 320). 100 elements fill it exactly; from element 100 on, the rows wrap and
        // new elements would cover the first ones.
        rect.anchoredPosition = {static_cast<float>(i % 10) * 190.0f + 5.0f,
                                 static_cast<float>(i / 10 % 10) * 105.0f + 5.0f};
        rect.sizeDelta = {180, 96};
        auto& image = o.AddComponent<engine::Image>();
        image.color = {0.3f, 0.5f, 0.9f, 1};
        switch (i % 4) {
            case 1:
                image.cornerRadius = 20;
                image.outlineWidth = 4;
                break;
            case 2:
                image.sprite = "ui/coin";
                break;
            case 3:
                image.sprite = "ui/panel";
                image.imageType = engine::Image::kSliced;
                break;
            default:
                break;
        }
        if (i % 2 == 0) {
            auto& text = o.AddComponent<engine::Text>();
            text.text = "Level 12";
            text.outlineWidth = 3;
            text.shadowColor = {0, 0, 0, 0.5f};
        }
    }
}

// Needs no window or GL context: the loop times the layout, the clearing of the list and the
// painting. World, font and atlas are made before it, so their setup stays out of the figure.
void BM_UiPaint(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::World world;
    BuildScreen(world, static_cast<int>(state.range(0)));
    engine::Font font;
    std::string error;
    if (!font.Load(engine::FindFontFile(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::SpriteAtlas sprites(kSprites);
    engine::UiLayout layout;
    engine::UiPainter painter;
    // The painter is handed the atlas's address, so the atlas is declared first and outlives it.
    painter.SetSprites(&sprites);
    engine::UiDrawList list;
    for (auto _ : state) {
        layout.Compute(world, 1280, 720);
        // The one list is reused by every iteration; emptying it first keeps the counters below at
        // one screen's worth, not the sum of all iterations.
        list.Clear();
        painter.Paint(layout, nullptr, &font, list);
        benchmark::DoNotOptimize(list.Vertices().data());
    }
    state.counters["quads"] = static_cast<double>(list.QuadCount());
    state.counters["commands"] = static_cast<double>(list.Commands().size());
}
BENCHMARK(BM_UiPaint)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_UiDrawFrame(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Window window;
    std::string error;
    if (!window.Open({.title = "ui bench", .vsync = false, .offscreen = true}, error)) {
        state.SkipWithError(("no OpenGL context: " + error).c_str());
        return;
    }
    {
        // The renderer lives in this inner block, so it is destroyed while the window that owns
        // its GL context is still open.
        engine::UiRendererSettings settings;
        settings.spriteFolder = kSprites;
        engine::UiRenderer ui(settings);
        if (!ui.Init(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        engine::World world;
        BuildScreen(world, static_cast<int>(state.range(0)));
        const glm::ivec2 size = window.Size();
        engine::UiLayout layout;
        layout.Compute(world, size.x, size.y);
        ui.Draw(layout);  // warm up: loads the sprites, bakes the glyphs
        // Drains the warm-up's GL work, which the first timed frame would otherwise pay for.
        glFinish();
        for (auto _ : state) {
            glClear(GL_COLOR_BUFFER_BIT);
            // Nothing moves between frames, yet the layout is computed again so that the time
            // covers a whole frame.
            layout.Compute(world, size.x, size.y);
            ui.Draw(layout);
            glFinish();
        }
        state.counters["draw_calls"] = ui.Stats().drawCalls;
        state.counters["quads"] = ui.Stats().quads;
        // Times from different GL drivers are not comparable, so the label records which one drew
        // and at what size.
        state.SetLabel(std::to_string(size.x) + "x" + std::to_string(size.y) + " " +
                       reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    }
}
BENCHMARK(BM_UiDrawFrame)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
