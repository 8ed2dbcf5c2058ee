// Asynchronous loads as windowed runs make them: the scene-load step does not wait for the
// worker, so frames go on while it parses, and several workers may read the same template at the
// moment the main thread does. Under ThreadSanitizer (make test-tsan) these are the cases that
// show a race between the worker and the frame.

#include <chrono>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "common/probe.h"
#include "engine/scene/asset_store.h"
#include "engine/scene/scene_data.h"
#include "engine/scene/scene_manager.h"

namespace test {
namespace {

// Frames back to back give the worker the most chances to meet the frame; after that a frame
// waits a millisecond, so that the budget (over 10 s) is enough for a small file on the busiest
// machine, and a load that needs more has hung.
constexpr int kEagerFrames = 1000;
constexpr int kFrameBudget = 10000;

class ConcurrentSceneLoadTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(engine->Scenes().LoadNow("Basic"));
        engine->Scenes().SetDeterministic(false);
    }

    // Runs frames until every load in `loads` has parked at 0.9 (or failed), checking after each
    // frame that progress never goes back and that the scene that was there stays. False when
    // the frame budget ran out first.
    bool RunUntilParked(std::initializer_list<engine::AsyncSceneLoad*> loads) {
        const std::string before = engine->Scenes().ActiveScene().name;
        std::vector<float> last(loads.size(), 0.0f);
        for (int frame = 0; frame < kFrameBudget; ++frame) {
            bool parked = true;
            std::size_t i = 0;
            for (engine::AsyncSceneLoad* load : loads) {
                EXPECT_GE(load->Progress(), last[i]) << load->SceneName() << ", frame " << frame;
                last[i++] = load->Progress();
                parked = parked && (load->IsFailed() || load->Progress() == 0.9f);
            }
            if (parked) return true;
            Frames(1);
            EXPECT_EQ(engine->Scenes().ActiveScene().name, before) << "frame " << frame;
            if (frame < kEagerFrames) {
                std::this_thread::yield();
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return false;
    }
};

TEST_F(ConcurrentSceneLoadTest, FramesGoOnWhileTheWorkerParsesAndTheSceneChangesOnlyWhenLetIn) {
    // Other's spawner names the Crate template: the worker reads it while the main thread does.
    auto load = engine->Scenes().LoadSceneAsync("Other");
    load->SetAllowSceneActivation(false);
    std::string error;
    const auto crate = engine->Assets().LoadTemplate("Crate", error);
    ASSERT_NE(crate, nullptr) << error;

    ASSERT_TRUE(RunUntilParked({load.get()})) << "the worker never finished";
    ASSERT_FALSE(load->IsFailed()) << load->FailureReason();
    Frames(3);
    EXPECT_EQ(load->Progress(), 0.9f) << "parked while activation is held back";
    EXPECT_FALSE(load->IsDone());
    EXPECT_NE(Object("A"), nullptr);

    load->SetAllowSceneActivation(true);
    Frames(1);
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(load->Progress(), 1.0f);
    EXPECT_EQ(engine->Scenes().ActiveScene().name, "Other");
    EXPECT_EQ(Object("A"), nullptr);
    auto* spawner = ComponentOn<Spawner>("Spawner");
    ASSERT_NE(spawner, nullptr);
    ASSERT_TRUE(spawner->crate);
    EXPECT_EQ(spawner->crate.Name(), "Crate");
    EXPECT_EQ(spawner->crate.Data()->objects.size(), crate->objects.size()) << "root and lid";
}

// Three workers at once, two of them reading the Crate template (Other twice), beside Keeper:
// each parks on its own, and each goes in when let in.
TEST_F(ConcurrentSceneLoadTest, SeveralLoadsInFlightEachParkAndGoInWhenLetIn) {
    auto first = engine->Scenes().LoadSceneAsync("Other");
    auto second = engine->Scenes().LoadSceneAsync("Keeper");
    auto third = engine->Scenes().LoadSceneAsync("Other");
    for (auto* load : {first.get(), second.get(), third.get()})
        load->SetAllowSceneActivation(false);

    ASSERT_TRUE(RunUntilParked({first.get(), second.get(), third.get()}));
    for (auto* load : {first.get(), second.get(), third.get()})
        EXPECT_FALSE(load->IsFailed()) << load->SceneName() << ": " << load->FailureReason();
    EXPECT_EQ(engine->Scenes().ActiveScene().name, "Basic");

    first->SetAllowSceneActivation(true);
    Frames(1);
    EXPECT_TRUE(first->IsDone());
    EXPECT_EQ(engine->Scenes().ActiveScene().name, "Other");
    EXPECT_NE(Object("Spawner"), nullptr);

    second->SetAllowSceneActivation(true);
    Frames(1);
    EXPECT_TRUE(second->IsDone());
    EXPECT_EQ(engine->Scenes().ActiveScene().name, "Keeper");
    EXPECT_EQ(Object("Spawner"), nullptr);
    EXPECT_NE(Object("Host"), nullptr);

    third->SetAllowSceneActivation(true);
    Frames(1);
    EXPECT_TRUE(third->IsDone());
    EXPECT_EQ(engine->Scenes().ActiveScene().name, "Other");
    EXPECT_NE(Object("Host"), nullptr) << "persistent";
    EXPECT_EQ(Object("Local"), nullptr);
    EXPECT_FALSE(engine->Scenes().HasPendingLoads());
}

}  // namespace
}  // namespace test
