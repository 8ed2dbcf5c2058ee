// Loading scenes: immediate and asynchronous loads, the progress that parks at 0.9, activation,
// templates, and unknown names.

#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "common/probe.h"
#include "engine/core/log.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"

namespace test {
namespace {

// Drives the scene manager frame by frame and checks when a requested scene really becomes the
// active one. LoadNow switches before it returns, LoadScene waits for the end of the frame, and
// LoadSceneAsync hands back a handle whose progress, permission and failure the tests follow.
// Since loads advance only as frames run, the number passed to Frames is part of what is being
// tested. A second fixture brings its own asset folder with a broken scene, and the closing tests
// use loaded scenes to check template copies and lookups by name and tag.
class SceneManagerTest : public EngineTest {};

TEST_F(SceneManagerTest, ImmediateLoadHappensAtTheEndOfTheFrame) {
    ASSERT_TRUE(engine->Scenes().LoadNow("Basic"));
    EXPECT_EQ(engine->Scenes().ActiveScene().name, "Basic");
    EXPECT_EQ(engine->Scenes().ActiveScene().buildIndex, 0);
    // True means only that the request was accepted. The scene here is picked by its build index,
    // where 1 is "Other".
    ASSERT_TRUE(engine->Scenes().LoadScene(1));
    EXPECT_EQ(engine->Scenes().ActiveScene().name, "Basic") << "not before the frame's end";
    Frames(1);
    EXPECT_EQ(engine->Scenes().ActiveScene().name, "Other");
    // The load replaces the old scene: the objects of "Basic" are gone once "Other" is in.
    EXPECT_EQ(Object("A"), nullptr);
    EXPECT_NE(Object("X"), nullptr);
}

TEST_F(SceneManagerTest, AsyncLoadParksAtNineTenthsUntilActivationIsAllowed) {
    ASSERT_TRUE(engine->Scenes().LoadNow("Basic"));
    auto load = engine->Scenes().LoadSceneAsync("Other");
    // Has to come before the first frame. Activation is allowed by default, and a load that is
    // allowed completes in one frame, as the next test shows.
    load->SetAllowSceneActivation(false);
    EXPECT_EQ(load->Progress(), 0.0f);
    EXPECT_FALSE(load->IsDone());
    // The first frame already brings the progress to 0.9; the other four show that it stays there
    // and that the old scene keeps running meanwhile.
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        EXPECT_EQ(load->Progress(), 0.9f) << "frame " << i;
        EXPECT_FALSE(load->IsDone());
        EXPECT_EQ(engine->Scenes().ActiveScene().name, "Basic");
    }
    // Giving permission does not switch scenes by itself; the frame after it does.
    load->SetAllowSceneActivation(true);
    Frames(1);
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(load->Progress(), 1.0f);
    EXPECT_EQ(engine->Scenes().ActiveScene().name, "Other");
    EXPECT_NE(Object("X"), nullptr);
}

TEST_F(SceneManagerTest, AsyncLoadWithActivationAllowedCompletesInTheNextLoadStep) {
    ASSERT_TRUE(engine->Scenes().LoadNow("Basic"));
    // No call to SetAllowSceneActivation here, so this rests on the handle's default, and on the
    // overload that takes a build index.
    auto load = engine->Scenes().LoadSceneAsync(2);
    Frames(1);
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(engine->Scenes().ActiveScene().buildIndex, 2);
}

TEST_F(SceneManagerTest, AnUnknownSceneIsLoggedByNameAndItsLoadReportsFailedWithTheReason) {
    ASSERT_TRUE(engine->Scenes().LoadNow("Basic"));
    // The plain call can refuse at once through its return value. The asynchronous one still
    // returns a handle, and the failure has to be read from that.
    EXPECT_FALSE(engine->Scenes().LoadScene("Nowhere"));
    EXPECT_TRUE(engine::Log::Contains("scene \"Nowhere\" is not in the build list"));
    struct Case {
        std::shared_ptr<engine::AsyncSceneLoad> load;
        const char* reason;
    };
    // The handles are created while this table is filled, before any frame runs, and the table
    // keeps them alive until they are checked.
    const Case cases[] = {
        {engine->Scenes().LoadSceneAsync("Nowhere Else"),
         "scene \"Nowhere Else\" is not in the build list"},
        {engine->Scenes().LoadSceneAsync(99), "there is no scene at build index 99"},
    };
    Frames(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_TRUE(c.load->IsFailed());
        EXPECT_EQ(c.load->FailureReason(), c.reason);
        // A failed load does not count as done, so code that waits on IsDone alone would wait
        // forever; it has to ask IsFailed as well.
        EXPECT_FALSE(c.load->IsDone());
        EXPECT_EQ(c.load->Progress(), 0.0f);
        EXPECT_TRUE(engine::Log::Contains(c.reason));
    }
    EXPECT_EQ(engine->Scenes().ActiveScene().name, "Basic");
}

// Loads go in in the order they were asked for: one held back at 0.9 holds back the next, and
// a held-back load nobody can let in any more (its handle dropped) is given up.
TEST_F(SceneManagerTest, LoadsGoInInTheOrderAskedForAndAnAbandonedHeldLoadIsGivenUp) {
    ASSERT_TRUE(engine->Scenes().LoadNow("Basic"));
    auto first = engine->Scenes().LoadSceneAsync("Other");
    first->SetAllowSceneActivation(false);
    auto second = engine->Scenes().LoadSceneAsync("Keeper");
    Frames(3);
    EXPECT_EQ(first->Progress(), 0.9f);
    EXPECT_EQ(second->Progress(), 0.9f) << "read, but waiting its turn";
    EXPECT_FALSE(second->IsDone());
    EXPECT_EQ(engine->Scenes().ActiveScene().name, "Basic");
    // One permission releases both loads in the same frame: "Other" goes in, then "Keeper", which
    // was allowed all along, replaces it. That is why both are done while only "Keeper" is active.
    first->SetAllowSceneActivation(true);
    Frames(1);
    EXPECT_TRUE(first->IsDone());
    EXPECT_TRUE(second->IsDone());
    EXPECT_EQ(engine->Scenes().ActiveScene().name, "Keeper") << "the later one replaced it";

    auto held = engine->Scenes().LoadSceneAsync("Other");
    held->SetAllowSceneActivation(false);
    // Lets the load reach its held state first, so that dropping the handle abandons a load that
    // is already waiting.
    Frames(1);
    held.reset();  // its loading screen went
    auto next = engine->Scenes().LoadSceneAsync("Basic");
    // "Basic" can go in only after the abandoned load ahead of it is given up; were that one to
    // stay in the queue, this load would wait behind it for good.
    Frames(2);
    EXPECT_TRUE(next->IsDone());
    EXPECT_EQ(engine->Scenes().ActiveScene().name, "Basic");
    EXPECT_TRUE(engine::Log::Contains("scene \"Other\" was held back and then left"));
}

// A scene whose file is broken fails once the loading thread has read it, naming the file and
// the place; the scene that was there stays.
class BrokenSceneTest : public EngineTest {
protected:
    // Writes a small asset folder and points the fixture at it. gtest runs the constructor before
    // SetUp and the test body, so the files are there before either can read them. The directory
    // comes first because ofstream does not create folders, and the streams are temporaries, so
    // each file is flushed and closed at the end of its own statement.
    BrokenSceneTest() {
        assetsDir = folder.Path();
        std::filesystem::create_directories(assetsDir / "scenes");
        std::ofstream(assetsDir / "build.json") << R"({"scenes": [
            {"name": "Fine", "file": "scenes/fine.json"},
            {"name": "Broken", "file": "scenes/broken.json"}]})";
        std::ofstream(assetsDir / "scenes" / "fine.json") << R"({"objects": [{"id": "a"}]})";
        std::ofstream(assetsDir / "scenes" / "broken.json") << "{\"objects\": [\n  {\"id\": }]}";
    }
    // Members are built before the constructor body, which needs the path, and this one lasts as
    // long as the fixture.
    TempDir folder;
};

TEST_F(BrokenSceneTest, ItsLoadFailsWithTheFileAndThePlaceAndTheOldSceneStays) {
    // Loads although the build list also names a broken file: that file does no harm until its own
    // scene is asked for.
    ASSERT_TRUE(engine->Scenes().LoadNow("Fine"));
    auto load = engine->Scenes().LoadSceneAsync("Broken");
    load->SetAllowSceneActivation(true);
    Frames(2);
    ASSERT_TRUE(load->IsFailed());
    EXPECT_THAT(load->FailureReason(), ::testing::HasSubstr("scene \"Broken\" cannot be loaded: "));
    EXPECT_THAT(load->FailureReason(), ::testing::HasSubstr("broken.json: line 2, column 10"));
    EXPECT_EQ(engine->Scenes().ActiveScene().name, "Fine");
    EXPECT_NE(Object("a"), nullptr);
}

TEST_F(SceneManagerTest, TemplateInstantiatesAtTheGivenPlacementWithItsOwnReferences) {
    ASSERT_TRUE(engine->Scenes().LoadNow("Other"));
    // The spawner makes its crate while a frame runs, so there is nothing to look at before this.
    Frames(1);
    auto* spawner = ComponentOn<Spawner>("Spawner");
    ASSERT_TRUE(spawner->spawned);
    engine::SceneObject& crate = *spawner->spawned;
    EXPECT_EQ(crate.transform.Position(), engine::Vector3(1, 0, 0));
    EXPECT_EQ(crate.Tag(), "Crate");
    engine::SceneObject* lid =
        crate.transform.Find("Lid") ? &crate.transform.Find("Lid")->Object() : nullptr;
    ASSERT_NE(lid, nullptr);
    // One unit above the crate's (1, 0, 0): the lid moved along with the placement given to its
    // parent.
    EXPECT_EQ(lid->transform.Position(), engine::Vector3(1, 1, 0));
    EXPECT_EQ(crate.GetComponent<Probe>()->other.Get(), lid) << "refs point into the new copy";
    // A second copy is a different object with its own lid.
    engine::SceneObject* second = engine::Instantiate(World(), spawner->crate);
    ASSERT_NE(second, nullptr);
    // No placement was passed this time, and the copy stands at (5, 5, 5), not where the first one
    // was put.
    EXPECT_EQ(second->transform.Position(), engine::Vector3(5, 5, 5));
    EXPECT_NE(second->GetComponent<Probe>()->other.Get(), lid);
    // A copy made at run time belongs to the active scene.
    EXPECT_EQ(second->SceneId(), engine->Scenes().ActiveScene().id);
}

TEST_F(SceneManagerTest, FindingSeesActiveObjectsOnly) {
    ASSERT_TRUE(engine->Scenes().LoadNow("Basic"));
    EXPECT_EQ(World().Find("A"), Object("A"));
    EXPECT_EQ(World().Find("A/C"), Object("A/C"));
    EXPECT_EQ(World().Find("C"), Object("A/C")) << "a bare name finds children too";
    EXPECT_EQ(World().Find("B"), nullptr) << "inactive";
    EXPECT_EQ(World().Find("B/D"), nullptr) << "its parent is inactive";
    EXPECT_EQ(World().FindWithTag("Player"), Object("A"));
    // Takes the child "C" out of the search as well, although its own active flag was not touched;
    // being found depends on the parents too.
    Object("A")->SetActive(false);
    EXPECT_EQ(World().FindWithTag("Player"), nullptr);
    EXPECT_EQ(World().Find("C"), nullptr);
}

}  // namespace
}  // namespace test
