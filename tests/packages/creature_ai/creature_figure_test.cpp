// A creature's figure: it stands swaying, walks at a pace that follows its speed, lunges when it
// strikes, and once dead lies as a figure or tumbles with the ragdoll's ten bodies carrying its
// ten parts.

#include <filesystem>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "engine/animation/pose_watchers.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/render/model_library.h"
#include "engine/render/model_renderer.h"
#include "packages/creature_ai/creature_figure.h"
#include "packages/creature_ai/creature_scene.h"
#include "packages/creature_ai/ragdoll.h"

namespace test {
namespace {

using creature_ai::CreatureAI;
using creature_ai::CreatureFigure;
using creature_ai::DeathType;
using engine::Vector3;

class CreatureFigureTest : public CreatureTest {
protected:
    // The tests look at the parts, as a window would.
    void SetUp() override {
        CreatureTest::SetUp();
        engine::PoseWatchers::Of(World()).Add();
    }
    // A creature with the walker's figure below it and CreatureFigure beside its AI.
    CreatureAI& AddFigure(Vector3 position, float speed, DeathType death = DeathType::Ragdoll) {
        // The test assets have no models: the game's own are read.
        if (!World().GetServices().Find<engine::ModelLibrary>())
            World().GetServices().Emplace<engine::ModelLibrary>(
                std::filesystem::path(HS_SOURCE_ASSETS) / "models");
        return AddCreature(position, [&](CreatureAI& ai) {
            ai.speed = speed;
            ai.deathType = death;
            engine::SceneObject& body =
                World().CreateObject("Body", World().ActiveSceneId(), &ai.GetTransform());
            body.AddComponent<engine::ModelRenderer>().model = "creatures/walker";
            ai.GetObject().AddComponent<CreatureFigure>();
        });
    }
    static engine::ModelRenderer& Figure(CreatureAI& creature) {
        return *creature.GetObject().GetComponentInChildren<engine::ModelRenderer>();
    }
    static CreatureFigure& Animator(CreatureAI& creature) {
        return *creature.GetObject().GetComponent<CreatureFigure>();
    }
};

float AngleBetween(const engine::Quaternion& a, const engine::Quaternion& b) {
    return glm::degrees(glm::angle(glm::inverse(a) * b));
}

TEST_F(CreatureFigureTest, TheWalkFollowsTheSpeedAndAStandingOneSways) {
    AddGround(80.0f);
    AddPlayer({0, 0, 30});
    CreatureAI& slow = AddFigure({-3, 0, 0}, 1.0f);
    CreatureAI& fast = AddFigure({3, 0, 0}, 3.0f);
    Run(1.0);  // up to speed
    struct Walking {
        CreatureAI* creature;
        float speed;
        float cycles = 0.0f;
    };
    Walking walking[] = {{&slow, 1.0f}, {&fast, 3.0f}};
    float last[2] = {Animator(slow).WalkPhase(), Animator(fast).WalkPhase()};
    const engine::Quaternion rest =
        Figure(slow)
            .GetModel()
            ->nodes[static_cast<std::size_t>(Figure(slow).GetModel()->FindNode("ThighL"))]
            .rotation;
    float thighSwing = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        Run(1.0 / 60.0);
        for (int i = 0; i < 2; ++i) {
            float step = Animator(*walking[i].creature).WalkPhase() - last[i];
            if (step < 0.0f) step += 1.0f;
            walking[i].cycles += step;
            last[i] = Animator(*walking[i].creature).WalkPhase();
        }
        thighSwing =
            std::max(thighSwing, AngleBetween(Figure(slow).Node("ThighL")->LocalRotation(), rest));
    }
    for (const Walking& w : walking) {
        SCOPED_TRACE(w.speed);
        EXPECT_NEAR(Animator(*w.creature).MeasuredSpeed(), w.speed, 0.1f * w.speed);
        // Two seconds at `speed`, a cycle every `stride` metres.
        EXPECT_NEAR(w.cycles, 2.0f * w.speed / Animator(*w.creature).stride, 0.1f);
    }
    EXPECT_GT(thighSwing, 15.0f) << "the legs swing";

    // No player: it stands, its legs still and its body swaying.
    World().Destroy(*World().FindByPath("Player", true));
    Run(1.0);
    EXPECT_LT(Animator(slow).MeasuredSpeed(), 0.05f);
    const engine::Quaternion torso = Figure(slow).Node("Torso")->LocalRotation();
    float thighMoved = 0.0f, torsoMoved = 0.0f;
    for (int frame = 0; frame < 150; ++frame) {  // an idle cycle
        Run(1.0 / 60.0);
        thighMoved =
            std::max(thighMoved, AngleBetween(Figure(slow).Node("ThighL")->LocalRotation(), rest));
        torsoMoved =
            std::max(torsoMoved, AngleBetween(Figure(slow).Node("Torso")->LocalRotation(), torso));
    }
    EXPECT_LT(thighMoved, 3.0f);
    EXPECT_GT(torsoMoved, 2.0f);
}

TEST_F(CreatureFigureTest, EachStrikeIsALunge) {
    AddGround();
    AddPlayer({0, 0, 1.0f});
    CreatureAI& creature = AddFigure({0, 0, 0}, 2.0f);
    creature.attackInterval = 2.0f;
    Run(0.05);
    const int first = creature.AttackCount();
    ASSERT_GE(first, 1) << "within reach at once";
    // The lunge throws the torso forward past the standing sway, then settles.
    float leanest = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        Run(1.0 / 60.0);
        const Vector3 up = Figure(creature).Node("Torso")->LocalRotation() * engine::kUp;
        leanest = std::max(leanest, glm::degrees(std::atan2(up.z, up.y)));
    }
    EXPECT_GT(leanest, 15.0f);
    Run(0.5);
    EXPECT_LT(Animator(creature).AttackTime(), 0.0f) << "the lunge is over before the next strike";
    Run(1.2);
    EXPECT_GT(creature.AttackCount(), first);
}

TEST_F(CreatureFigureTest, TheRagdollCarriesTheTenPartsLimbByLimb) {
    AddGround(60.0f);
    CreatureAI& creature = AddFigure({0, 0, 0}, 2.0f);
    engine::SceneObject& car = World().CreateObject("Car", World().ActiveSceneId());
    car.transform.SetPosition({0, 0.5f, -3});
    Run(0.3);
    creature.Damage(100, creature_ai::TargetType::Player, &car.transform, 200);
    auto* ragdoll = creature.GetObject().GetComponent<creature_ai::Ragdoll>();
    ASSERT_NE(ragdoll, nullptr);
    ASSERT_EQ(ragdoll->CarriedParts(), ragdoll->BodyCount());
    engine::ModelRenderer& figure = Figure(creature);
    const auto bodyFrame = [&](std::size_t i) {
        btTransform t;
        ragdoll->Body(i).getMotionState()->getWorldTransform(t);
        return t;
    };
    // Each part sits on its body where it sat when the bodies were made, however they tumble.
    std::vector<btVector3> onBody(ragdoll->BodyCount());
    Frames(1);
    for (std::size_t i = 0; i < ragdoll->BodyCount(); ++i) {
        const Vector3 p = figure.Node(creature_ai::Ragdoll::PartName(i))->Position();
        onBody[i] = bodyFrame(i).inverse() * btVector3(p.x, p.y, p.z);
    }
    const Vector3 headBefore = figure.Node("Head")->Position();
    float limbsTurned = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        for (std::size_t i = 0; i < ragdoll->BodyCount(); ++i) {
            const Vector3 p = figure.Node(creature_ai::Ragdoll::PartName(i))->Position();
            const btVector3 now = bodyFrame(i).inverse() * btVector3(p.x, p.y, p.z);
            ASSERT_LT((now - onBody[i]).length(), 1e-3f)
                << creature_ai::Ragdoll::PartName(i) << " at frame " << frame;
        }
        // Limb by limb: the shins turn against the thighs, the forearms against the upper arms.
        limbsTurned = std::max(
            {limbsTurned,
             AngleBetween(figure.Node("ThighL")->Rotation(), figure.Node("ShinL")->Rotation()),
             AngleBetween(figure.Node("UpperArmR")->Rotation(),
                          figure.Node("ForearmR")->Rotation())});
    }
    EXPECT_GT(glm::distance(figure.Node("Head")->Position(), headBefore), 1.5f)
        << "the figure flew with the body";
    EXPECT_GT(limbsTurned, 5.0f);
}

TEST_F(CreatureFigureTest, TheAnimationDeathLaysTheFigureDown) {
    AddGround();
    CreatureAI& creature = AddFigure({0, 0, 0}, 2.0f, DeathType::Animation);
    Run(0.2);
    EXPECT_GT(Figure(creature).Node("Head")->Position().y, 1.4f);
    creature.Damage(100, creature_ai::TargetType::Player, nullptr, 0);
    Run(CreatureAI::kFallSeconds + 0.5);
    EXPECT_LT(Figure(creature).Node("Head")->Position().y, 0.6f) << "it lies";
    const engine::Quaternion lying = Figure(creature).Node("ThighL")->LocalRotation();
    Run(1.0);
    EXPECT_LT(AngleBetween(Figure(creature).Node("ThighL")->LocalRotation(), lying), 0.01f)
        << "and lies still";
}

// Headless, nothing watches the parts: they keep their rest pose while the figure keeps count of
// its walk, sway and lunge, and PoseNow (or a death) gives them, to the bit, what posing every
// frame gives.
TEST_F(CreatureFigureTest, UnwatchedPartsWaitForPoseNowOrDeathAndMatchAWatchedRun) {
    struct Seen {
        std::vector<engine::Quaternion> atStrike, dead;
        float angleFromRestAtStrike = 0.0f;
    };
    const auto play = [&](bool watched) {
        if (!watched) engine::PoseWatchers::Of(World()).Remove();
        AddGround();
        AddPlayer({0, 0, 3.0f});
        CreatureAI& creature = AddFigure({0, 0, 0}, 2.0f, DeathType::Animation);
        engine::ModelRenderer& figure = Figure(creature);
        const auto parts = [&] {
            std::vector<engine::Quaternion> rotations;
            for (std::size_t i = 0; i < figure.NodeCount(); ++i)
                rotations.push_back(figure.Node(i)->LocalRotation());
            return rotations;
        };
        const auto rest = [&] {
            std::vector<engine::Quaternion> rotations;
            for (const engine::ModelNode& node : figure.GetModel()->nodes)
                rotations.push_back(node.rotation);
            return rotations;
        };
        Seen seen;
        // It walks up, slows and strikes: the sway, the walk and the lunge all blend.
        for (int frame = 0; frame < 300 && Animator(creature).AttackTime() < 0.1f; ++frame)
            Run(1.0 / 60.0);
        EXPECT_GE(Animator(creature).AttackTime(), 0.1f) << "it strikes";
        if (!watched) {
            EXPECT_EQ(parts(), rest()) << "unwatched, the parts stay put";
            Animator(creature).PoseNow();
        }
        seen.atStrike = parts();
        for (std::size_t i = 0; i < seen.atStrike.size(); ++i)
            seen.angleFromRestAtStrike =
                std::max(seen.angleFromRestAtStrike, AngleBetween(seen.atStrike[i], rest()[i]));
        Run(0.25);
        creature.Damage(100, creature_ai::TargetType::Player, nullptr, 0);
        Run(0.1);
        seen.dead = parts();
        return seen;
    };
    const Seen watched = play(true);
    TearDown();
    SetUp();
    const Seen unwatched = play(false);
    EXPECT_GT(watched.angleFromRestAtStrike, 10.0f) << "the pose compared is not the rest pose";
    EXPECT_EQ(unwatched.atStrike, watched.atStrike);
    EXPECT_EQ(unwatched.dead, watched.dead) << "it dies in the pose of its last frame";
}

}  // namespace
}  // namespace test
