// The frame's phases: the engine runs them in their fixed order with its own systems in place,
// systems that modules add run where they were put, and the loop copes with systems that come
// and go while it runs.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/core/frame_loop.h"

namespace test {
namespace {

using engine::FrameLoop;
using engine::FramePhase;
using ::testing::ElementsAre;

class FrameLoopTest : public EngineTest {
protected:
    // Adds a system to every phase that notes the phase's name.
    void NoteEveryPhase() {
        for (std::size_t i = 0; i < engine::kFramePhaseCount; ++i) {
            const auto phase = static_cast<FramePhase>(i);
            engine->Loop().Add(phase, "note",
                               [this, phase](float) { noted.push_back(engine::ToString(phase)); });
        }
    }
    std::vector<std::string> noted;
};

TEST_F(FrameLoopTest, AFrameRunsThePhasesInTheirOrderOnceEachAndTheFixedStepsItOwes) {
    NoteEveryPhase();
    // 1/25 s of play at 50 Hz owes two fixed steps.
    engine->Step(1.0 / 25.0);
    EXPECT_THAT(noted, ElementsAre("input", "interface", "start", "fixed", "fixed", "update",
                                   "delayed calls", "routines", "late update", "loads", "destroys",
                                   "draw", "end of frame"));
    noted.clear();
    World().GetTime().SetTimeScale(0.0f);
    engine->Step(1.0 / 25.0);
    EXPECT_EQ(std::count(noted.begin(), noted.end(), "fixed"), 0) << "no fixed steps at scale 0";
}

TEST_F(FrameLoopTest, TheEnginesOwnSystemsStandWhereTheOrderPutsThem) {
    const FrameLoop& loop = engine->Loop();
    EXPECT_THAT(loop.Names(FramePhase::Input), ::testing::Contains("input: poll"));
    EXPECT_THAT(loop.Names(FramePhase::Interface), ElementsAre("interface: pointer and fingers"));
    EXPECT_THAT(loop.Names(FramePhase::Start),
                ElementsAre("interface: an overlay takes the input", "world: Start"));
    EXPECT_THAT(loop.Names(FramePhase::Fixed), ElementsAre("world: FixedUpdate", "physics: step"));
    EXPECT_THAT(loop.Names(FramePhase::Loads), ElementsAre("scenes: loads"));
    EXPECT_THAT(loop.Names(FramePhase::Destroys), ElementsAre("world: destroys"));
}

TEST_F(FrameLoopTest, SystemsComeAndGoWhileThePhaseRuns) {
    FrameLoop loop;
    std::vector<std::string> ran;
    FrameLoop::SystemId self = 0, later = 0;
    self = loop.Add(FramePhase::Update, "once", [&](float) {
        ran.push_back("once");
        loop.Remove(self);  // itself, while it runs
    });
    loop.Add(FramePhase::Update, "adds", [&](float) {
        ran.push_back("adds");
        if (!later) {
            later = loop.Add(FramePhase::Update, "late", [&](float) { ran.push_back("late"); });
        }
    });
    const FrameLoop::SystemId doomed =
        loop.Add(FramePhase::Update, "doomed", [&](float) { ran.push_back("doomed"); });
    loop.AddFirst(FramePhase::Update, "first", [&](float s) {
        ran.push_back("first " + std::to_string(static_cast<int>(s * 1000)));
        loop.Remove(doomed);  // another, not yet run: it does not run
    });

    loop.Run(FramePhase::Update, 0.016f);
    EXPECT_THAT(ran, ElementsAre("first 16", "once", "adds"))
        << "the system added while the phase ran joins after it";
    ran.clear();
    loop.Run(FramePhase::Update, 0.016f);
    EXPECT_THAT(ran, ElementsAre("first 16", "adds", "late"));
    EXPECT_THAT(loop.Names(FramePhase::Update), ElementsAre("first", "adds", "late"));
}

}  // namespace
}  // namespace test
