// Routines and delayed calls against game time: frame waits, second waits, conditions, nesting,
// the time scale, and routines ending with their object.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "common/probe.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/scene/scene_manager.h"

namespace test {
namespace {

using ::testing::ElementsAre;

// Flips a flag when the routine's frame is destroyed, so tests can see that locals went.
struct Guard {
    // Belongs to the test and must outlive the routine, because the destructor writes through it.
    bool* destroyed;
    ~Guard() { *destroyed = true; }
};

// Counts before it waits, so starting it already counts once. It has no end of its own and runs
// until it is stopped or its owner ends it.
engine::Routine CountFrames(int* frames) {
    for (;;) {
        ++*frames;
        co_await engine::NextFrame();
    }
}

// The store comes after the wait, so the caller's initial value stands until the time is up. The
// coroutine's frame keeps only a reference to the world and a pointer to the result, so both must
// outlive it.
engine::Routine WaitSeconds(const engine::World& world, double seconds, std::int64_t* resumedAt) {
    co_await engine::Seconds(seconds);
    *resumedAt = world.GetTime().FrameCount();
}

// The guard lives in the coroutine's frame. The loop never leaves its scope, so the flag is set
// only when the frame itself is destroyed.
engine::Routine Guarded(bool* destroyed, int* steps) {
    Guard guard{destroyed};
    for (;;) {
        ++*steps;
        co_await engine::NextFrame();
    }
}

engine::Routine Child(std::vector<std::string>* log) {
    log->push_back("child begins");
    co_await engine::NextFrame();
    log->push_back("child ends");
}

// Parent and child write to the same log, so the order of its lines shows how control passes
// between them.
engine::Routine Parent(std::vector<std::string>* log) {
    log->push_back("parent begins");
    co_await Child(log);
    log->push_back("parent resumes");
    co_await Child(log);
    log->push_back("parent ends");
}

engine::Routine WaitUntil(const bool* condition, bool* resumed) {
    // The lambda captures the pointer, not the value, so each check sees what the test has set
    // since.
    co_await engine::Until([condition] { return *condition; });
    *resumed = true;
}

// The caller's handle is filled in only when StartRoutine returns, and the first step runs before
// that. The routine therefore stops itself at step 2, when the handle is valid.
engine::Routine StopsItself(engine::Component* owner, engine::RoutineHandle* self, int* steps) {
    for (;;) {
        ++*steps;
        if (*steps == 2) owner->StopRoutine(*self);
        co_await engine::NextFrame();
    }
}

class RoutineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(engine->Scenes().LoadNow("Basic"));
        Frames(1);
        probe = ComponentOn<Probe>("A");
    }
    Probe* probe = nullptr;
};

TEST_F(RoutineTest, StartRunsAtOnceUpToTheFirstWaitThenOncePerFrame) {
    int frames = 0;
    probe->StartRoutine(CountFrames(&frames));
    // The step taken inside StartRoutine; the three frames below then make it 1 + 3 = 4.
    EXPECT_EQ(frames, 1);
    Frames(3);
    EXPECT_EQ(frames, 4);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesSecondWaitsAndDelayedCallsButNotFrameWaits) {
    int frames = 0;
    std::int64_t resumedAt = -1;
    probe->StartRoutine(CountFrames(&frames));
    probe->StartRoutine(WaitSeconds(World(), 0.5, &resumedAt));
    probe->Invoke("Ping", 0.5);
    World().GetTime().SetTimeScale(0.0f);
    // These frames add no game time. The frame wait still counts them, 1 + 120 = 121, while both
    // half-second waits stay where they were.
    Frames(120);
    EXPECT_EQ(frames, 121);
    EXPECT_EQ(resumedAt, -1);
    EXPECT_TRUE(JournalOf("A:Ping").empty());
    World().GetTime().SetTimeScale(1.0f);
    // 0.5 s at 1/60 s per frame is 30 frames, counted from here because the frozen frames added
    // nothing.
    Frames(30);
    EXPECT_NE(resumedAt, -1);
    EXPECT_THAT(JournalOf("A:Ping"), ElementsAre("A:Ping"));
}

TEST_F(RoutineTest, SecondWaitsAndDelayedCallsFallDueAfterExactlyTheirGameTime) {
    // 2 s at 1/60 s per frame is 120 frames, whatever the rounding of the sums.
    const std::int64_t started = World().GetTime().FrameCount();
    std::int64_t resumedAt = -1;
    probe->StartRoutine(WaitSeconds(World(), 2.0, &resumedAt));
    probe->Invoke("Ping", 2.0);
    // One frame short of the due time, so that falling due too early is caught as well as too
    // late.
    Frames(119);
    EXPECT_EQ(resumedAt, -1);
    EXPECT_TRUE(JournalOf("A:Ping").empty());
    Frames(1);
    EXPECT_EQ(resumedAt, started + 120);
    EXPECT_EQ(JournalOf("A:Ping").size(), 1u);
}

TEST_F(RoutineTest, AwaitedRoutineRunsInPlaceOfItsParent) {
    std::vector<std::string> log;
    probe->StartRoutine(Parent(&log));
    EXPECT_THAT(log, ElementsAre("parent begins", "child begins"));
    // A single frame ends the first child, resumes the parent and runs the second child up to its
    // wait. No frame is lost in handing over.
    Frames(1);
    EXPECT_THAT(log, ElementsAre("parent begins", "child begins", "child ends", "parent resumes",
                                 "child begins"));
    Frames(1);
    EXPECT_EQ(log.back(), "parent ends");
}

TEST_F(RoutineTest, UntilWaitsForItsCondition) {
    bool condition = false;
    bool resumed = false;
    probe->StartRoutine(WaitUntil(&condition, &resumed));
    // Several frames with the condition false show that the wait does not end by itself.
    Frames(5);
    EXPECT_FALSE(resumed);
    condition = true;
    Frames(1);
    EXPECT_TRUE(resumed);
}

TEST_F(RoutineTest, RoutinesEndWithTheirObject) {
    struct Case {
        const char* how;
        void (*end)(engine::SceneObject&);
    };
    const Case cases[] = {
        {"deactivated", [](engine::SceneObject& o) { o.SetActive(false); }},
        {"destroyed", [](engine::SceneObject& o) { o.GetWorld().Destroy(o); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Loaded again for each row, because the row before has deactivated or destroyed A. The
        // owner is looked up afterwards for the same reason.
        ASSERT_TRUE(engine->Scenes().LoadNow("Basic"));
        Frames(1);
        Probe* owner = ComponentOn<Probe>("A");
        bool destroyed = false;
        int steps = 0;
        owner->StartRoutine(Guarded(&destroyed, &steps));
        Frames(2);
        c.end(owner->GetObject());
        Frames(1);
        EXPECT_TRUE(destroyed) << "the routine's locals are gone";
        // Taken after the object's end, so the test does not fix how many steps ran before it,
        // only that none follow.
        const int stepsAtEnd = steps;
        Frames(3);
        EXPECT_EQ(steps, stepsAtEnd);
    }
}

TEST_F(RoutineTest, DeactivatedObjectKeepsItsDelayedCallsButNotItsRoutines) {
    int frames = 0;
    probe->StartRoutine(CountFrames(&frames));
    probe->Invoke("Ping", 0.1);
    probe->GetObject().SetActive(false);
    // 0.1 s is 6 frames at 1/60 s, so ten are enough for the delayed call. The routine's count
    // stays at the 1 from its start.
    Frames(10);
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(JournalOf("A:Ping").size(), 1u);
    // An id of 0 stands for no routine. The body must not run even up to its first wait.
    EXPECT_EQ(probe->StartRoutine(CountFrames(&frames)).id, 0u)
        << "an inactive object starts no routine";
}

TEST_F(RoutineTest, RoutineCanStopItselfAndDelayedCallsCanBeCancelled) {
    engine::RoutineHandle handle;
    int steps = 0;
    handle = probe->StartRoutine(StopsItself(probe, &handle, &steps));
    // Step 1 runs at the start and step 2, which stops the routine, in the first frame. The other
    // four frames add nothing.
    Frames(5);
    EXPECT_EQ(steps, 2);
    probe->Invoke("Ping", 0.1);
    EXPECT_TRUE(probe->IsInvoking("Ping"));
    probe->CancelInvoke("Ping");
    // Runs past the 0.1 s at which the cancelled call would have been due.
    Frames(10);
    EXPECT_TRUE(JournalOf("A:Ping").empty());
}

TEST_F(RoutineTest, PendingDelayedCallsAreListedSoonestFirstWithTheirGameTimeLeft) {
    // Asked for in the reverse of their due order, so the listing has to sort them.
    probe->Invoke("Ping", 3.0);
    probe->Invoke("Ping", 1.0);
    Frames(30);  // half a second of game time
    World().GetTime().SetTimeScale(0.0f);
    Frames(30);  // none while the game stands still
    std::vector<std::pair<std::string, double>> pending;
    World().Invokes().ForEachPending(
        [&](engine::ObjectId target, const engine::MethodInfo& method, double secondsLeft) {
            EXPECT_EQ(target, probe->Id());
            pending.emplace_back(method.name, secondsLeft);
        });
    ASSERT_EQ(pending.size(), 2u);
    // After 0.5 s of game time, 1.0 - 0.5 = 0.5 s and 3.0 - 0.5 = 2.5 s are left.
    EXPECT_NEAR(pending[0].second, 0.5, 1e-6);
    EXPECT_NEAR(pending[1].second, 2.5, 1e-6);
    EXPECT_EQ(pending[0].first, "Ping");
}

TEST_F(RoutineTest, InvokeOfAnUnknownOrArgumentTakingMethodIsRefusedAndLogged) {
    // Refused at the call itself: no frame is run before the log is checked.
    probe->Invoke("NoSuchMethod", 0.0);
    probe->Invoke("Count", 0.0);  // takes an int: cannot be called later by name
    EXPECT_FALSE(probe->IsInvoking("NoSuchMethod"));
    EXPECT_TRUE(engine::Log::Contains("has no method NoSuchMethod()"));
    EXPECT_TRUE(engine::Log::Contains("has no method Count()"));
}

}  // namespace
}  // namespace test
