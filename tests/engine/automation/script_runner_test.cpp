// The script runner on the test scenes: every expression reads what it names, commands act on
// the world, and lines that name what does not exist are refused before anything runs.

#include <cstdio>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "common/probe.h"
#include "common/script_run.h"
#include "engine/audio/audio_source.h"
#include "engine/automation/script_expression.h"
#include "engine/automation/script_runner.h"
#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/screen.h"
#include "engine/ui_render/hit_tester.h"
#include "engine/ui_render/interface.h"

namespace test {
namespace {

using ::testing::HasSubstr;
namespace automation = engine::automation;

class ScriptRunnerTest : public EngineTest {
protected:
    int Run(const std::string& text) { return test::RunScript(*engine, text, output); }
    std::string Query(const std::string& expression) {
        std::string error;
        return automation::EvaluateNow(*engine, expression, error).value_or("(" + error + ")");
    }
    std::ostringstream output;
};

TEST_F(ScriptRunnerTest, ExpressionsReadWhatTheyName) {
    const int status = Run(R"(
load Basic
frames 1
expect scene == Basic
expect sceneindex == 0
expect frame == 1
expect timescale == 1
expect volume == 1
expect audio:music:volume == 1
expect audio:interface:muted == false
expect audio:paused == false
expect count:Probe == 4
expect field:Probe.number == 7
expect field:Probe#2.numbers == "[1, 2, 3]"
expect field:Probe#2.numbers[1] == 2
expect field:Probe.other == A/C
expect active:Probe.other == true
expect active:Probe.peer == false
expect active:Probe#2.others[1] == null
expect active:@B/D == false
expect active:@Nowhere == missing
expect position:Probe#2 == "1 2 3"
expect euler:Probe#2 == "0 90 0"
expect position:@A/C == "1 2 3"
expect static:Probe.sharedCount == 0
expect haskey:k == false
prefs set int k 5
prefs set string s "two words"
expect pref:int:k == 5
expect pref:float:k == 0
expect pref:string:s == "two words"
expect haskey:k == true
prefs delete k
expect haskey:k == false
set Probe.sharedCount 3
expect static:Probe.sharedCount == 3
set Probe#1.label "wide awake"
expect field:Probe#1.label == "wide awake"
expect "logcount:scene \"Basic\" (build index 0) loaded" == 1
call Probe.Count 4
expect log contains "waking"
)");
    // The last line fails on purpose: everything before it held.
    EXPECT_EQ(status, 1) << output.str();
    EXPECT_THAT(output.str(), HasSubstr("t.script:41: expectation failed"));
    EXPECT_THAT(Journal(), ::testing::Contains("A:Count 4"));
}

TEST_F(ScriptRunnerTest, PlayingReadsWhetherTheObjectsSourceIsPlaying) {
    ASSERT_EQ(Run("load Basic\n"), 0) << output.str();
    engine::SceneObject& speaker = World().CreateObject("Speaker", World().ActiveSceneId());
    speaker.AddComponent<engine::AudioSource>().clip = "click";
    const int status = Run(R"script(
expect playing:@Speaker == false
call AudioSource.Play
expect playing:@Speaker == true
call AudioSource.Stop
expect playing:@Speaker == false
expect playing:@A == "(no audio source)"
expect playing:@Nowhere == missing
)script");
    EXPECT_EQ(status, 0) << output.str();
}

TEST_F(ScriptRunnerTest, CommandsThatCannotBeCarriedOutStopTheRunWithStatusOne) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"load Basic\nclick B\n", "click: \"B\" is not active"},
        {"load Basic\nclick A\n", "click: \"A\" has no Button"},
        {"load Basic\nclick Q/R\n", "click: there is no object at \"Q/R\""},
        {"load Basic\nset Probe.number many\n", "set Probe.number: expected a 32-bit whole number"},
        {"load Basic\nexpect field:Probe#9.number == 1\n", "there is no live Probe#9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        output.str("");
        const int status = Run(c.script);
        EXPECT_NE(status, 0);
        EXPECT_THAT(output.str(), HasSubstr(c.message));
    }
}

// Scripted presses go through the interface's hit test at the element's centre, as a finger's
// would: what covers a button there takes the press.
TEST_F(ScriptRunnerTest, PressesLandWhereAFingerWouldAndAnOverlayTakesThem) {
    ASSERT_EQ(Run("load Menu\nclick Canvas/Play\nclick Canvas/Idle\n"), 0) << output.str();
    EXPECT_THAT(JournalOf("Recorder:Count"), ::testing::ElementsAre("Recorder:Count 1"));
    EXPECT_TRUE(engine::Log::Contains("click: \"Canvas/Idle\" is not interactable"));

    // The modal dialog opens on the overlay: the button beneath is out of reach, the dialog's
    // own is not.
    Journal().clear();
    Object("Modal")->SetActive(true);
    output.str("");
    EXPECT_EQ(Run("click Canvas/Play\n"), 1);
    EXPECT_THAT(output.str(), HasSubstr("click: \"Canvas/Play\" is covered there by "
                                        "\"Modal/Dimmer\" on the canvas \"Modal\" (an overlay)"));
    EXPECT_EQ(Run("click Modal/Dimmer/Close\n"), 0) << output.str();
    EXPECT_THAT(Journal(), ::testing::ElementsAre("Recorder:Count 2"));

    // Gone again: the button answers as before.
    Object("Modal")->SetActive(false);
    EXPECT_EQ(Run("click Canvas/Play\n"), 0) << output.str();
}

// presspoint names the point a press of the element lands on, from the screen's top left as a
// finger's is: the interface's hit test there reaches the element itself, and an element that
// is not shown has none.
TEST_F(ScriptRunnerTest, PressPointIsWhereAFingerReachesTheElement) {
    ASSERT_EQ(Run("load Menu\n"
                  "expect presspoint:@Nope == missing\n"
                  "expect presspoint:@Modal/Dimmer/Close == missing\n"
                  "expect presspoint:@Recorder == offscreen\n"),
              0)
        << output.str();
    for (const char* path : {"Canvas/Play", "Canvas/Idle"}) {
        SCOPED_TRACE(path);
        const std::string text = Query(std::string("presspoint:@") + path);
        engine::Vector2 point{};
        ASSERT_EQ(std::sscanf(text.c_str(), "%f %f", &point.x, &point.y), 2) << text;
        // Counted from the top, as a finger's is; the interface counts from the bottom.
        point.y = static_cast<float>(engine->Screen().Size().y) - point.y;
        engine::SceneObject* object = Object(path);
        const engine::UiHit hit = engine::HitTester::Test(engine->Interface().Layout(), point);
        ASSERT_NE(hit.element, nullptr);
        EXPECT_EQ(hit.element->object, object);
    }
    EXPECT_THAT(Query("nope:x"), HasSubstr("unknown expression"));
}

TEST_F(ScriptRunnerTest, NamesThatDoNotExistAreRefusedBeforeAnythingRuns) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"load Nowhere", "scene \"Nowhere\" is not in the build list"},
        {"load-index 9", "there is no scene at build index 9"},
        {"call Nobody.Ping", "unknown type \"Nobody\""},
        {"call Probe.Shout", "Probe has no method \"Shout\""},
        {"call Probe.Count", "Probe.Count takes an int"},
        {"call Probe.Count many", "expected an int"},
        {"call Probe.Ping 3", "Probe.Ping takes no argument"},
        {"set Probe.nothing 1", "Probe has no field or process-wide value \"nothing\""},
        // A value of the wrong form for a known field or process-wide value.
        {"set Probe.number many", "set Probe.number: expected a 32-bit whole number"},
        {"set Probe.number 1.5", "set Probe.number: expected a 32-bit whole number"},
        {"set Probe.ratio fast", "set Probe.ratio: "},
        {"set Probe.flag maybe", "set Probe.flag: "},
        {"set Probe.offset \"1 2\"", "set Probe.offset: "},
        {"set Probe.numbers \"[1, x]\"", "set Probe.numbers: "},
        {"set Probe.sharedCount lots", "set Probe.sharedCount: expected a 32-bit whole number"},
        {"expect field:Probe.nothing == 1", "Probe has no field \"nothing\""},
        {"expect static:Probe.number == 1", "Probe has no process-wide value \"number\""},
        {"expect text:Probe.number == 1", "Probe.number does not refer to an object"},
        {"expect field:Probe.number[0] == 1", "Probe.number is not an array"},
        {"key-down Hyper", "unknown key \"Hyper\""},
        {"axis Sideways 1", "unknown axis \"Sideways\""},
        {"button Fire9 down", "unknown button \"Fire9\""},
        {"screenshot shot.png", "screenshot needs a window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        output.str("");
        engine->Prefs().SetInt("untouched", 1);
        EXPECT_EQ(Run(std::string("prefs clear\n") + c.line + "\n"), 2);
        EXPECT_THAT(output.str(), HasSubstr("t.script:2: "));
        EXPECT_THAT(output.str(), HasSubstr(c.message));
        EXPECT_TRUE(engine->Prefs().HasKey("untouched")) << "nothing ran";
    }
}

// The engine names no package: commands and expressions that only the game or a package defines
// are unknown words to a build of the engine alone.
TEST_F(ScriptRunnerTest, WordsThatOnlyPackagesDefineAreUnknownToTheEngineAlone) {
    const std::pair<const char*, const char*> cases[] = {
        {"autopilot on", "t.script:2:1: unknown command \"autopilot\""},
        {"ads AdMob fill 1", "t.script:2:1: unknown command \"ads\""},
        {"expect ad:AdMob:banner:visible == true",
         "t.script:2:8: expect: unknown expression \"ad:AdMob:banner:visible\""},
    };
    for (const auto& [line, message] : cases) {
        SCOPED_TRACE(line);
        output.str("");
        EXPECT_EQ(Run(std::string("frames 1\n") + line + "\n"), 2);
        EXPECT_THAT(output.str(), HasSubstr(message));
    }
}

// What a set of a reference names exists only once its scene has loaded: the check before the
// run lets it through, and the line itself finds out.
TEST_F(ScriptRunnerTest, ReferencesAreFoundWhenTheSetRuns) {
    EXPECT_EQ(Run("load Basic\nset Probe.other A\nexpect field:Probe.other == A\n"), 0)
        << output.str();
    output.str("");
    EXPECT_EQ(Run("set Probe.other Nowhere/At/All\n"), 1);
    EXPECT_THAT(output.str(), HasSubstr("set Probe.other: no object at that path"));
}

// A week is within what `seconds` takes, but at a frame time of a nanosecond it is more frames
// than a run can count: the line says so rather than running none.
TEST_F(ScriptRunnerTest, SecondsThatNeedTooManyFramesStopTheRun) {
    EXPECT_EQ(Run("load Basic\ndt 0.000000001\nseconds 604800\n"), 1);
    EXPECT_THAT(output.str(), HasSubstr("that is more than 2147483647 frames"));
}

TEST_F(ScriptRunnerTest, SecondsRunWholeFramesOfTheFrameTime) {
    EXPECT_EQ(Run("load Basic\ndt 0.02\nseconds 1\nexpect frame == 50\nseconds 0.001\n"
                  "expect frame == 51\nframes 0\nexpect frame == 51\n"),
              0)
        << output.str();
}

}  // namespace
}  // namespace test
