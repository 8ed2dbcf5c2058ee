// The navigation world of a scene: which colliders become scenery for the navmesh, and one
// navigation world per loaded scene, made when the first creature needs it and gone with its
// scene.

#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_manager.h"
#include "packages/creature_ai/creature_scene.h"
#include "packages/creature_ai/navigation_world.h"
#include "packages/creature_ai/path_length.h"

namespace test {
namespace {

using creature_ai::NavigationWorld;
using engine::Vector3;

class NavMeshSceneTest : public CreatureTest {
protected:
    // The length of the navmesh path from (-8, 0, 0) to (8, 0, 0) in the active scene.
    float PathAcross() {
        creature_ai::NavGeometry geometry;
        NavigationWorld::CollectStaticBoxes(World(), World().ActiveSceneId(), geometry);
        creature_ai::NavMesh mesh;
        EXPECT_TRUE(mesh.Build(geometry, {}));
        std::vector<Vector3> corners;
        EXPECT_TRUE(mesh.FindPath(Vector3(-8.0f, 0.0f, 0.0f), Vector3(8.0f, 0.0f, 0.0f), corners));
        return PathLength(corners);
    }
};

// A wall across the way, 1 x 2 x 10 m, made in different ways: only static solid boxes of
// active objects block; moved, turned, scaled and offset boxes block where they are.
TEST_F(NavMeshSceneTest, OnlyStaticSolidBoxesAreScenery) {
    struct Case {
        const char* what;
        std::function<void(engine::SceneObject& wall, engine::BoxCollider& box)> make;
        bool blocks;
    };
    const Case cases[] = {
        {"plain", [](auto&, auto&) {}, true},
        {"a trigger", [](auto&, auto& box) { box.isTrigger = true; }, false},
        {"moved by a Rigidbody",
         [](auto& wall, auto&) { wall.template AddComponent<engine::Rigidbody>(); }, false},
        {"whose Rigidbody is off",
         [](auto& wall, auto&) {
             wall.template AddComponent<engine::Rigidbody>().SetEnabled(false);
         },
         true},
        {"on an inactive object", [](auto& wall, auto&) { wall.SetActive(false); }, false},
        {"with its collider off", [](auto&, auto& box) { box.SetEnabled(false); }, false},
        {"turned along the way, 3 m aside",
         [](auto& wall, auto&) {
             wall.transform.SetPosition(Vector3(0.0f, 1.0f, 3.0f));
             wall.transform.SetEulerAngles(Vector3(0.0f, 90.0f, 0.0f));
         },
         false},
        {"made of a unit box scaled up",
         [](auto& wall, auto& box) {
             box.size = Vector3(1.0f);
             wall.transform.SetLocalScale(Vector3(1.0f, 2.0f, 10.0f));
         },
         true},
        {"offset 20 m away by its centre",
         [](auto&, auto& box) { box.center = Vector3(0.0f, 0.0f, 20.0f); }, false},
    };
    AddGround();
    for (const Case& c : cases) {
        engine::SceneObject& wall =
            AddBox("Wall", Vector3(0.0f, 1.0f, 0.0f), Vector3(1.0f, 2.0f, 10.0f));
        c.make(wall, *wall.GetComponent<engine::BoxCollider>());
        const float length = PathAcross();
        if (c.blocks) {
            EXPECT_GT(length, 19.0f) << c.what;
        } else {
            EXPECT_LT(length, 16.1f) << c.what;
        }
        World().DestroyImmediate(wall);
    }
    // And the wall on a moving parent counts as part of the moving body.
    engine::SceneObject& cart = World().CreateObject("Cart", World().ActiveSceneId());
    cart.AddComponent<engine::Rigidbody>().isKinematic = true;
    engine::SceneObject& wall =
        World().CreateObject("Wall", World().ActiveSceneId(), &cart.transform);
    wall.transform.SetPosition(Vector3(0.0f, 1.0f, 0.0f));
    wall.AddComponent<engine::BoxCollider>().size = Vector3(1.0f, 2.0f, 10.0f);
    EXPECT_LT(PathAcross(), 16.1f) << "a child of a moving body";
}

// Sizes no level has (set in data or at run time) are left out of the navmesh with a line that
// names the object; the rest of the scene still makes its mesh.
TEST_F(NavMeshSceneTest, BoxesBeyondSaneSizesAreLeftOutNamingTheObject) {
    struct Case {
        const char* what;
        std::function<void(engine::SceneObject& box, engine::BoxCollider& collider)> make;
    };
    const Case cases[] = {
        {"an obstacle scaled by 1e15",
         [](auto& box, auto&) { box.transform.SetLocalScale(Vector3(1e15f)); }},
        {"a box collider of 1e38", [](auto&, auto& collider) { collider.size = Vector3(1e38f); }},
        {"a box 1e30 m away",
         [](auto& box, auto&) { box.transform.SetPosition(Vector3(1e30f, 0.0f, 0.0f)); }},
        {"a box whose size is not a number",
         [](auto&, auto& collider) { collider.size.y = std::nanf(""); }},
    };
    AddGround();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Log::ClearMemory();
        engine::SceneObject& huge = AddBox("Huge", Vector3(0.0f, 1.0f, 0.0f), Vector3(1.0f));
        c.make(huge, *huge.GetComponent<engine::BoxCollider>());
        EXPECT_LT(PathAcross(), 16.1f) << "the ground alone shapes the way";
        EXPECT_TRUE(engine::Log::Contains("navigation: the box collider of \"Huge\""));
        EXPECT_TRUE(engine::Log::Contains("it is left out of the navmesh"));
        World().DestroyImmediate(huge);
    }
}

// The first creature of a scene makes its navigation world, the others join it; loading
// another scene takes it away, and that scene's first creature builds one of its own.
TEST_F(NavMeshSceneTest, OneNavigationWorldPerLoadedScene) {
    const engine::TypeInfo* type = engine::Registry::Instance().Find("NavigationWorld");
    ASSERT_NE(type, nullptr);
    ASSERT_TRUE(engine->Scenes().LoadNow("Basic"));
    AddGround(30.0f);
    auto& a = AddCreature(Vector3(0.0f));
    auto& b = AddCreature(Vector3(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(World().CountComponents(*type), 0u) << "made only when needed";
    Frames(1);
    ASSERT_EQ(World().CountComponents(*type), 1u);
    engine::Ref<NavigationWorld> first = World().FindComponent<NavigationWorld>();
    EXPECT_EQ(first->GetObject().SceneId(), World().ActiveSceneId());
    EXPECT_EQ(first->GetHorde().ActiveCount(), 2);
    EXPECT_GE(a.Agent(), 0);
    EXPECT_GE(b.Agent(), 0);
    Vector3 onMesh;
    EXPECT_FALSE(first->Mesh().FindNearest(Vector3(40.0f, 0.0f, 0.0f), onMesh));

    ASSERT_TRUE(engine->Scenes().LoadNow("Other"));
    EXPECT_FALSE(first) << "gone with its scene";
    AddGround(100.0f);
    AddCreature(Vector3(40.0f, 0.0f, 0.0f));
    Frames(1);
    ASSERT_EQ(World().CountComponents(*type), 1u);
    auto* second = World().FindComponent<NavigationWorld>();
    EXPECT_TRUE(second->Mesh().FindNearest(Vector3(40.0f, 0.0f, 0.0f), onMesh))
        << "built from the new scene's ground";
    EXPECT_EQ(second->GetHorde().ActiveCount(), 1);
}

// A creature that goes leaves the horde, and its place is free for the next one.
TEST_F(NavMeshSceneTest, DestroyedOrDisabledCreaturesLeaveTheHorde) {
    AddGround();
    auto& a = AddCreature(Vector3(0.0f));
    auto& b = AddCreature(Vector3(3.0f, 0.0f, 0.0f));
    Frames(1);
    NavigationWorld* navigation = World().FindComponent<NavigationWorld>();
    ASSERT_NE(navigation, nullptr);
    ASSERT_EQ(navigation->GetHorde().ActiveCount(), 2);
    b.GetObject().SetActive(false);
    EXPECT_EQ(navigation->GetHorde().ActiveCount(), 1);
    b.GetObject().SetActive(true);
    EXPECT_EQ(navigation->GetHorde().ActiveCount(), 2);
    World().Destroy(a.GetObject());
    Frames(1);
    EXPECT_EQ(navigation->GetHorde().ActiveCount(), 1);
}

// Only creatures near the player take part in the physics: one far off is dormant, wakes as it
// comes near, and any creature that leaves the horde is awake again.
TEST_F(NavMeshSceneTest, CreaturesFarFromThePlayerAreDormantInThePhysics) {
    // A kinematic capsule, as on the shipped creatures.
    const auto body = [](creature_ai::CreatureAI& ai) {
        ai.GetObject().AddComponent<engine::Rigidbody>().isKinematic = true;
        ai.GetObject().AddComponent<engine::CapsuleCollider>();
    };
    AddGround(80.0f);
    AddPlayer(Vector3(0.0f));
    auto& near = AddCreature(Vector3(5.0f, 0.0f, 0.0f), body);
    auto& far = AddCreature(Vector3(30.0f, 0.0f, 0.0f), body);
    Frames(2);
    auto* nearBody = near.GetObject().GetComponent<engine::Rigidbody>();
    auto* farBody = far.GetObject().GetComponent<engine::Rigidbody>();
    ASSERT_NE(nearBody, nullptr);
    ASSERT_NE(farBody, nullptr);
    EXPECT_FALSE(nearBody->IsDormant());
    EXPECT_TRUE(farBody->IsDormant());
    Run(8.0);  // 3.5 m/s: it comes within 12 m
    EXPECT_LT(FlatDistance(far.GetTransform().Position(), Vector3(0.0f)),
              NavigationWorld::kAwakeDistance);
    EXPECT_FALSE(farBody->IsDormant());

    auto& straggler = AddCreature(Vector3(-35.0f, 0.0f, 0.0f), body);
    Frames(2);
    auto* stragglerBody = straggler.GetObject().GetComponent<engine::Rigidbody>();
    ASSERT_TRUE(stragglerBody->IsDormant());
    straggler.GetObject().SetActive(false);
    EXPECT_FALSE(stragglerBody->IsDormant()) << "out of the horde, awake";
}

// A crowd round the car has only its front ranks in the physics: with more creatures near the
// car than the budget, those within 12 m but beyond the margin from its box are dormant, and those
// that come up to the box wake.
TEST_F(NavMeshSceneTest, ACrowdRoundTheCarHasOnlyItsFrontRanksAwake) {
    const auto body = [](creature_ai::CreatureAI& ai) {
        ai.GetObject().AddComponent<engine::Rigidbody>().isKinematic = true;
        ai.GetObject().AddComponent<engine::CapsuleCollider>();
    };
    AddGround(40.0f);
    engine::SceneObject& car = AddPlayer(Vector3(0.0f)).GetTransform().Root().Object();
    car.SetActive(false);
    car.AddComponent<engine::BoxCollider>().size = {2.0f, 1.0f, 4.0f};
    car.SetActive(true);
    constexpr int kCrowd = NavigationWorld::kAwakeBudget + 16;
    std::vector<creature_ai::CreatureAI*> crowd;
    for (int i = 0; i < kCrowd; ++i) {
        // Two rings, 7 and 9 m out: within 12 m of the car, at least 5 m from its box.
        const float angle = 6.2831853f * static_cast<float>(i / 2) / (kCrowd / 2);
        const float radius = i % 2 == 0 ? 7.0f : 9.0f;
        crowd.push_back(
            &AddCreature(Vector3(radius * std::cos(angle), 0.0f, radius * std::sin(angle)), body));
    }
    Frames(2);
    const auto fromBox = [](const creature_ai::CreatureAI& creature) {
        const Vector3 at = creature.GetTransform().Position();
        return std::hypot(std::max(std::abs(at.x) - 1.0f, 0.0f),
                          std::max(std::abs(at.z) - 2.0f, 0.0f));
    };
    const auto dormant = [](const creature_ai::CreatureAI& creature) {
        return creature.GetObject().GetComponent<engine::Rigidbody>()->IsDormant();
    };
    for (const creature_ai::CreatureAI* creature : crowd)
        EXPECT_TRUE(dormant(*creature)) << "beyond the margin: " << fromBox(*creature) << " m";
    Run(4.0);
    int awake = 0;
    for (const creature_ai::CreatureAI* creature : crowd) {
        const float metres = fromBox(*creature);
        if (metres < NavigationWorld::kAwakeMargin - 0.1f) {
            EXPECT_FALSE(dormant(*creature)) << metres << " m from the box";
        } else if (metres > NavigationWorld::kAwakeMargin + 0.1f) {
            EXPECT_TRUE(dormant(*creature)) << metres << " m from the box";
        }
        awake += dormant(*creature) ? 0 : 1;
    }
    EXPECT_GT(awake, 0) << "the front ranks at the car";
}

// The horde keeps off the player's body that its creatures saw in their Update: given to it once
// a frame, it follows the body as it moves and goes once the body is switched off.
TEST_F(NavMeshSceneTest, TheHordeKeepsOffTheBodyItsCreaturesSee) {
    AddGround(40.0f);
    engine::SceneObject& car = AddPlayer(Vector3(0.0f)).GetTransform().Root().Object();
    car.SetActive(false);
    auto& box = car.AddComponent<engine::BoxCollider>();
    box.size = {2.0f, 1.0f, 4.0f};
    car.SetActive(true);
    auto& creature = AddCreature(Vector3(0.0f, 0.0f, 10.0f));
    Frames(2);
    NavigationWorld* navigation = World().FindComponent<NavigationWorld>();
    ASSERT_NE(navigation, nullptr);
    creature_ai::Horde& horde = navigation->GetHorde();
    EXPECT_TRUE(horde.HasGoalBody());
    // Whatever the creature's clearance, it stops short of the box that stands where the car
    // now is, not where it was: a horde that kept the first body would walk into the moved one.
    car.transform.SetPosition(Vector3(0.0f, 0.0f, 4.0f));
    Run(5.0);
    const Vector3 at = creature.GetTransform().Position();
    EXPECT_GT(at.z - 4.0f, 2.0f) << "off the car's front bumper";
    EXPECT_LT(at.z - 4.0f, 2.0f + 1.5f) << "yet in reach of it";
    box.SetEnabled(false);
    Frames(1);
    EXPECT_FALSE(horde.HasGoalBody());
}

}  // namespace
}  // namespace test
