// The engine's census: what it counts follows what the engine holds, and the growth check names
// what grew beyond its bound and nothing else.

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "common/probe.h"
#include "engine/core/routine.h"
#include "engine/runtime/census.h"
#include "engine/runtime/services_all.h"

namespace {

// Takes a census of a running engine before, during and after one of several kinds of thing is
// added, then tries the growth check on censuses filled in by hand. Only the first test needs the
// engine fixture; the CensusGrowthTest cases work on plain values that they copy and change
// freely. CensusGrowth compares an earlier census with a later one and returns a sentence for a
// field that rose past its bound, and LowestOf folds several later censuses into one beforehand,
// so that only lasting growth is left. The routine here never finishes by itself, which keeps it
// countable until its component goes.
engine::Routine Forever() {
    for (;;)
        co_await engine::NextFrame();
}

class CensusTest : public test::EngineTest {};

// Its handler is empty because the test needs a control that can be registered and counted, not
// one that reacts to fingers.
class StillControl : public engine::Interface::ScreenControl {
public:
    void HandleFingers(engine::Interface&, bool) override {}
};

TEST_F(CensusTest, CountsWhatTheWorldAndTheServicesHold) {
    // The later figures are compared with this census and not with fixed numbers, so whatever the
    // fixture's engine already holds does not matter.
    const engine::Census before = engine::TakeCensus(*engine);
    engine::SceneObject& object = World().CreateObject("counted", World().ActiveSceneId());
    auto& probe = object.AddComponent<test::Probe>();
    probe.StartRoutine(Forever());
    // The five second delay keeps the call pending at the next census, which is taken before any
    // frame runs. Later it has to vanish with its component and not by coming due.
    probe.Invoke("Ping", 5.0);
    const auto listener = engine->GetApp().AddFocusListener([](bool) {});
    const auto pause = engine->Audio().Pause("census test");
    engine->Loop().Add(engine::FramePhase::Update, "census test", [](float) {});
    // The control lives on the stack and is registered by reference, so it has to be removed again
    // before the test returns.
    StillControl control;
    engine->Interface().AddScreenControl(control);

    const engine::Census during = engine::TakeCensus(*engine);
    EXPECT_EQ(during.objects, before.objects + 1);
    EXPECT_EQ(during.components, before.components + 1);
    EXPECT_EQ(during.routines, before.routines + 1);
    EXPECT_EQ(during.delayedCalls, before.delayedCalls + 1);
    EXPECT_EQ(during.focusListeners, before.focusListeners + 1);
    EXPECT_EQ(during.audioPauseHolds, before.audioPauseHolds + 1);
    EXPECT_EQ(during.frameSystems, before.frameSystems + 1);
    EXPECT_EQ(during.screenControls, before.screenControls + 1);
    EXPECT_GT(during.residentBytes, 0u);
    EXPECT_GT(during.heapBytes, 0u);

    // Destroyed with its object: the routine and the delayed call go with the component.
    World().Destroy(object);
    // The last census is taken a whole frame after Destroy, so the test also holds when the
    // removal completes during the frame.
    Frames(1);
    engine->GetApp().RemoveFocusListener(listener);
    engine->Audio().Resume(pause);
    engine->Interface().RemoveScreenControl(control);
    const engine::Census after = engine::TakeCensus(*engine);
    // The frame systems are not compared here, since nothing in this test takes the added one out
    // of the loop again.
    EXPECT_EQ(after.objects, before.objects);
    EXPECT_EQ(after.components, before.components);
    EXPECT_EQ(after.routines, before.routines);
    EXPECT_EQ(after.delayedCalls, before.delayedCalls);
    EXPECT_EQ(after.focusListeners, before.focusListeners);
    EXPECT_EQ(after.audioPauseHolds, before.audioPauseHolds);
    EXPECT_EQ(after.screenControls, before.screenControls);
}

TEST(CensusGrowthTest, NamesWhatGrewBeyondItsBound) {
    constexpr std::size_t kMegabyte = 1u << 20;
    engine::Census base;
    base.heapBytes = 100 * kMegabyte;
    base.residentBytes = 200 * kMegabyte;
    base.objects = 50;
    base.routines = 7;
    base.focusListeners = 1;
    const engine::CensusBounds bounds;  // 1 MB of heap, 32 MB resident, no count may grow

    struct Case {
        const char* what;
        void (*change)(engine::Census&);
        const char* reported;  // null: nothing is
    };
    // The shrinking cases matter as much as the growing ones: going from 50 objects to 40 must not
    // count as growth, which a bare unsigned subtraction would make of it. Half a megabyte more
    // heap is within the 1 MB bound, while five more give 105.0 MB and a message.
    const Case kCases[] = {
        {"the same", [](engine::Census&) {}, nullptr},
        {"fewer objects", [](engine::Census& c) { c.objects -= 10; }, nullptr},
        {"one more object", [](engine::Census& c) { ++c.objects; }, "objects grew from 50 to 51"},
        {"a routine more", [](engine::Census& c) { ++c.routines; }, "routines grew from 7 to 8"},
        {"a listener more", [](engine::Census& c) { ++c.focusListeners; },
         "focus listeners grew from 1 to 2"},
        {"a pause hold more", [](engine::Census& c) { ++c.audioPauseHolds; },
         "audio pause holds grew from 0 to 1"},
        {"heap within the bound", [](engine::Census& c) { c.heapBytes += kMegabyte / 2; }, nullptr},
        {"heap beyond the bound", [](engine::Census& c) { c.heapBytes += 5 * kMegabyte; },
         "the heap in use grew from 100.0 MB to 105.0 MB (more than 1.0 MB)"},
        {"heap shrank", [](engine::Census& c) { c.heapBytes -= 50 * kMegabyte; }, nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Each case changes its own copy, so base stays the same for the cases after it.
        engine::Census after = base;
        c.change(after);
        const std::vector<std::string> grew = engine::CensusGrowth(base, after, bounds);
        if (!c.reported) {
            // The text after << is evaluated only when the expectation fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(grew.empty()) << grew.front();
        } else {
            // Exactly one entry shows that no other field was named, and the ASSERT keeps grew[0]
            // from being read when the list is empty.
            ASSERT_EQ(grew.size(), 1u);
            EXPECT_EQ(grew[0], c.reported);
        }
    }
}

TEST(CensusGrowthTest, ResidentMemoryCountsOnlyWithoutAddressSanitizer) {
    engine::Census before;
    before.residentBytes = 100u << 20;
    engine::Census after = before;
    after.residentBytes += 64u << 20;
    const auto grew = engine::CensusGrowth(before, after, {});
    // AddressSanitizer adds shadow memory and holds freed blocks back, which swells the resident
    // size, so the check leaves that figure out. Elsewhere the 64 MB added here exceed the default
    // 32 MB.
    if (engine::UnderAddressSanitizer()) {
        EXPECT_TRUE(grew.empty());
    } else {
        ASSERT_EQ(grew.size(), 1u);
        EXPECT_EQ(grew[0], "resident memory grew from 100.0 MB to 164.0 MB (more than 32.0 MB)");
    }
}

TEST(CensusGrowthTest, EveryGrowthIsNamedOnce) {
    engine::Census before;
    engine::Census after;
    // Eleven counts go from 0 to 3 while both memory figures stay equal, so the size expected
    // below is the number of counts set here. A count added to this chain has to raise it too.
    after.objects = after.components = after.routines = after.delayedCalls = after.frameSystems =
        after.focusListeners = after.screenControls = after.audioPauseHolds = after.tweens =
            after.pendingLoads = after.physicsObjects = 3;
    EXPECT_EQ(engine::CensusGrowth(before, after, {}).size(), 11u);
    engine::CensusBounds loose;
    // Growth of 3 against a bound of 3 is still allowed: only going past the bound is reported.
    loose.counts = 3;
    EXPECT_TRUE(engine::CensusGrowth(before, after, loose).empty());
}

TEST(CensusGrowthTest, TheLowestOfTheLatestShowsWhatStaysUpAndNotWhatCameAndWent) {
    engine::Census first;
    first.heapBytes = 10u << 20;
    first.objects = 50;
    // A leak: one more object at every later census. A moment's business: an ad's retry timer
    // pending at one census only.
    engine::Census latest[3] = {first, first, first};
    // The object counts become 51, 52 and 53, so their lowest, 51, is still above the 50 of the
    // first census.
    for (std::size_t i = 0; i < 3; ++i)
        latest[i].objects = 51 + i;
    latest[2].delayedCalls = 1;
    latest[1].heapBytes += 8u << 20;

    engine::Census lowest = latest[0];
    // The first element is folded in twice, which changes nothing when the lower value is taken.
    for (const engine::Census& c : latest)
        lowest = engine::LowestOf(lowest, c);
    EXPECT_EQ(lowest.objects, 51u);
    EXPECT_EQ(lowest.delayedCalls, 0u);
    EXPECT_EQ(lowest.heapBytes, first.heapBytes);
    const std::vector<std::string> grew = engine::CensusGrowth(first, lowest, {});
    ASSERT_EQ(grew.size(), 1u);
    EXPECT_EQ(grew[0], "objects grew from 50 to 51");

    // Every field takes the lower value, whichever census holds it.
    engine::Census a, b;
    a.components = a.routines = a.frameSystems = a.focusListeners = a.screenControls = 2;
    b.audioPauseHolds = b.tweens = b.pendingLoads = b.physicsObjects = b.residentBytes = 2;
    a.audioPauseHolds = a.tweens = a.pendingLoads = a.physicsObjects = a.residentBytes = 5;
    b.components = b.routines = b.frameSystems = b.focusListeners = b.screenControls = 5;
    a.delayedCalls = 1;
    b.delayedCalls = 4;
    // Whichever side holds the lower value, the counts come out as 2, or 1 for the delayed calls,
    // so a bound of 2 passes. A count taken from the wrong side would be 4 or 5 and be reported.
    EXPECT_TRUE(engine::CensusGrowth(engine::Census{} /* all 0 */, engine::LowestOf(a, b),
                                     engine::CensusBounds{1u << 20, 32u << 20, 2})
                    .empty());
    // Ten counts are above 0 now. The objects were left at 0, and two bytes of resident memory are
    // far below their bound.
    EXPECT_EQ(engine::CensusGrowth(engine::Census{}, engine::LowestOf(a, b), {}).size(), 10u);
}

}  // namespace
