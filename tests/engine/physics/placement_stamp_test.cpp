// The placement stamp: it matches its transform's chain until anything along the chain changes,
// the chain itself included; the chain alone is the same until a link is hung elsewhere; and a
// chain too deep to remember never matches.

#include <vector>

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/core/scene_object.h"
#include "engine/physics/placement_stamp.h"

namespace test {
namespace {

using engine::detail::PlacementStamp;

class PlacementStampTest : public EngineTest {
protected:
    // A chain of `depth` objects, each the child of the one before; the last is returned first.
    std::vector<engine::SceneObject*> Chain(int depth) {
        std::vector<engine::SceneObject*> chain;
        engine::Transform* parent = nullptr;
        for (int i = 0; i < depth; ++i) {
            engine::SceneObject& o = World().CreateObject("Link", World().ActiveSceneId(), parent);
            chain.insert(chain.begin(), &o);
            parent = &o.transform;
        }
        return chain;
    }
};

TEST_F(PlacementStampTest, MatchesUntilAnythingAlongTheChainChanges) {
    std::vector<engine::SceneObject*> chain = Chain(3);
    engine::Transform& leaf = chain[0]->transform;
    PlacementStamp stamp;
    EXPECT_FALSE(stamp.Matches(leaf)) << "a fresh stamp matches nothing";
    stamp.Take(leaf);
    EXPECT_TRUE(stamp.Matches(leaf));
    // The root, two parents up, moves.
    chain[2]->transform.SetLocalPosition({1.0f, 0.0f, 0.0f});
    EXPECT_FALSE(stamp.Matches(leaf));
    stamp.Take(leaf);
    EXPECT_TRUE(stamp.Matches(leaf));
    stamp.Clear();
    EXPECT_FALSE(stamp.Matches(leaf));
}

TEST_F(PlacementStampTest, AnotherChainOrAnotherTransformDoesNotMatch) {
    std::vector<engine::SceneObject*> chain = Chain(2);
    engine::SceneObject& elsewhere = World().CreateObject("Elsewhere", World().ActiveSceneId());
    engine::Transform& leaf = chain[0]->transform;
    PlacementStamp stamp;
    stamp.Take(leaf);
    EXPECT_FALSE(stamp.Matches(chain[1]->transform)) << "its parent is a shorter chain";
    EXPECT_FALSE(stamp.Matches(elsewhere.transform));
    // Moved from under its parent to the top, keeping its local values: the chain is shorter.
    leaf.SetParent(nullptr, false);
    EXPECT_FALSE(stamp.Matches(leaf));
}

TEST_F(PlacementStampTest, TheSameChainMovedIsStillTheSameChainButNotARehungOne) {
    std::vector<engine::SceneObject*> chain = Chain(3);
    engine::SceneObject& hook = World().CreateObject("Hook", World().ActiveSceneId());
    engine::Transform& leaf = chain[0]->transform;
    PlacementStamp stamp;
    EXPECT_FALSE(stamp.SameChain(leaf)) << "a fresh stamp has no chain";
    stamp.Take(leaf);
    chain[1]->transform.SetLocalPosition({0.0f, 2.0f, 0.0f});
    leaf.SetLocalScale(engine::Vector3(3.0f));
    EXPECT_FALSE(stamp.Matches(leaf));
    EXPECT_TRUE(stamp.SameChain(leaf));
    // The middle link is hung under another root: same leaf, same parent, another chain above.
    chain[1]->transform.SetParent(&hook.transform);
    EXPECT_FALSE(stamp.SameChain(leaf));
    stamp.Take(leaf);
    EXPECT_TRUE(stamp.SameChain(leaf));
    chain[1]->transform.SetParent(nullptr);
    EXPECT_FALSE(stamp.SameChain(leaf)) << "a shorter chain";
}

TEST_F(PlacementStampTest, ChainsUpToTheDeepestRememberedMatchAndDeeperOnesNever) {
    const int deepest = static_cast<int>(PlacementStamp::kMaxDepth);
    for (int depth : {deepest, deepest + 1, deepest + 4}) {
        SCOPED_TRACE(depth);
        std::vector<engine::SceneObject*> chain = Chain(depth);
        PlacementStamp stamp;
        stamp.Take(chain[0]->transform);
        EXPECT_EQ(stamp.Matches(chain[0]->transform), depth <= deepest);
        EXPECT_EQ(stamp.SameChain(chain[0]->transform), depth <= deepest);
    }
}

}  // namespace
}  // namespace test
