/*
 * Drives an Input from a ScriptedInput backend and checks what each frame then reads. A test puts
 * reports on the script, calls BeginFrame, which takes them in, and asks for keys, buttons, axes,
 * the pointer and touches. Key and button states change only at BeginFrame, while axis overrides,
 * finger claims and Capture act at once. The rules for press and release edges are written once,
 * as timelines, and run against several sources. Refusals are checked by return value and by log,
 * and warnings are counted against a number taken beforehand, so that lines logged earlier do not
 * matter.
 */
#include "engine/input/input.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/input/scripted_input.h"
#include "input_fixture.h"

namespace engine {
namespace {

// Gives each test one input and one script. Tests whose table rows must not influence one another
// make a new pair for each row instead.
class InputTest : public InputFixture {};

// --- Edges: one set of timelines, run against every kind of on/off source ---

struct EdgeFrame {
    std::vector<bool> reports;  // what the source reports before this frame's poll: true = down
    bool held, down, up;        // what the frame must then read
};

// The frames run in order on one Input, so what a frame must read depends on the frames before it.
struct EdgeTimeline {
    const char* name;
    std::vector<EdgeFrame> frames;
};

// A press and release within one poll are spread over two frames: {true, false} reads held and
// down in the first and up in the second, so a tap shorter than a frame is still seen. When the
// next poll brings a new press, that second frame reads held, down and up together. Being static,
// the list is built at the first call and the returned reference stays valid.
const std::vector<EdgeTimeline>& EdgeTimelines() {
    static const std::vector<EdgeTimeline> timelines = {
        {"press, hold, release",
         {{{true}, true, true, false},
          {{}, true, false, false},
          {{false}, false, false, true},
          {{}, false, false, false}}},
        {"pressed and released between two polls",
         {{{true, false}, true, true, false}, {{}, false, false, true}, {{}, false, false, false}}},
        {"released and pressed again between two polls",
         {{{true}, true, true, false},
          {{false, true}, true, true, true},
          {{}, true, false, false}}},
        {"auto-repeat while held is not a new press",
         {{{true}, true, true, false}, {{true}, true, false, false}, {{true}, true, false, false}}},
        {"a release without a press is ignored", {{{false}, false, false, false}}},
        {"a tap, then a new press at the next poll",
         {{{true, false}, true, true, false},
          {{true}, true, true, true},
          {{}, true, false, false}}},
        {"two taps on consecutive polls",
         {{{true, false}, true, true, false},
          {{true, false}, true, true, true},
          {{}, false, false, true}}},
        {"press, release, press within one poll",
         {{{true, false, true}, true, true, false},
          {{}, true, false, false},
          {{false}, false, false, true}}},
    };
    return timelines;
}

// The report function puts the source down or up on the script, and the three questions read it
// back from the Input. All four must speak of the same source.
struct EdgeSource {
    const char* name;
    std::function<void(ScriptedInput&, bool down)> report;
    std::function<bool(const Input&)> held, down, up;
};

// Jump is listed twice, once pressed through its key and once set by name, since both ways have to
// follow the same edge rules as a plain key or mouse button.
const std::vector<EdgeSource>& EdgeSources() {
    static const std::vector<EdgeSource> sources = {
        {"key K", [](ScriptedInput& s, bool d) { d ? s.KeyDown(Key::K) : s.KeyUp(Key::K); },
         [](const Input& i) { return i.GetKey(Key::K); },
         [](const Input& i) { return i.GetKeyDown(Key::K); },
         [](const Input& i) { return i.GetKeyUp(Key::K); }},
        {"mouse button 1", [](ScriptedInput& s, bool d) { s.PointerButton(1, d); },
         [](const Input& i) { return i.GetMouseButton(1); },
         [](const Input& i) { return i.GetMouseButtonDown(1); },
         [](const Input& i) { return i.GetMouseButtonUp(1); }},
        {"button Jump through Space",
         [](ScriptedInput& s, bool d) { d ? s.KeyDown(Key::Space) : s.KeyUp(Key::Space); },
         [](const Input& i) { return i.GetButton("Jump"); },
         [](const Input& i) { return i.GetButtonDown("Jump"); },
         [](const Input& i) { return i.GetButtonUp("Jump"); }},
        {"button Jump through SetButtonState",
         [](ScriptedInput& s, bool d) { s.Button("Jump", d); },
         [](const Input& i) { return i.GetButton("Jump"); },
         [](const Input& i) { return i.GetButtonDown("Jump"); },
         [](const Input& i) { return i.GetButtonUp("Jump"); }},
    };
    return sources;
}

TEST_F(InputTest, EdgesFollowTheSameRulesForEverySource) {
    for (const EdgeSource& source : EdgeSources()) {
        for (const EdgeTimeline& timeline : EdgeTimelines()) {
            // A new pair for each combination: a timeline may end with its source still down, as
            // the auto-repeat one does, and that would spoil the first frame of the next.
            Input fresh;
            ScriptedInput feed;
            fresh.SetBackend(&feed);
            for (std::size_t f = 0; f < timeline.frames.size(); ++f) {
                const EdgeFrame& frame = timeline.frames[f];
                // All of a frame's reports go in before the single BeginFrame, in their order,
                // which is what puts them within one poll.
                for (bool down : frame.reports)
                    source.report(feed, down);
                fresh.BeginFrame();
                SCOPED_TRACE(std::string(source.name) + ", " + timeline.name + ", frame " +
                             std::to_string(f));
                EXPECT_EQ(source.held(fresh), frame.held);
                EXPECT_EQ(source.down(fresh), frame.down);
                EXPECT_EQ(source.up(fresh), frame.up);
            }
        }
    }
}

TEST_F(InputTest, ChangesReportedBetweenFramesWaitForTheNextBeginFrame) {
    input.BeginFrame();
    // These two calls go straight to the Input instead of through the script, and they wait for
    // the next frame just the same. Answers therefore do not change in the middle of a frame.
    input.OnKey(Key::E, true);
    input.SetButtonState("Submit", true);
    EXPECT_FALSE(input.GetKey(Key::E));
    EXPECT_FALSE(input.GetButton("Submit"));

    input.BeginFrame();
    // The press edge belongs to the frame that takes the change in, not to the one during which it
    // was reported.
    EXPECT_TRUE(input.GetKeyDown(Key::E));
    EXPECT_TRUE(input.GetButtonDown("Submit"));

    // Released mid-frame: the frame still reads held, and the edge lands on the next one.
    input.OnKey(Key::E, false);
    input.SetButtonState("Submit", false);
    EXPECT_TRUE(input.GetKey(Key::E));
    EXPECT_TRUE(input.GetButton("Submit"));
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyUp(Key::E));
    EXPECT_TRUE(input.GetButtonUp("Submit"));
}

TEST_F(InputTest, KeysOutsideTheEnumReadAsNeverHeld) {
    scripted.KeyDown(Key::None);
    scripted.KeyDown(Key::Count);
    input.BeginFrame();
    // None and Count were reported as pressed, while 200 is only asked about. All three must read
    // as up.
    for (Key key : {Key::None, Key::Count, static_cast<Key>(200)}) {
        EXPECT_FALSE(input.GetKey(key));
        EXPECT_FALSE(input.GetKeyDown(key));
    }
}

// --- Axes ---

TEST_F(InputTest, KeyAxesReadTheirHeldKeys) {
    struct Case {
        std::vector<Key> held;
        float horizontal, vertical;
    };
    // Opposite keys cancel out, also across the two sets of keys: S with UpArrow gives 0. Two keys
    // for the same direction do not add up, so LeftArrow with A is still -1 and not -2.
    const Case cases[] = {
        {{}, 0, 0},
        {{Key::A}, -1, 0},
        {{Key::LeftArrow}, -1, 0},
        {{Key::D}, 1, 0},
        {{Key::RightArrow}, 1, 0},
        {{Key::A, Key::D}, 0, 0},
        {{Key::LeftArrow, Key::RightArrow}, 0, 0},
        {{Key::LeftArrow, Key::A}, -1, 0},
        {{Key::W}, 0, 1},
        {{Key::DownArrow}, 0, -1},
        {{Key::S, Key::UpArrow}, 0, 0},
        {{Key::D, Key::S}, 1, -1},
    };
    for (const Case& c : cases) {
        // A new pair for each row, since the keys of the row before are never released.
        Input fresh;
        ScriptedInput feed;
        fresh.SetBackend(&feed);
        for (Key key : c.held)
            feed.KeyDown(key);
        fresh.BeginFrame();
        // Names the held keys in a failure message; it stays empty for the row without keys.
        std::string keys;
        for (Key key : c.held)
            keys += std::string(KeyName(key)) + " ";
        EXPECT_EQ(fresh.GetAxis("Horizontal"), c.horizontal) << keys;
        EXPECT_EQ(fresh.GetAxis("Vertical"), c.vertical) << keys;
    }
}

TEST_F(InputTest, AxisOverrideWinsUntilCleared) {
    // D stays down until near the end, so the override has a live key to win over, and clearing it
    // has a value to go back to.
    scripted.KeyDown(Key::D);
    input.BeginFrame();
    ASSERT_EQ(input.GetAxis("Horizontal"), 1.0f);

    // An override is read within the frame that sets it, unlike SetButtonState, which waits for
    // the next BeginFrame.
    ASSERT_TRUE(input.SetAxisValue("Horizontal", -0.5f));
    EXPECT_EQ(input.GetAxis("Horizontal"), -0.5f);
    input.BeginFrame();
    input.BeginFrame();
    EXPECT_EQ(input.GetAxis("Horizontal"), -0.5f) << "an override holds across frames";

    // Key axes stay within -1..1, whatever a script asks for.
    ASSERT_TRUE(input.SetAxisValue("Horizontal", 3.0f));
    EXPECT_EQ(input.GetAxis("Horizontal"), 1.0f);
    ASSERT_TRUE(input.SetAxisValue("Vertical", -7.0f));
    EXPECT_EQ(input.GetAxis("Vertical"), -1.0f);

    // Clearing also acts at once: the held D counts again without a new frame.
    ASSERT_TRUE(input.ClearAxisValue("Horizontal"));
    EXPECT_EQ(input.GetAxis("Horizontal"), 1.0f) << "back to the held D";
    scripted.KeyUp(Key::D);
    input.BeginFrame();
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputTest, AxisOverridesThatCannotApplyAreRefusedAndLogged) {
    // Neither setting nor clearing works on an axis that is not defined. Each refusal returns
    // false and logs its own message with the name.
    EXPECT_FALSE(input.SetAxisValue("Throttle", 1.0f));
    EXPECT_TRUE(Log::Contains("cannot set axis 'Throttle'"));
    EXPECT_FALSE(input.ClearAxisValue("Throttle"));
    EXPECT_TRUE(Log::Contains("cannot clear axis 'Throttle'"));

    // Puts a known value in place that the refused NaN could have overwritten. A NaN fails every
    // comparison, so limiting by comparison alone need not bring it within -1..1.
    input.SetAxisValue("Vertical", 0.25f);
    EXPECT_FALSE(input.SetAxisValue("Vertical", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(input.GetAxis("Vertical"), 0.25f) << "a NaN leaves the override as it was";
}

TEST_F(InputTest, DefinedAxesAndRebindingsTakeEffect) {
    // The first list of keys pulls the axis to -1 and the second to 1: E turns "Turn" to 1, and J
    // later brings "Horizontal" to -1. Defining a name that exists replaces its keys rather than
    // adding to them.
    input.DefineAxis("Turn", {Key::Q}, {Key::E});
    input.DefineAxis("Horizontal", {Key::J}, {Key::L});
    scripted.KeyDown(Key::E);
    scripted.KeyDown(Key::D);
    input.BeginFrame();
    EXPECT_TRUE(input.HasAxis("Turn"));
    EXPECT_EQ(input.GetAxis("Turn"), 1.0f);
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f) << "D is no longer bound";
    scripted.KeyDown(Key::J);
    input.BeginFrame();
    EXPECT_EQ(input.GetAxis("Horizontal"), -1.0f);
}

// --- Pointer ---

TEST_F(InputTest, PointerMovementAndWheelLastOneFrame) {
    // Sets the starting point. Later movement is measured from the position at the previous poll,
    // and here there is none.
    scripted.PointerMove({100, 40});
    input.BeginFrame();
    EXPECT_EQ(input.MousePosition(), glm::vec2(100, 40));
    EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f) << "the first position has nothing to move from";
    EXPECT_EQ(input.GetAxis("Mouse Y"), 0.0f);

    // Several moves in one poll add up to where the pointer ended.
    scripted.PointerMove({104, 30});
    scripted.PointerMove({110, 50});
    scripted.Wheel(1.0f);
    scripted.Wheel(0.5f);
    input.BeginFrame();
    EXPECT_EQ(input.MousePosition(), glm::vec2(110, 50));
    // Measured from the end of the last poll to the end of this one: 110 - 100 = 10 across and 50
    // - 40 = 10 in y. The detour through y = 30 leaves no trace.
    EXPECT_EQ(input.GetAxis("Mouse X"), 10.0f);
    EXPECT_EQ(input.GetAxis("Mouse Y"), 10.0f);
    // The turns of one poll add up, 1.0 + 0.5 = 1.5, and the sum is not held to -1..1 as the key
    // axes are.
    EXPECT_EQ(input.GetAxis("Mouse ScrollWheel"), 1.5f);

    // A frame without reports keeps the position, but movement and wheel go back to 0 instead of
    // repeating.
    input.BeginFrame();
    EXPECT_EQ(input.MousePosition(), glm::vec2(110, 50));
    EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(input.GetAxis("Mouse Y"), 0.0f);
    EXPECT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(InputTest, MouseButtonsOutsideTheRangeReadFalseAndWarnOnce) {
    scripted.PointerButton(3, true);
    scripted.PointerButton(-1, true);
    input.BeginFrame();
    // Taken before the first question, so that the check at the end counts only the warning this
    // test causes.
    const std::size_t before = Log::Count("mouse button 7 does not exist");
    // Asks six times in all, twice in each of three frames, and may cause one warning.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_FALSE(input.GetMouseButton(7));
        EXPECT_FALSE(input.GetMouseButtonDown(7));
        input.BeginFrame();
    }
    // Both were reported as pressed above and must still read as up.
    EXPECT_FALSE(input.GetMouseButton(3));
    EXPECT_FALSE(input.GetMouseButton(-1));
    EXPECT_EQ(Log::Count("mouse button 7 does not exist"), before + 1);
}

// --- Buttons ---

TEST_F(InputTest, DefaultButtonsAnswerToTheirKeysAndMouseButtons) {
    // Each source is checked against this whole list, so one that pressed a second button as well
    // would be caught.
    const std::vector<std::string> buttons = {"Jump",  "Fire1",  "Fire2",
                                              "Fire3", "Submit", "Cancel"};
    struct Case {
        const char* what;
        std::function<void(ScriptedInput&, bool)> press;
        std::string button;
    };
    // Both helpers return a function that captures its key or button by value, because the
    // parameter is gone by the time the function runs.
    auto key = [](Key k) {
        return [k](ScriptedInput& s, bool d) { d ? s.KeyDown(k) : s.KeyUp(k); };
    };
    auto mouse = [](int b) { return [b](ScriptedInput& s, bool d) { s.PointerButton(b, d); }; };
    const Case cases[] = {
        {"Space", key(Key::Space), "Jump"},     {"LeftControl", key(Key::LeftControl), "Fire1"},
        {"mouse 0", mouse(0), "Fire1"},         {"LeftAlt", key(Key::LeftAlt), "Fire2"},
        {"mouse 1", mouse(1), "Fire2"},         {"LeftShift", key(Key::LeftShift), "Fire3"},
        {"mouse 2", mouse(2), "Fire3"},         {"Return", key(Key::Return), "Submit"},
        {"Escape", key(Key::Escape), "Cancel"},
    };
    for (const Case& c : cases) {
        // Starts each row with nothing held, so that the expected press edge can come only from
        // this row's source.
        Input fresh;
        ScriptedInput feed;
        fresh.SetBackend(&feed);
        c.press(feed, true);
        fresh.BeginFrame();
        for (const std::string& button : buttons) {
            // True for the one button the source belongs to; the other five must stay up.
            const bool expected = button == c.button;
            EXPECT_EQ(fresh.GetButton(button), expected) << c.what << " -> " << button;
            EXPECT_EQ(fresh.GetButtonDown(button), expected) << c.what << " -> " << button;
        }
        c.press(feed, false);
        fresh.BeginFrame();
        EXPECT_FALSE(fresh.GetButton(c.button)) << c.what;
        EXPECT_TRUE(fresh.GetButtonUp(c.button)) << c.what;
    }
}

TEST_F(InputTest, AButtonHeldBySeveralSourcesPressesAndReleasesOnce) {
    struct Step {
        std::function<void(ScriptedInput&)> act;
        bool held, down, up;
    };
    // Fire1 is held while at least one of its sources is down. LeftControl gives the press; the
    // mouse button joins, the key leaves, the script joins and the mouse button leaves, all
    // without an edge. Only when the script lets go as the last source does the release edge come.
    const Step steps[] = {
        {[](ScriptedInput& s) { s.KeyDown(Key::LeftControl); }, true, true, false},
        {[](ScriptedInput& s) { s.PointerButton(0, true); }, true, false, false},
        {[](ScriptedInput& s) { s.KeyUp(Key::LeftControl); }, true, false, false},
        {[](ScriptedInput& s) { s.Button("Fire1", true); }, true, false, false},
        {[](ScriptedInput& s) { s.PointerButton(0, false); }, true, false, false},
        // Quick clicks while the script holds the button are not new presses either, even when
        // one click's release and the next click's press land in the same poll.
        {[](ScriptedInput& s) { s.PointerButton(0, true), s.PointerButton(0, false); }, true, false,
         false},
        {[](ScriptedInput& s) { s.PointerButton(0, true), s.PointerButton(0, false); }, true, false,
         false},
        {[](ScriptedInput&) {}, true, false, false},
        {[](ScriptedInput& s) { s.Button("Fire1", false); }, false, false, true},
        // Handing over from one source to another within one poll keeps it held, without edges.
        {[](ScriptedInput& s) { s.PointerButton(0, true); }, true, true, false},
        {[](ScriptedInput& s) { s.PointerButton(0, false), s.KeyDown(Key::LeftControl); }, true,
         false, false},
        {[](ScriptedInput& s) { s.KeyUp(Key::LeftControl); }, false, false, true},
    };
    int index = 0;
    // The steps share one Input, and each starts from what the step before left held, so their
    // order matters.
    for (const Step& step : steps) {
        step.act(scripted);
        input.BeginFrame();
        EXPECT_EQ(input.GetButton("Fire1"), step.held) << "step " << index;
        EXPECT_EQ(input.GetButtonDown("Fire1"), step.down) << "step " << index;
        EXPECT_EQ(input.GetButtonUp("Fire1"), step.up) << "step " << index;
        ++index;
    }
}

TEST_F(InputTest, DefinedButtonsAndRebindingsTakeEffect) {
    // Dash answers to either of two keys or to mouse button 1. Jump already exists, so defining it
    // again replaces its binding to Space.
    input.DefineButton("Dash", {Key::K, Key::L}, 1);
    input.DefineButton("Jump", {Key::J});
    scripted.KeyDown(Key::Space);
    scripted.KeyDown(Key::L);
    input.BeginFrame();
    EXPECT_TRUE(input.HasButton("Dash"));
    EXPECT_TRUE(input.GetButtonDown("Dash"));
    EXPECT_FALSE(input.GetButton("Jump")) << "Space is no longer bound";
    // Pressed for Jump and then left down, so that Kick below is bound to a key that is already
    // held.
    scripted.KeyDown(Key::J);
    input.BeginFrame();
    EXPECT_TRUE(input.GetButtonDown("Jump"));

    // Rebinding to a key that is already held does not invent a press.
    input.DefineButton("Kick", {Key::J});
    input.BeginFrame();
    EXPECT_TRUE(input.GetButton("Kick"));
    EXPECT_FALSE(input.GetButtonDown("Kick"));
}

TEST_F(InputTest, ADefinitionWithAMouseButtonThatDoesNotExistKeepsItsKeys) {
    // Mouse button 5 does not exist. Only that part of the definition is dropped, with a log line,
    // and the button still answers to G.
    input.DefineButton("Grab", {Key::G}, 5);
    EXPECT_TRUE(Log::Contains("button 'Grab' cannot use mouse button 5"));
    scripted.KeyDown(Key::G);
    input.BeginFrame();
    EXPECT_TRUE(input.GetButton("Grab"));
}

TEST_F(InputTest, SetButtonStateOnAnUnknownButtonIsRefusedAndLogged) {
    // Only a defined button can be set by name. The caller learns of the refusal from the result,
    // the developer from the log.
    EXPECT_FALSE(input.SetButtonState("Parry", true));
    EXPECT_TRUE(Log::Contains("cannot press button 'Parry'"));
}

// --- Unknown names ---

TEST_F(InputTest, UnknownNamesReadAsUnusedAndWarnOncePerName) {
    // The misspellings are needed: corrected, these would be defined names and nothing would be
    // logged.
    const std::size_t axisBefore = Log::Count("no axis named 'Horizonal'");
    const std::size_t buttonBefore = Log::Count("no button named 'Jumpp'");
    const std::size_t otherBefore = Log::Count("no button named 'Fire9'");
    // Jumpp is asked for fifteen times, by three different methods in each of five frames, and
    // still causes one warning. Fire9 gets a warning of its own, so the limit is per name.
    for (int frame = 0; frame < 5; ++frame) {
        input.BeginFrame();
        EXPECT_EQ(input.GetAxis("Horizonal"), 0.0f);
        EXPECT_FALSE(input.GetButton("Jumpp"));
        EXPECT_FALSE(input.GetButtonDown("Jumpp"));
        EXPECT_FALSE(input.GetButtonUp("Jumpp"));
        EXPECT_FALSE(input.GetButton("Fire9"));
    }
    EXPECT_EQ(Log::Count("no axis named 'Horizonal'"), axisBefore + 1);
    EXPECT_EQ(Log::Count("no button named 'Jumpp'"), buttonBefore + 1);
    EXPECT_EQ(Log::Count("no button named 'Fire9'"), otherBefore + 1);
    // The warning tells the developer what the right names are.
    EXPECT_TRUE(Log::Contains("defined: Cancel, Fire1, Fire2, Fire3, Jump, Submit"));
}

// --- Touches ---

TEST_F(InputTest, ATouchGoesThroughItsPhasesOverFrames) {
    // One poll of the timeline. Where count is 0, the phase, position and delta are placeholders
    // and are not compared.
    struct Step {
        std::function<void(ScriptedInput&)> act;
        int count;
        TouchPhase phase;  // of touch 0 when count > 0
        glm::vec2 position, delta;
    };
    // The rows are one continuous timeline on a shared Input. A touch that has ended or been
    // canceled is still listed for one frame, so that its last phase can be read, and is gone in
    // the next.
    const Step steps[] = {
        {[](ScriptedInput& s) {
             s.TouchBegin(3, {10, 10});
         },
         1,
         TouchPhase::Began,
         {10, 10},
         {0, 0}},
        {[](ScriptedInput&) {}, 1, TouchPhase::Stationary, {10, 10}, {0, 0}},
        {[](ScriptedInput& s) {
             s.TouchMove(3, {15, 12});
         },
         1,
         TouchPhase::Moved,
         {15, 12},
         {5, 2}},
        {[](ScriptedInput& s) {
             // Two moves in one poll give a single delta from the last polled position: (20, 20) -
             // (15, 12) = (5, 8).
             s.TouchMove(3, {16, 12}), s.TouchMove(3, {20, 20});
         },
         1,
         TouchPhase::Moved,
         {20, 20},
         {5, 8}},
        {[](ScriptedInput&) {}, 1, TouchPhase::Stationary, {20, 20}, {0, 0}},
        {[](ScriptedInput& s) {
             // Lifting can carry a last movement: from (20, 20) to (21, 20) gives a delta of (1,
             // 0), although the phase is Ended and not Moved.
             s.TouchEnd(3, {21, 20});
         },
         1,
         TouchPhase::Ended,
         {21, 20},
         {1, 0}},
        {[](ScriptedInput&) {}, 0, {}, {}, {}},
        // Touched down and lifted within one poll: Began for a frame, then Ended, then gone.
        {[](ScriptedInput& s) {
             s.TouchBegin(4, {5, 5}), s.TouchEnd(4, {5, 5});
         },
         1,
         TouchPhase::Began,
         {5, 5},
         {0, 0}},
        {[](ScriptedInput&) {}, 1, TouchPhase::Ended, {5, 5}, {0, 0}},
        {[](ScriptedInput&) {}, 0, {}, {}, {}},
        // Taken away by the system.
        {[](ScriptedInput& s) {
             s.TouchBegin(5, {1, 1});
         },
         1,
         TouchPhase::Began,
         {1, 1},
         {0, 0}},
        {[](ScriptedInput& s) {
             // Ends the touch as a lift would, but with a phase of its own, so that the two can be
             // told apart.
             s.TouchCancel(5, {1, 1});
         },
         1,
         TouchPhase::Canceled,
         {1, 1},
         {0, 0}},
        {[](ScriptedInput&) {}, 0, {}, {}, {}},
        // Events for a finger that is not down are ignored.
        {[](ScriptedInput& s) {
             s.TouchMove(9, {1, 1}), s.TouchEnd(9, {1, 1});
         },
         0,
         {},
         {},
         {}},
    };
    int index = 0;
    for (const Step& step : steps) {
        step.act(scripted);
        input.BeginFrame();
        // The index is raised here, before the early continue below, so that steps without a touch
        // are numbered too.
        SCOPED_TRACE("step " + std::to_string(index++));
        ASSERT_EQ(input.TouchCount(), step.count);
        // Without a touch there is nothing to compare, and asking for touch 0 would be out of
        // range.
        if (step.count == 0) continue;
        const Touch touch = input.GetTouch(0);
        EXPECT_EQ(touch.phase, step.phase) << ToString(touch.phase);
        EXPECT_EQ(touch.position, step.position);
        EXPECT_EQ(touch.deltaPosition, step.delta);
    }
}

TEST_F(InputTest, SeveralFingersKeepTheirOrderAndTheirOwnPhases) {
    // Ids are given out of numerical order, to show that touches are listed in the order they came
    // down: 7 before 2.
    scripted.TouchBegin(7, {100, 100});
    scripted.TouchBegin(2, {200, 200});
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 7);
    EXPECT_EQ(input.GetTouch(1).fingerId, 2);

    scripted.TouchEnd(7, {100, 100});
    scripted.TouchMove(2, {210, 200});
    scripted.TouchBegin(8, {300, 300});
    // Finger 7 keeps its place for the frame in which it ends, so finger 2 is still at index 1 and
    // the new finger 8 goes to the end.
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 3);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(2).phase, TouchPhase::Began);

    // Finger 7 has left; a new touch may reuse its id.
    scripted.TouchBegin(7, {50, 50});
    // With the ended touch gone, 2 and 8 each move up one place and the new 7 is added last. An
    // index therefore does not follow a finger from frame to frame; its id does while it stays
    // down.
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 3);
    EXPECT_EQ(input.GetTouch(0).fingerId, 2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.GetTouch(1).fingerId, 8);
    EXPECT_EQ(input.GetTouch(2).fingerId, 7);
    EXPECT_EQ(input.GetTouch(2).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(2).position, glm::vec2(50, 50));

    // A tap, and at the next poll the same finger id touches down again: the tap still shows
    // its end, and the new touch is a touch of its own.
    scripted.TouchBegin(11, {1, 1});
    scripted.TouchEnd(11, {1, 1});
    input.BeginFrame();
    scripted.TouchBegin(11, {6, 6});
    input.BeginFrame();
    // Fingers 2, 8 and 7 are still down, and two touches carry id 11: the tap that is ending and
    // the new one. During such a frame an id alone does not single out one touch.
    ASSERT_EQ(input.TouchCount(), 5);
    EXPECT_EQ(input.GetTouch(3).fingerId, 11);
    EXPECT_EQ(input.GetTouch(3).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(3).position, glm::vec2(1, 1));
    EXPECT_EQ(input.GetTouch(4).fingerId, 11);
    EXPECT_EQ(input.GetTouch(4).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(4).position, glm::vec2(6, 6));
}

TEST_F(InputTest, AClaimedFingerStaysClaimedUntilItLifts) {
    scripted.TouchBegin(1, {10, 10});
    scripted.TouchBegin(2, {20, 20});
    input.BeginFrame();
    // A claim names the finger's id, not its index: finger 2 is at index 1.
    EXPECT_TRUE(input.ClaimTouch(2));
    EXPECT_FALSE(input.GetTouch(0).claimed);
    EXPECT_TRUE(input.GetTouch(1).claimed) << "a claim shows within the frame it is made";

    // Moves the claimed finger and begins a new frame, to show that the claim belongs to the
    // finger and not to one frame.
    scripted.TouchMove(2, {30, 20});
    input.BeginFrame();
    EXPECT_TRUE(input.GetTouch(1).claimed);

    scripted.TouchEnd(2, {30, 20});
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Ended);
    // The touch is still listed in this frame with its Ended phase, but being listed is not enough
    // for a claim.
    EXPECT_FALSE(input.ClaimTouch(2)) << "a finger that lifted cannot be claimed";

    // The same id touching down again is a new finger, nobody's yet.
    scripted.TouchBegin(2, {40, 40});
    input.BeginFrame();
    // Finger 1, which never lifted, and the new finger 2. The touch that ended in the last frame
    // no longer counts.
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_FALSE(input.GetTouch(1).claimed);
    EXPECT_FALSE(input.ClaimTouch(9)) << "no such finger";
}

TEST_F(InputTest, FingersBeyondTheLimitAreIgnoredWithAWarning) {
    // Puts down two fingers more than the limit within one poll, with ids counting up from 0.
    for (int finger = 0; finger < Input::kMaxTouches + 2; ++finger) {
        scripted.TouchBegin(finger, {1.0f * finger, 0});
    }
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), Input::kMaxTouches);
    // The first fingers are the ones kept. The last place holds the last id within the limit, so a
    // later finger does not push out an earlier one.
    EXPECT_EQ(input.GetTouch(Input::kMaxTouches - 1).fingerId, Input::kMaxTouches - 1);
    // The limit is written out in this text, so a change of kMaxTouches needs a change here too.
    EXPECT_TRUE(Log::Contains("more than 10 fingers on the screen"));
}

TEST_F(InputTest, ATouchIndexOutOfRangeGivesAnEmptyTouchAndWarnsOnce) {
    scripted.TouchBegin(1, {1, 1});
    input.BeginFrame();
    const std::size_t before = Log::Count("there is no touch");
    // With one touch down only index 0 is valid, and 1 is the first index past the end. Each miss
    // returns a touch with finger id -1 and phase Canceled. Three different indices cause one
    // warning between them, so it is not given once per index.
    for (int index : {1, -1, 5}) {
        const Touch touch = input.GetTouch(index);
        EXPECT_EQ(touch.fingerId, -1) << index;
        EXPECT_EQ(touch.phase, TouchPhase::Canceled) << index;
    }
    EXPECT_EQ(Log::Count("there is no touch"), before + 1);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// --- Capture: an overlay takes the rest of the frame's input ---

TEST_F(InputTest, ACapturedFrameReadsNothingButTheFunctionKeysAndTheNextFrameIsFree) {
    // Sets up one input of each kind, so that every row below has something that the capture must
    // hide.
    input.SetAxisValue("Horizontal", 0.5f);
    scripted.KeyDown(Key::UpArrow);
    scripted.KeyDown(Key::F3);
    scripted.Button("Jump", true);
    scripted.PointerMove({10.0f, 10.0f});
    scripted.PointerButton(0, true);
    scripted.TouchBegin(4, {50.0f, 60.0f});
    input.BeginFrame();
    // The mouse needs a second poll before it shows movement, because the first position has
    // nothing to move from. This frame has a movement of 30 - 10 = 20 to hide.
    scripted.PointerMove({30.0f, 10.0f});
    input.BeginFrame();
    // Shows that input does read before the capture; otherwise the false answers below would prove
    // nothing.
    ASSERT_TRUE(input.GetKey(Key::UpArrow));
    ASSERT_EQ(input.TouchCount(), 1);

    // Acts on the frame that has already begun, with no new BeginFrame needed.
    input.Capture();
    EXPECT_TRUE(input.Captured());
    struct Case {
        const char* what;
        bool reads;
    };
    // The questions are asked while this table is being built, so it must come after Capture and
    // before the next BeginFrame. The loop below only compares the stored answers.
    const Case cases[] = {
        {"a held key", input.GetKey(Key::UpArrow)},
        {"a key axis", input.GetAxis("Vertical") != 0.0f},
        {"an axis override", input.GetAxis("Horizontal") != 0.0f},
        {"the mouse's movement", input.GetAxis("Mouse X") != 0.0f},
        {"a held button", input.GetButton("Jump")},
        {"a held mouse button", input.GetMouseButton(0)},
        {"a finger", input.TouchCount() > 0},
        {"claiming a finger", input.ClaimTouch(4)},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(c.reads) << c.what;
    EXPECT_TRUE(input.GetKey(Key::F3)) << "the function keys are the runner's";
    // The pointer's position can still be read; only its movement is hidden.
    EXPECT_EQ(input.MousePosition(), glm::vec2(30.0f, 10.0f));

    // The capture ends here by itself. What was held comes back without being reported again, and
    // the axis override is still 0.5, so capturing hides the state and does not clear it.
    input.BeginFrame();
    EXPECT_FALSE(input.Captured());
    EXPECT_TRUE(input.GetKey(Key::UpArrow));
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.5f);
    EXPECT_TRUE(input.GetButton("Jump"));
    EXPECT_EQ(input.TouchCount(), 1);
}

}  // namespace
}  // namespace engine
