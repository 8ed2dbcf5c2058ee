// The frame's phases: the engine runs them in their fixed order with its own systems in place,
// systems that modules add run where they were put, and the loop copes with systems that come
// and go while it runs.

#include <chrono>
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

// Timing adds each run's wall time to its system's name, only while it is on, and starts afresh
// each time it is turned on.
TEST_F(FrameLoopTest, TimingCountsTheSystemsByNameWhileItIsOn) {
    FrameLoop loop;
    const auto busy = [](float) {
        const auto begin = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - begin < std::chrono::milliseconds(2)) {
        }
    };
    loop.Add(FramePhase::Update, "busy", busy);
    loop.Add(FramePhase::Draw, "busy", busy);
    loop.Add(FramePhase::Update, "idle", [](float) {});
    loop.Run(FramePhase::Update, 0.0f);
    EXPECT_EQ(loop.SecondsIn("busy"), 0.0) << "off to begin with";

    loop.SetTiming(true);
    loop.Run(FramePhase::Update, 0.0f);
    loop.Run(FramePhase::Draw, 0.0f);
    EXPECT_GE(loop.SecondsIn("busy"), 0.004) << "both systems of the name";
    EXPECT_LT(loop.SecondsIn("idle"), loop.SecondsIn("busy"));
    EXPECT_EQ(loop.SecondsIn("nobody"), 0.0);

    loop.SetTiming(true);
    EXPECT_EQ(loop.SecondsIn("busy"), 0.0) << "afresh";
    loop.SetTiming(false);
    loop.Run(FramePhase::Update, 0.0f);
    EXPECT_EQ(loop.SecondsIn("busy"), 0.0);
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
