// Scene preparers: they work on the parsed scene on the loading thread of an asynchronous load
// (in the load step of an immediate one, told whether they may leave work running), and what they
// leave runs once at the activation, with the scene's id, before the scene's objects exist; a
// failed load runs none of it.

#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/scene/scene_data.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_preparation.h"

namespace test {
namespace {

// What the preparer below saw; it only looks at scenes named "Watched*".
struct Seen {
    // A count and not a flag, so that a preparer run twice for one load is noticed.
    int prepared = 0;
    std::thread::id preparedOn;
    // Starts as the opposite of what the tests expect first, so a preparer that did not run cannot
    // pass for one that was told false. The last field starts as true for the same reason.
    bool mayLeaveWorkRunning = true;
    std::size_t objectsInData = 0;
    int finished = 0;
    int finishedSceneId = 0;
    bool objectsExistedAtFinish = true;
};
// Kept outside the fixture because the registered preparer is a plain function that knows nothing
// of the running test.
Seen seen;

// The body is the preparing half and the returned function the finishing half, which the manager
// keeps until the activation. Scenes of other names get an empty finish and leave the record
// alone.
engine::SceneFinish Watch(const engine::TemplateData& scene, bool mayLeaveWorkRunning) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test: "Watched" and "Watched Broken" pass, "Start" does not.
    if (scene.name.rfind("Watched", 0) != 0) return {};
    ++seen.prepared;
    seen.preparedOn = std::this_thread::get_id();
    seen.mayLeaveWorkRunning = mayLeaveWorkRunning;
    seen.objectsInData = scene.objects.size();
    return [](engine::World& world, int sceneId) {
        ++seen.finished;
        seen.finishedSceneId = sceneId;
        // "Here" is an object of the watched scene, so finding it would mean that the scene's
        // objects were built before the finish ran.
        seen.objectsExistedAtFinish = world.FindByPath("Here", true) != nullptr;
    };
}
HS_REGISTER_SCENE_PREPARER(Watch, Watch);

class ScenePreparationTest : public EngineTest {
protected:
    ScenePreparationTest() {
        // The record outlives a test while gtest builds a new fixture for each one, so counts from
        // an earlier test have to be wiped here.
        seen = {};
        assetsDir = folder.Path();
        std::filesystem::create_directories(assetsDir / "scenes");
        std::ofstream(assetsDir / "build.json") << R"({"scenes": [
            {"name": "Start", "file": "scenes/start.json"},
            {"name": "Watched", "file": "scenes/watched.json"},
            {"name": "Watched Broken", "file": "scenes/broken.json"}]})";
        std::ofstream(assetsDir / "scenes" / "start.json") << R"({"objects": [{"id": "s"}]})";
        std::ofstream(assetsDir / "scenes" / "watched.json")
            << R"({"objects": [{"id": "here", "name": "Here"}, {"id": "there"}]})";
        // Cut off inside the array, so it fails while being read, before there is any parsed scene
        // to hand to a preparer.
        std::ofstream(assetsDir / "scenes" / "broken.json") << "{\"objects\": [";
    }
    TempDir folder;
};

TEST_F(ScenePreparationTest, AsynchronousLoadsPrepareOnTheLoadingThreadAndFinishAtActivation) {
    ASSERT_TRUE(engine->Scenes().LoadNow("Start"));
    auto load = engine->Scenes().LoadSceneAsync("Watched");
    load->SetAllowSceneActivation(false);
    // With activation held back these frames can only read and prepare, which separates the two
    // halves: one preparation, no finish.
    Frames(2);
    EXPECT_EQ(seen.prepared, 1);
    // The preparer stored the id of the thread it ran on; a difference from the test's own thread
    // proves that it ran elsewhere.
    EXPECT_NE(seen.preparedOn, std::this_thread::get_id());
    EXPECT_FALSE(seen.mayLeaveWorkRunning) << "the loading thread waits for it anyway";
    EXPECT_EQ(seen.objectsInData, 2u);
    EXPECT_EQ(seen.finished, 0) << "not before the activation";
    load->SetAllowSceneActivation(true);
    Frames(1);
    ASSERT_TRUE(load->IsDone());
    EXPECT_EQ(seen.finished, 1);
    EXPECT_EQ(seen.finishedSceneId, engine->Scenes().ActiveScene().id);
    EXPECT_FALSE(seen.objectsExistedAtFinish);
    EXPECT_NE(Object("Here"), nullptr);
}

TEST_F(ScenePreparationTest, ImmediateLoadsPrepareInTheLoadStepAndFailedOnesFinishNothing) {
    ASSERT_TRUE(engine->Scenes().LoadNow("Watched"));
    EXPECT_EQ(seen.prepared, 1);
    EXPECT_EQ(seen.preparedOn, std::this_thread::get_id());
    EXPECT_FALSE(seen.mayLeaveWorkRunning) << "headless loads are deterministic";
    EXPECT_EQ(seen.finished, 1);
    EXPECT_EQ(seen.finishedSceneId, engine->Scenes().ActiveScene().id);
    // The same immediate load now gives the other answer: outside deterministic mode the preparer
    // may leave work running.
    engine->Scenes().SetDeterministic(false);
    ASSERT_TRUE(engine->Scenes().LoadNow("Watched"));
    EXPECT_TRUE(seen.mayLeaveWorkRunning);
    // Loading the scene a second time prepares and finishes it again; nothing is reused from the
    // first load.
    EXPECT_EQ(seen.finished, 2);
    // Put back before the next load, whose outcome is expected after a fixed number of frames.
    engine->Scenes().SetDeterministic(true);

    auto broken = engine->Scenes().LoadSceneAsync("Watched Broken");
    Frames(2);
    EXPECT_TRUE(broken->IsFailed());
    // The broken scene's name also begins with "Watched", so a call to the preparer would have
    // been counted. An unchanged 2 means that it was not called at all.
    EXPECT_EQ(seen.prepared, 2) << "a scene that cannot be read is not prepared";
    EXPECT_EQ(seen.finished, 2);
}

}  // namespace
}  // namespace test
