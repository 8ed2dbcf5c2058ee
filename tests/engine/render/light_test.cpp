// Which light a world is lit by: the first enabled one on an active object, with the renderer's
// own lighting (and always its fog) when there is none.

#include <gtest/gtest.h>

#include "engine/render/light.h"
#include "render_fixture.h"

namespace test {
namespace {

engine::Lighting Fallback() {
    engine::Lighting l;
    l.direction = {0, 0, 1};
    l.lightColor = {0.1f, 0.2f, 0.3f, 1};
    l.ambientColor = {0.4f, 0.5f, 0.6f, 1};
    l.fogStart = 7;
    l.fogEnd = 9;
    return l;
}

TEST(LightTest, TheFirstEnabledLightReplacesTheSunAndTheFillAndKeepsTheFog) {
    RenderScene scene;
    engine::World& world = scene.World();
    const auto lit = [&] { return engine::Light::LightingOf(world, Fallback()); };
    EXPECT_EQ(lit().direction, Fallback().direction);
    EXPECT_EQ(lit().lightColor, Fallback().lightColor);

    engine::SceneObject& first = world.CreateObject("First", 0);
    first.transform.SetEulerAngles({0, 90, 0});  // forward becomes +x
    engine::Light& a = first.AddComponent<engine::Light>();
    a.color = {1, 0, 0, 1};
    a.ambientColor = {0, 1, 0, 1};
    engine::SceneObject& second = world.CreateObject("Second", 0);
    engine::Light& b = second.AddComponent<engine::Light>();
    b.color = {0, 0, 1, 1};

    EXPECT_NEAR(lit().direction.x, 1.0f, 1e-5f);
    EXPECT_NEAR(lit().direction.z, 0.0f, 1e-5f);
    EXPECT_EQ(lit().lightColor, a.color);
    EXPECT_EQ(lit().ambientColor, a.ambientColor);
    EXPECT_EQ(lit().fogStart, 7.0f);
    EXPECT_EQ(lit().fogEnd, 9.0f);

    first.SetActive(false);
    EXPECT_EQ(lit().lightColor, b.color) << "the next enabled light";
    b.SetEnabled(false);
    EXPECT_EQ(lit().lightColor, Fallback().lightColor);
    first.SetActive(true);
    EXPECT_EQ(lit().lightColor, a.color);
    world.DestroyImmediate(first);
    EXPECT_EQ(lit().lightColor, Fallback().lightColor);
}

}  // namespace
}  // namespace test
