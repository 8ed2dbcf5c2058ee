// Toggles: when onValueChanged is raised, what it passes, and what a tap does.

#include "engine/ui/toggle.h"

#include <functional>

#include <gtest/gtest.h>

#include "ui_scene.h"

namespace ui_test {
namespace {

// A toggle "Sound" that starts at `isOn`; its calls take the raised state, a fixed int and a
// fixed bool, in that order.
std::string ToggleScene(bool isOn) {
    // The literal is closed and reopened around the state so that it lands in the JSON as a bare
    // true or false. The first piece has to be a std::string for + to join the rest, and the
    // conditional needs its parentheses because + binds tighter than ?:.
    return std::string(R"({"objects": [
        {"id": "a", "name": "A", "components": [{"type": "UiCallRecorder"}]},
        {"id": "sound", "name": "Sound", "components": [{"type": "Toggle", "fields": {
            "isOn": )") +
           (isOn ? "true" : "false") + R"(, "onValueChanged": [
            {"target": "a", "type": "UiCallRecorder", "method": "Flag"},
            {"target": "a", "type": "UiCallRecorder", "method": "Count", "argument": 7},
            {"target": "a", "type": "UiCallRecorder", "method": "Flag", "argument": true}]}}]}]})";
}

using ToggleTest = UiScene;

TEST_F(ToggleTest, LoadingTheStateRaisesNothing) {
    Load(ToggleScene(true));
    // Running a frame before looking also catches a call raised later than the load itself.
    Frame();
    EXPECT_TRUE(Get<engine::Toggle>("Sound").IsOn());
    EXPECT_EQ(Received(), Calls{});
}

TEST_F(ToggleTest, StateChangesRaiseTheNewStateOnlyWhenItChanges) {
    using engine::Toggle;
    struct Case {
        const char* name;
        bool start;
        std::function<void(Toggle&)> act;
        bool end;
        // The complete list in call order; an empty one means that nothing may be raised.
        Calls raised;
    };
    // Only the first entry follows the toggle. The last stays true even when the toggle goes off,
    // because its argument is fixed in the scene.
    const Calls raisedOff = {"A:Flag false", "A:Count 7", "A:Flag true"};
    const Calls raisedOn = {"A:Flag true", "A:Count 7", "A:Flag true"};
    const Case cases[] = {
        {"set to the same state", true, [](Toggle& t) { t.SetIsOn(true); }, true, {}},
        {"set off", true, [](Toggle& t) { t.SetIsOn(false); }, false, raisedOff},
        {"set on", false, [](Toggle& t) { t.SetIsOn(true); }, true, raisedOn},
        {"set on without notify", false, [](Toggle& t) { t.SetIsOnWithoutNotify(true); }, true, {}},
        {"press", true, [](Toggle& t) { EXPECT_TRUE(t.Press()); }, false, raisedOff},
        {"press when not interactable",
         true,
         [](Toggle& t) {
             t.interactable = false;
             EXPECT_FALSE(t.Press());
         },
         true,
         {}},
        {"press when inactive",
         false,
         [](Toggle& t) {
             t.GetObject().SetActive(false);
             EXPECT_FALSE(t.Press());
         },
         false,
         {}},
        // Code may still set the state of a hidden toggle (a settings page not shown yet).
        {"set while inactive", false,
         [](Toggle& t) {
             // Unlike a press, SetIsOn works on an inactive object, and it raises the calls as
             // well as changing the state.
             t.GetObject().SetActive(false);
             t.SetIsOn(true);
         },
         true, raisedOn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case loads objects with the same names, so the previous scene has to go first, or
        // the lookup of "Sound" could find the old toggle.
        world.UnloadScene(0);
        Load(ToggleScene(c.start));
        world.RunStarts();
        // Cleared after the load and the starts, so that what is compared below comes from the
        // case's action alone.
        Received().clear();
        Toggle& toggle = Get<Toggle>("Sound");
        c.act(toggle);
        EXPECT_EQ(toggle.IsOn(), c.end);
        EXPECT_EQ(Received(), c.raised);
    }
}

TEST_F(ToggleTest, ATogglesCallsMustStillGiveNonBoolMethodsAnArgument) {
    // Count takes an int, which the raised bool does not fill, so the mistake has to surface while
    // the scene is parsed and not at the first tap.
    const std::string error = ParseError(R"({"objects": [
        {"id": "a", "components": [{"type": "UiCallRecorder"}]},
        {"id": "t", "components": [{"type": "Toggle", "fields": {"onValueChanged": [
            {"target": "a", "type": "UiCallRecorder", "method": "Count"}]}}]}]})");
    EXPECT_PRED_FORMAT2(::testing::IsSubstring,
                        "field \"onValueChanged\": call 0: UiCallRecorder.Count takes an "
                        "int; the call needs an \"argument\"",
                        error);
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

// The marks follow the state however it changes: a tap, code, or a value written into the field.
TEST_F(ToggleTest, ItsOnAndOffMarksShowTheStateHoweverItChanges) {
    // The refs reach the marks through the toggle's id and the child's name, not through the
    // marks' own ids.
    Load(R"({"objects": [
        {"id": "music", "name": "Music", "components": [{"type": "Toggle", "fields": {
            "isOn": true, "onMark": {"ref": "music/On"}, "offMark": {"ref": "music/Off"}}}]},
        {"id": "on", "name": "On", "parent": "music"},
        {"id": "off", "name": "Off", "parent": "music"}]})");
    auto& toggle = Get<engine::Toggle>("Music");
    // Both marks are always reported, so wrong pairs show up too: "onoff" if both are active, "--"
    // if neither is.
    const auto marks = [&] {
        return std::string(Object("Music/On").ActiveSelf() ? "on" : "-") +
               (Object("Music/Off").ActiveSelf() ? "off" : "-");
    };
    // The scene gives neither mark an active state and no frame has run yet, so the load itself
    // must have hidden the off mark.
    EXPECT_EQ(marks(), "on-") << "as loaded";
    toggle.Press();
    EXPECT_EQ(marks(), "-off");
    // Without notify silences the calls only; the marks still switch at once.
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_EQ(marks(), "on-");
    // A plain field write runs no setter, so the marks can catch up only once a frame runs, while
    // the changes above show without one.
    toggle.isOn = false;  // as the automation's `set` writes it
    Frame();
    EXPECT_EQ(marks(), "-off") << "by the end of the frame";
    EXPECT_TRUE(toggle.HasMarks());
}

}  // namespace
}  // namespace ui_test
