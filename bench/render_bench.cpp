// The cost of a 3D frame at 1280x720 on an offscreen window: a ground, a few boxes and N
// capsule creatures seen from a chase camera, drawn and finished (glFinish waits for the
// rasteriser, which under Mesa's software renderer is most of the cost).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/window.h"

namespace {

void AddMesh(engine::World& world, const char* mesh, const engine::Vector3& position,
             const engine::Vector3& scale, const engine::Color& color) {
    engine::SceneObject& object = world.CreateObject(mesh, 0);
    object.transform.SetPosition(position);
    object.transform.SetLocalScale(scale);
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.mesh = mesh;
    renderer.color = color;
}

void BM_RenderFrame(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Window window;
    std::string error;
    if (!window.Open({.title = "render bench", .vsync = false, .offscreen = true}, error)) {
        state.SkipWithError(("no OpenGL context: " + error).c_str());
        return;
    }
    auto renderer = engine::GlRenderer::Create(error);
    if (!renderer) {
        state.SkipWithError(("the GL renderer did not start: " + error).c_str());
        return;
    }
    {
        engine::World world;
        engine::SceneObject& eye = world.CreateObject("Main Camera", 0);
        eye.SetTag("MainCamera");
        eye.transform.SetPosition({0, 9, -14});
        eye.transform.LookAt({0, 0, 6});
        eye.AddComponent<engine::Camera>();
        AddMesh(world, "cube", {0, -0.5f, 0}, {120, 1, 120}, {0.8f, 0.7f, 0.45f, 1});
        for (int i = 0; i < 6; ++i) {
            const float x = static_cast<float>(i % 3) * 10.0f - 10.0f;
            AddMesh(world, "cube", {x, 1, 12.0f + static_cast<float>(i / 3) * 10.0f}, {4, 2, 4},
                    {0.55f, 0.4f, 0.3f, 1});
        }
        const auto creatures = static_cast<int>(state.range(0));
        for (int i = 0; i < creatures; ++i) {
            const float angle = static_cast<float>(i) * 2.39996f;  // golden angle: an even spread
            const float radius = 3.0f + 2.0f * std::sqrt(static_cast<float>(i));
            AddMesh(world, "capsule",
                    {radius * std::cos(angle), 0.9f, 6.0f + radius * std::sin(angle)},
                    {0.8f, 1.8f, 0.8f}, {0.35f, 0.6f, 0.3f, 1});
        }

        const glm::ivec2 size = window.Size();
        renderer->Render(world, size);  // warm up: the first frame grows the instance buffer
        glFinish();
        double issuing = 0.0;
        for (auto _ : state) {
            renderer->Render(world, size);
            issuing += renderer->LastRenderSeconds();
            glFinish();
        }
        // How much of the frame is the renderer's own CPU work (building the list, issuing GL)
        // rather than the driver's.
        state.counters["render_ms"] =
            benchmark::Counter(issuing * 1e3 / static_cast<double>(state.iterations()));
        state.counters["draw_calls"] = renderer->DrawCalls();
        state.counters["objects"] = renderer->Stats().TotalObjects();
        state.SetLabel(std::to_string(size.x) + "x" + std::to_string(size.y) + " " +
                       reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    }
    renderer.reset();
}
BENCHMARK(BM_RenderFrame)->Arg(0)->Arg(12)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
