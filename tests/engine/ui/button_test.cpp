// Buttons and the calls they make as bound in scene data: order and arguments, refused clicks,
// destroyed targets and malformed lists.

#include "engine/ui/button.h"

#include <functional>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "ui_scene.h"

namespace ui_test {
namespace {

// Two recorders, "A" and "B", and a button "Play" under a canvas, with `onClick` as its calls.
std::string ButtonScene(const std::string& onClick) {
    // The argument is pasted in as it is, as the value of the field, so a test can pass something
    // that is not a list. It must still be valid JSON, or the whole scene would be refused for its
    // syntax and not for its calls. The canvas stands before "play" because a parent has to be
    // listed ahead of its children.
    return R"({"objects": [
        {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}]},
        {"id": "a", "name": "A", "components": [{"type": "UiCallRecorder"}]},
        {"id": "b", "name": "B", "components": [{"type": "UiCallRecorder"}]},
        {"id": "play", "name": "Play", "parent": "canvas", "components": [
            {"type": "RectTransform"},
            {"type": "Button", "fields": {"onClick": )" +
           onClick + R"(}}]}]})";
}

// One call for each kind of argument: none, int, bool, float and string. The targets alternate, so
// calls grouped by target would come out in a different order.
const std::string kFiveCalls = R"([
    {"target": "a", "type": "UiCallRecorder", "method": "Ping"},
    {"target": "b", "type": "UiCallRecorder", "method": "Count", "argument": 3},
    {"target": "a", "type": "UiCallRecorder", "method": "Flag", "argument": false},
    {"target": "b", "type": "UiCallRecorder", "method": "Scale", "argument": 0.5},
    {"target": "a", "type": "UiCallRecorder", "method": "Say", "argument": "go"}])";

using ButtonTest = UiScene;

TEST_F(ButtonTest, ClickMakesTheCallsInOrderWithTheirArguments) {
    Load(ButtonScene(kFiveCalls));
    world.RunStarts();
    engine::Button& button = Get<engine::Button>("Canvas/Play");

    // Both recorders write to one shared list as "name:method argument", which is what makes the
    // order across objects visible.
    const Calls expected = {"A:Ping", "B:Count 3", "A:Flag false", "B:Scale 0.5", "A:Say go"};
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(Received(), expected);
    Received().clear();
    EXPECT_TRUE(button.Click());  // the list is kept for the next click
    EXPECT_EQ(Received(), expected);
}

TEST_F(ButtonTest, ClickIsRefusedWhenTheButtonCannotBeUsed) {
    struct Case {
        const char* name;
        // Puts the button out of use in one way; undoing it is left to the loop, which resets all
        // four causes whichever was used.
        std::function<void(engine::Button&)> disable;
    };
    // The parent case leaves the button's own flags as they were, so it passes only if Click looks
    // at the state of the parents as well.
    const Case cases[] = {
        {"not interactable", [](engine::Button& b) { b.interactable = false; }},
        {"object inactive", [](engine::Button& b) { b.GetObject().SetActive(false); }},
        {"parent inactive",
         [](engine::Button& b) { b.GetTransform().Parent()->Object().SetActive(false); }},
        {"component disabled", [](engine::Button& b) { b.SetEnabled(false); }},
    };
    Load(ButtonScene(kFiveCalls));
    world.RunStarts();
    engine::Button& button = Get<engine::Button>("Canvas/Play");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.disable(button);
        EXPECT_FALSE(button.Click());
        // A refusal has to be complete: false from Click and also no call made.
        EXPECT_EQ(Received(), Calls{});
        // Back to usable, so that each case tests its own cause alone.
        button.interactable = true;
        button.SetEnabled(true);
        button.GetObject().SetActive(true);
        button.GetTransform().Parent()->Object().SetActive(true);
        // Proves that the button works again, so the next refusal can only come from the next
        // case's cause. An ASSERT, since the remaining cases would mean nothing with a button
        // stuck out of use.
        ASSERT_TRUE(button.Click());
        // Drops the calls of the click just made; the next case expects an empty record.
        Received().clear();
    }
}

TEST_F(ButtonTest, CallsOnADestroyedTargetAreSkippedWithOneWarning) {
    Load(ButtonScene(R"([
        {"target": "a", "type": "UiCallRecorder", "method": "Ping"},
        {"target": "b", "type": "UiCallRecorder", "method": "Ping"},
        {"target": "a", "type": "UiCallRecorder", "method": "Count", "argument": 1}])"));
    world.RunStarts();
    world.Destroy(Object("B"));
    // Destroy only queues the object. Without this step "B" would still be there for the clicks.
    world.RunPendingDestroys();
    engine::Button& button = Get<engine::Button>("Canvas/Play");

    // A click still counts as made when one of its targets is gone; the calls before and after the
    // skipped one go through.
    EXPECT_TRUE(button.Click());
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(Received(), (Calls{"A:Ping", "A:Count 1", "A:Ping", "A:Count 1"}));
    // Two clicks skip the call twice, but the warning is logged once, so a button that is pressed
    // often does not flood the log.
    EXPECT_EQ(engine::Log::Count("call to UiCallRecorder.Ping skipped: its target was destroyed"),
              1u);
}

TEST_F(ButtonTest, MalformedCallListsAreRejectedNamingTheFieldAndTheFault) {
    struct Case {
        const char* name;
        std::string onClick;
        std::string fault;
    };
    // The cases go from the shape of the list, through target, type and method, to the argument.
    // "Button" in the case of a type not on the target is a registered type, so it gets past the
    // type check and fails on the object. 1.5 for an int is refused and not cut to 1. Calls are
    // numbered from 0: in the last case the first call is fine and the second is reported as call
    // 1.
    const Case cases[] = {
        {"not an array", R"({"target": "a"})", "expected an array of calls, got an object"},
        {"call not an object", R"([3])", "call 0: expected {\"target\""},
        {"unknown key",
         R"([{"target": "a", "type": "UiCallRecorder", "method": "Ping", "arg": 1}])",
         "call 0: unknown key \"arg\""},
        {"missing target", R"([{"type": "UiCallRecorder", "method": "Ping"}])",
         "call 0: \"target\" must be an object id"},
        {"unknown target id",
         R"([{"target": "ghost", "type": "UiCallRecorder", "method": "Ping"}])",
         "call 0: no object with id \"ghost\""},
        {"unknown type", R"([{"target": "a", "type": "Nope", "method": "Ping"}])",
         "call 0: unknown component type \"Nope\""},
        {"type not on target", R"([{"target": "a", "type": "Button", "method": "Click"}])",
         "call 0: object \"a\" has no Button component"},
        {"unknown method", R"([{"target": "a", "type": "UiCallRecorder", "method": "Jump"}])",
         "call 0: UiCallRecorder has no method \"Jump\" (its methods: Ping, Count, Flag"},
        {"wrong argument kind",
         R"([{"target": "a", "type": "UiCallRecorder", "method": "Count", "argument": "three"}])",
         "call 0: UiCallRecorder.Count: the method takes an int, the argument is a string"},
        {"float for an int",
         R"([{"target": "a", "type": "UiCallRecorder", "method": "Count", "argument": 1.5}])",
         "UiCallRecorder.Count: the method takes an int, the argument is a number"},
        {"missing argument", R"([{"target": "a", "type": "UiCallRecorder", "method": "Count"}])",
         "call 0: UiCallRecorder.Count takes an int; the call needs an \"argument\""},
        // A button raises no value, so a bool method needs its own.
        {"bool without argument",
         R"([{"target": "a", "type": "UiCallRecorder", "method": "Flag"}])",
         "call 0: UiCallRecorder.Flag takes a bool; the call needs an \"argument\""},
        {"argument for a method taking none",
         R"([{"target": "a", "type": "UiCallRecorder", "method": "Ping", "argument": 1}])",
         "call 0: UiCallRecorder.Ping takes no argument"},
        {"fault in a later call", R"([{"target": "a", "type": "UiCallRecorder", "method": "Ping"},
                                      {"target": "b", "type": "UiCallRecorder", "method": "Say"}])",
         "call 1: UiCallRecorder.Say takes a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = ParseError(ButtonScene(c.onClick));
        // The place is checked apart from the fault, so all the cases must name the component and
        // the field, whatever went wrong.
        EXPECT_PRED_FORMAT2(::testing::IsSubstring, "component Button, field \"onClick\": ", error);
        EXPECT_PRED_FORMAT2(::testing::IsSubstring, c.fault, error);
    }
}

}  // namespace
}  // namespace ui_test
