// The particle emitter: what it throws out and when, how its particles move, shrink and fade,
// its cap, its stillness while the game stands still, and what the renderer's list makes of it.

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"

namespace {

using engine::ParticleEmitter;

// Runs emitters in a live world, frame by frame, and checks the particles they hold. Tests get an
// emitter from the helper, adjust its fields, then let it emit by rate or by an explicit burst.
// Time passes only through the fixture's frames, sixty to a second. The last test passes the
// world's enabled emitters to a draw list and checks what it counts.
class ParticleEmitterTest : public test::EngineTest {
protected:
    // The object is created unplaced so that rate and cap are set before it enters the world.
    // Other fields are changed by the tests afterwards, before any frame runs.
    ParticleEmitter& Emitter(float rate, int cap = 64) {
        engine::SceneObject& o = World().CreateObject("Dust", World().ActiveSceneId(), nullptr,
                                                      /*place=*/false);
        auto& e = o.AddComponent<ParticleEmitter>();
        e.rate = rate;
        e.maxParticles = cap;
        World().Place({&o});
        return e;
    }
};

TEST_F(ParticleEmitterTest, ARateEmitsThatManyASecondAndEachLivesItsLifetime) {
    ParticleEmitter& e = Emitter(30.0f);
    e.lifetime = 0.5f;
    Frames(60);  // a second: 30 born, those younger than half a second alive
    // 30 a second times 0.5 s of life is 15; the margin of 1 allows for a particle right at the
    // edge of birth or death. The default cap of 64 is never reached.
    EXPECT_NEAR(static_cast<int>(e.Particles().size()), 15, 1);
    e.emitting = false;
    // Half a second is 30 frames; one more lets the last-born particle pass its lifetime.
    Frames(31);
    EXPECT_TRUE(e.Particles().empty());
}

TEST_F(ParticleEmitterTest, ParticlesFlyFallShrinkAndFadeAndTheCapDropsTheOldest) {
    // A rate of zero leaves bursts as the only source, so the counts are exact.
    ParticleEmitter& e = Emitter(0.0f, 8);
    e.spread = 0.0f;  // straight up
    e.speed = 4.0f;
    e.gravity = 10.0f;
    e.lifetime = 1.0f;
    e.Burst(1);
    ASSERT_EQ(e.Particles().size(), 1u);
    EXPECT_FLOAT_EQ(e.SizeOf(e.Particles()[0]), e.startSize);
    EXPECT_EQ(e.ColourOf(e.Particles()[0]), e.startColor);
    Frames(15);  // a quarter second
    const ParticleEmitter::Particle& p = e.Particles()[0];
    // The slowest case still clears this: 3 * 0.25 - 0.5 * 10 * 0.25² is about 0.44.
    EXPECT_GT(p.position.y, 0.3f);  // rose, at 3 to 5 m/s less what gravity took
    // Gravity takes 10 * 0.25 = 2.5 from at most 5, leaving 2.5; the bound of 2.6 leaves a little
    // slack.
    EXPECT_LT(p.velocity.y, 4.0f * 1.25f - 2.4f);
    EXPECT_NEAR(p.position.x, 0.0f, 1e-4f);
    EXPECT_LT(e.SizeOf(p), e.startSize);
    EXPECT_LT(e.ColourOf(p).a, e.startColor.a);

    // One old particle plus 20 new ones meet a cap of 8. The reference p must not be read after
    // this.
    e.Burst(20);
    EXPECT_EQ(e.Particles().size(), 8u) << "the cap holds";
    EXPECT_FLOAT_EQ(e.Particles()[0].age, 0.0f) << "the oldest made room";
}

TEST_F(ParticleEmitterTest, NothingMovesOrIsBornWhileTheGameStandsStill) {
    ParticleEmitter& e = Emitter(30.0f);
    Frames(10);
    const auto before = e.Particles().size();
    // The newest particle is at the back, and ten frames at this rate make sure there is one.
    const float height = e.Particles().back().position.y;
    World().GetTime().SetTimeScale(0.0f);
    Frames(30);
    EXPECT_EQ(e.Particles().size(), before);
    EXPECT_FLOAT_EQ(e.Particles().back().position.y, height);
}

TEST_F(ParticleEmitterTest, TheDrawListHasEveryLiveParticleBlendedWhenSeeThrough) {
    engine::SceneObject& eye = World().CreateObject("Eye", World().ActiveSceneId());
    eye.transform.SetPosition({0.0f, 0.0f, -10.0f});
    auto& camera = eye.AddComponent<engine::Camera>();
    ParticleEmitter& e = Emitter(0.0f);
    e.startColor = {1.0f, 0.5f, 0.2f, 1.0f};
    e.endColor = {1.0f, 0.5f, 0.2f, 0.0f};
    e.Burst(5);
    engine::DrawList list;
    list.Build(camera, engine::MeshRenderer::Enabled(World()), ParticleEmitter::Enabled(World()));
    EXPECT_EQ(list.ObjectCount(engine::MeshKind::Cube), 5u);
    EXPECT_EQ(list.BlendedCount(), 0u) << "fresh particles are opaque";
    // A tenth of a second is enough to bring alpha below 1, yet all five must still be alive for
    // the next count.
    Frames(6);
    list.Build(camera, engine::MeshRenderer::Enabled(World()), ParticleEmitter::Enabled(World()));
    EXPECT_EQ(list.BlendedCount(), 5u) << "fading ones blend";

    e.GetObject().SetActive(false);
    list.Build(camera, engine::MeshRenderer::Enabled(World()), ParticleEmitter::Enabled(World()));
    EXPECT_EQ(list.ObjectCount(engine::MeshKind::Cube), 0u) << "a disabled emitter draws nothing";
}

}  // namespace
