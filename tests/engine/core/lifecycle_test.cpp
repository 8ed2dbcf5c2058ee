// The lifecycle order of components: scene loads, instantiation during a frame, activation,
// deactivation and destruction.

#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "common/probe.h"
#include "engine/scene/scene_manager.h"

namespace test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Loads small scenes, runs whole frames and checks which lifecycle calls reach the probe
// components, and in what order. Probes write "object:hook" lines to a shared journal, which the
// tests clear just before the step they judge, so that earlier calls do not show up in the
// expected list. Update and LateUpdate are noted only by a probe whose logUpdates is set.
class LifecycleTest : public EngineTest {};

TEST_F(LifecycleTest, SceneLoadWakesActiveObjectsInFileOrderAndStartsThemBeforeTheFirstUpdate) {
    ASSERT_TRUE(engine->Scenes().LoadNow("Basic"));
    // B and its child D are inactive: nothing of theirs runs.
    EXPECT_THAT(Journal(), ElementsAre("A:Awake", "A:OnEnable", "C:Awake", "C:OnEnable"));
    Journal().clear();
    // Only A logs its updates, so C appears in the list below with its Start alone.
    ComponentOn<Probe>("A")->logUpdates = true;
    Frames(1);
    EXPECT_THAT(Journal(), ElementsAre("A:Start", "C:Start", "A:Update", "A:LateUpdate"));
}

TEST_F(LifecycleTest, ObjectInstantiatedDuringAFrameStartsInTheNextFrame) {
    ASSERT_TRUE(engine->Scenes().LoadNow("Other"));
    Frames(1);  // the spawner instantiates its crate in this frame's Update
    std::vector<std::string> frame1 = JournalOf("Crate:");
    EXPECT_THAT(frame1, ElementsAre("Crate:Awake", "Crate:OnEnable"));
    // The crate woke during Update, after that frame's start phase had passed, so its Start is
    // still owed and comes first in the next frame.
    Object("Crate")->GetComponent<Probe>()->logUpdates = true;
    Journal().clear();
    Frames(1);
    EXPECT_THAT(JournalOf("Crate:"),
                ElementsAre("Crate:Start", "Crate:Update", "Crate:LateUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationOnlyOnce) {
    ASSERT_TRUE(engine->Scenes().LoadNow("Basic"));
    Journal().clear();
    engine::SceneObject* b = Object("B");
    b->SetActive(true);  // D, its child, wakes with it
    EXPECT_THAT(Journal(), ElementsAre("B:Awake", "B:OnEnable", "D:Awake", "D:OnEnable"));
    // Lets B and D run their Start now. Otherwise it would still be pending and would turn up in
    // the list after the second activation.
    Frames(1);
    Journal().clear();
    b->SetActive(false);
    b->SetActive(true);
    Frames(1);
    EXPECT_THAT(Journal(), ElementsAre("B:OnDisable", "D:OnDisable", "B:OnEnable", "D:OnEnable"));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateAndStartsWhenEnabled) {
    ASSERT_TRUE(engine->Scenes().LoadNow("Basic"));
    Probe* a = ComponentOn<Probe>("A");
    a->logUpdates = true;
    Journal().clear();
    // A is awake but has not had its first frame, so its Start is still pending. Disabling holds
    // it back, and enabling releases it ahead of the first Update.
    a->SetEnabled(false);
    Frames(2);
    EXPECT_THAT(JournalOf("A:"), ElementsAre("A:OnDisable"));
    Journal().clear();
    a->SetEnabled(true);
    Frames(1);
    EXPECT_THAT(JournalOf("A:"), ElementsAre("A:OnEnable", "A:Start", "A:Update", "A:LateUpdate"));
}

TEST_F(LifecycleTest, DestroyHappensAtTheEndOfTheFrameAndEmptiesEveryRef) {
    ASSERT_TRUE(engine->Scenes().LoadNow("Basic"));
    Frames(1);
    engine::SceneObject* a = Object("A");
    // A Ref turns empty when its object is destroyed, which makes it fit to test after the frame.
    // The plain pointers a and c dangle by then and must not be used.
    engine::Ref<engine::SceneObject> refToChild = Object("A/C");
    Probe* c = ComponentOn<Probe>("A/C");
    c->logUpdates = true;
    Journal().clear();
    World().Destroy(*a);
    EXPECT_TRUE(refToChild) << "the object lives until the end of the frame";
    Frames(1);
    EXPECT_FALSE(refToChild);
    EXPECT_EQ(Object("A"), nullptr);
    // C still ran this frame, then went with its parent: disabled before destroyed.
    EXPECT_THAT(Journal(), ElementsAre("C:Update", "C:LateUpdate", "A:OnDisable", "C:OnDisable",
                                       "C:OnDestroy", "A:OnDestroy"));
}

TEST_F(LifecycleTest, DelayedDestroyCountsGameTimeAndStandsStillAtTimeScaleZero) {
    ASSERT_TRUE(engine->Scenes().LoadNow("Basic"));
    Frames(1);
    engine::Ref<engine::SceneObject> a = Object("A");
    // One second is 60 frames of 1/60 s: 30 pass before the pause, the 600 at scale 0 add nothing,
    // 29 more leave the object alive and the next one destroys it.
    World().Destroy(*a, 1.0);
    Frames(30);
    World().GetTime().SetTimeScale(0.0f);
    Frames(600);
    EXPECT_TRUE(a) << "no game time passes at scale 0";
    World().GetTime().SetTimeScale(1.0f);
    Frames(29);
    EXPECT_TRUE(a);
    Frames(1);
    EXPECT_FALSE(a);
}

// The interface keeps its layout while the revision stands still, so a change that changes
// nothing (a script that enables an enabled component every frame) must leave it.
TEST_F(LifecycleTest, TheRevisionMovesWhenTheStructureChangesAndOnlyThen) {
    ASSERT_TRUE(engine->Scenes().LoadNow("Basic"));
    Frames(1);
    engine::SceneObject* a = Object("A");
    engine::SceneObject* b = Object("B");
    Probe* probe = ComponentOn<Probe>("A");
    // The rows run in order on the same objects and build on each other: enabling moves the
    // revision only because the row before disabled the probe, and B must stay inactive until the
    // row that activates it.
    const struct {
        const char* what;
        std::function<void()> change;
        bool moves;
    } cases[] = {
        {"enabling an enabled component", [&] { probe->SetEnabled(true); }, false},
        {"activating an active object", [&] { a->SetActive(true); }, false},
        {"deactivating an inactive object", [&] { b->SetActive(false); }, false},
        {"disabling a component", [&] { probe->SetEnabled(false); }, true},
        {"enabling it again", [&] { probe->SetEnabled(true); }, true},
        {"activating an inactive object", [&] { b->SetActive(true); }, true},
        {"re-parenting an object", [&] { b->transform.SetParent(&a->transform); }, true},
        {"making an object", [&] { World().CreateObject("New", 0, nullptr, true); }, true},
    };
    for (const auto& c : cases) {
        // Read afresh for each row, so that a move made by an earlier change is not counted again.
        const std::uint64_t before = World().Revision();
        c.change();
        EXPECT_EQ(World().Revision() != before, c.moves) << c.what;
    }
}

TEST_F(LifecycleTest, UnloadingASceneDestroysItsObjectsButKeepsPersistentOnes) {
    ASSERT_TRUE(engine->Scenes().LoadNow("Keeper"));
    engine::Ref<engine::SceneObject> host = Object("Host");
    engine::Ref<engine::SceneObject> local = Object("Local");
    ASSERT_TRUE(host->IsPersistent());
    // Drops the lines from Host's own waking. An empty list at the end then shows that the load
    // neither disabled, destroyed nor woke it again.
    Journal().clear();
    ASSERT_TRUE(engine->Scenes().LoadNow("Other"));
    EXPECT_TRUE(host);
    // No frame runs in between: Local is already gone when LoadNow returns.
    EXPECT_FALSE(local);
    EXPECT_THAT(JournalOf("Host:"), IsEmpty());
    EXPECT_EQ(World().Find("Host"), host.Get()) << "persistent objects are found like any other";
}

}  // namespace
}  // namespace test
