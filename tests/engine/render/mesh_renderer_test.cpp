// The list of enabled mesh renderers that the renderers draw from, and mesh names.

#include <algorithm>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "render_fixture.h"

namespace test {
namespace {

// Checks that the per-world list of enabled mesh renderers follows each change of state, and that
// a mesh name resolves to its kind. Tests build scenes through the fixture, switch components or
// objects on and off, then ask the world's list again. The helper here looks a renderer up by
// address in its own world's list and wants exactly one entry, so a duplicate fails as a missing
// one does.
bool Listed(const engine::MeshRenderer& r) {
    const auto& list = engine::MeshRenderer::Enabled(r.GetWorld());
    return std::count(list.begin(), list.end(), &r) == 1;
}

TEST(MeshRendererTest, TheEnabledListFollowsTheObjectAndTheComponent) {
    RenderScene scene;
    engine::MeshRenderer& a = scene.AddMesh("cube", {0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1});
    engine::MeshRenderer& b = scene.AddMesh("sphere", {0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1});
    engine::MeshRenderer& c = scene.AddMesh("plane", {0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1});
    EXPECT_EQ(engine::MeshRenderer::Enabled(scene.World()).size(), 3u);

    struct Step {
        const char* name;
        std::function<void()> act;
        bool a, b, c;
    };
    // Steps build on each other, so their order matters: b stays inactive through the third step,
    // and each row gives the state after all the steps so far.
    const Step steps[] = {
        {"disable a", [&] { a.SetEnabled(false); }, false, true, true},
        {"deactivate b", [&] { b.GetObject().SetActive(false); }, false, false, true},
        {"enable a again", [&] { a.SetEnabled(true); }, true, false, true},
        {"activate b again", [&] { b.GetObject().SetActive(true); }, true, true, true},
        {"disable c, the last one", [&] { c.SetEnabled(false); }, true, true, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(Listed(a), s.a);
        EXPECT_EQ(Listed(b), s.b);
        EXPECT_EQ(Listed(c), s.c);
        EXPECT_EQ(engine::MeshRenderer::Enabled(scene.World()).size(), size_t{s.a} + s.b + s.c);
    }

    // After the last step a and b are listed and c is not, so destroying a leaves 2 - 1 = 1. The
    // reference a must not be used from here on.
    scene.World().DestroyImmediate(a.GetObject());
    EXPECT_EQ(engine::MeshRenderer::Enabled(scene.World()).size(), 1u);
    EXPECT_TRUE(Listed(b));
}

TEST(MeshRendererTest, ARenderersListLeavesWithItsWorld) {
    {
        // The inner scope destroys the first world with both renderers still enabled, before the
        // next scene is built.
        RenderScene scene;
        scene.AddMesh("cube", {0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1});
        scene.AddMesh("cube", {0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1});
    }
    RenderScene next;
    EXPECT_TRUE(engine::MeshRenderer::Enabled(next.World()).empty());
    next.AddMesh("cube", {0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1});
    EXPECT_EQ(engine::MeshRenderer::Enabled(next.World()).size(), 1u);
}

TEST(MeshRendererTest, MeshNamesResolveAndAnUnknownOneIsLoggedOncePerName) {
    // The counts at the end read the log's memory, so entries left by earlier tests must go first.
    engine::Log::ClearMemory();
    RenderScene scene;
    engine::MeshRenderer& r = scene.AddMesh("cube", {0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1});
    struct Case {
        const char* name;
        std::optional<engine::MeshKind> kind;
    };
    const Case cases[] = {
        {"cube", engine::MeshKind::Cube},
        {"sphere", engine::MeshKind::Sphere},
        {"capsule", engine::MeshKind::Capsule},
        {"cylinder", engine::MeshKind::Cylinder},
        {"plane", engine::MeshKind::Plane},
        {"Cube", std::nullopt},
        {"teapot", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the field is assigned, so Kind() has to notice the new name by itself.
        r.mesh = c.name;
        EXPECT_EQ(r.Kind(), c.kind);
        EXPECT_EQ(r.Kind(), c.kind) << "asked again";
    }
    EXPECT_EQ(engine::Log::Count("names mesh \"teapot\""), 1u);
    // Three names resolve to nothing and each is asked for twice: six failed lookups, three log
    // entries.
    EXPECT_EQ(engine::Log::Count("not drawn"), 3u);
}

}  // namespace
}  // namespace test
