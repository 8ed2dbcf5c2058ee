// The interface's per-frame work outside drawing: the layout groups' pass over a menu of rows of
// cards, the tweens advancing, and a headless frame with a carousel settling on its cards.

#include <string>

#include <benchmark/benchmark.h>

#include "bench_game.h"
#include "engine/core/registry.h"
#include "engine/runtime/services_all.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/tweener.h"

namespace {

template <class T>
T& Add(engine::World& world, engine::SceneObject& object) {
    return static_cast<T&>(world.AddComponent(object, *engine::FindTypeInfo<T>()));
}

engine::SceneObject& RectObject(engine::World& world, const std::string& name,
                                engine::SceneObject* parent, engine::Vector2 size) {
    engine::SceneObject& o =
        world.CreateObject(name, world.ActiveSceneId(), parent ? &parent->transform : nullptr);
    Add<engine::RectTransform>(world, o).sizeDelta = size;
    return o;
}

// A canvas with a column that fits its height, holding `rows` rows that fit their width, each of
// five cards: the shape of a shop or a level list.
engine::SceneObject& Menu(engine::World& world, int rows) {
    engine::SceneObject& canvas = RectObject(world, "Canvas", nullptr, {1920, 1080});
    Add<engine::Canvas>(world, canvas);
    engine::SceneObject& list = RectObject(world, "List", &canvas, {800, 0});
    auto& column = Add<engine::VerticalLayoutGroup>(world, list);
    column.spacing = 10;
    column.fitToChildren = true;
    column.childControlWidth = column.childForceExpandWidth = true;
    for (int r = 0; r < rows; ++r) {
        engine::SceneObject& row = RectObject(world, "Row", &list, {0, 120});
        auto& group = Add<engine::HorizontalLayoutGroup>(world, row);
        group.spacing = 8;
        group.childAlignment = 4;
        for (int c = 0; c < 5; ++c)
            RectObject(world, "Card", &row, {140, 100});
    }
    return canvas;
}

void BM_LayoutGroupsPass(benchmark::State& state) {
    bench::BenchGame game("ui-layout");
    engine::World& world = game->GetWorld();
    Menu(world, static_cast<int>(state.range(0)));
    engine::ArrangeLayoutGroups(world);
    for (auto _ : state)
        engine::ArrangeLayoutGroups(world);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 6);  // rects placed
}
BENCHMARK(BM_LayoutGroupsPass)->Arg(10)->Arg(100);

void BM_TweensAdvance(benchmark::State& state) {
    bench::BenchGame game("ui-tweens");
    engine::World& world = game->GetWorld();
    engine::SceneObject& canvas = RectObject(world, "Canvas", nullptr, {1920, 1080});
    auto& group = Add<engine::CanvasGroup>(world, canvas);
    auto& rect = *canvas.GetComponent<engine::RectTransform>();
    engine::Tweener& tweens = engine::Tweener::Of(world);
    for (int i = 0; i < state.range(0); ++i) {
        // Endless for the benchmark's length.
        if (i % 2) {
            tweens.Start(group, 0.0f, 1.0f, {.duration = 1e9f},
                         [](engine::CanvasGroup& g, float a) { g.alpha = a; });
        } else {
            tweens.Start(
                rect, engine::Vector2(0), engine::Vector2(100), {.duration = 1e9f},
                [](engine::RectTransform& r, engine::Vector2 p) { r.anchoredPosition = p; });
        }
    }
    for (auto _ : state)
        tweens.Advance(1.0f / 60.0f);
    state.counters["playing"] = static_cast<double>(tweens.PlayingCount());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweensAdvance)->Arg(16)->Arg(256);

// A whole headless frame of a menu whose carousel is stepped from card to card, with the
// layout pass and the tweens in the frame loop.
void BM_CarouselFrame(benchmark::State& state) {
    bench::BenchGame game("ui-carousel");
    engine::World& world = game->GetWorld();
    engine::SceneObject& canvas = Menu(world, 10);
    engine::SceneObject& view = RectObject(world, "View", &canvas, {1000, 300});
    engine::SceneObject& strip = RectObject(world, "Strip", &view, {0, 300});
    auto& stripRect = *strip.GetComponent<engine::RectTransform>();
    stripRect.anchorMin = stripRect.anchorMax = stripRect.pivot = {0, 0.5f};
    auto& row = Add<engine::HorizontalLayoutGroup>(world, strip);
    row.paddingLeft = row.paddingRight = 400;
    row.spacing = 20;
    row.fitToChildren = true;
    for (int c = 0; c < 12; ++c)
        RectObject(world, "Card", &strip, {200, 300});
    auto& scroll = Add<engine::ScrollRect>(world, view);
    scroll.content = &stripRect;
    scroll.vertical = false;
    scroll.movementType = engine::ScrollRect::MovementType::Elastic;
    scroll.snapToChildren = true;
    int frame = 0;
    game->Step();
    for (auto _ : state) {
        // Forth and back along the strip, a step every half second.
        if (frame++ % 30 == 0) {
            if ((frame / 330) % 2) {
                scroll.SnapPrevious();
            } else {
                scroll.SnapNext();
            }
        }
        game->Step();
    }
}
BENCHMARK(BM_CarouselFrame);

}  // namespace
