// The game's own words in the automation table: the `autopilot` command and the --autopilot flag
// switch the bot on the world they run in; and nothing in the whole game's build takes a name
// twice.

#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/automation/automation_table.h"
#include "engine/automation/script_runner.h"
#include "engine/core/registry.h"
#include "engine/runtime/command_line.h"
#include "game/autopilot/autopilot_director.h"

namespace {

using game::AutopilotDirector;

// Adds nothing to the engine fixture; it gives these tests a suite name of their own.
class AutopilotAutomationTest : public test::EngineTest {};

TEST_F(AutopilotAutomationTest, TheScriptCommandSwitchesTheBotAndSaysWhatItRead) {
    namespace automation = engine::automation;
    automation::ScriptError error;
    auto script =
        automation::ParseScript("autopilot on\nframes 1\nautopilot off\n", "a.script", error);
    ASSERT_TRUE(script) << error.Format();
    EXPECT_EQ(script->commands[0].command->Describe(), "autopilot on");

    std::ostringstream out;
    automation::ScriptRunner runner(*engine, out);
    ASSERT_TRUE(runner.Validate(*script, error)) << error.Format();
    // Parsing and validating a script leave the bot alone; the switch happens when the command
    // runs.
    EXPECT_FALSE(AutopilotDirector::IsOn(World()));
    auto first = automation::ParseScript("autopilot on\n", "a.script", error);
    // The three-line script ends with the bot off, which is also how it began, so this shorter one
    // is run first to show that "on" has an effect.
    ASSERT_EQ(runner.Run(*first), 0) << out.str();
    EXPECT_TRUE(AutopilotDirector::IsOn(World()));
    ASSERT_EQ(runner.Run(*script), 0) << out.str();
    EXPECT_FALSE(AutopilotDirector::IsOn(World()));

    // A wrong word is refused while the script is parsed, before any of it can run, and the
    // message quotes the word.
    EXPECT_FALSE(automation::ParseScript("autopilot maybe\n", "a.script", error));
    EXPECT_EQ(error.message, "autopilot: expected on or off, got \"maybe\"");
}

// Parsing only records the flag in the options; ApplyFlags acts on it, and needs a world to act
// on.
TEST_F(AutopilotAutomationTest, TheFlagSwitchesTheBotOnOnceTheWorldExists) {
    engine::CommandLine options;
    std::string error;
    ASSERT_TRUE(engine::ParseCommandLine({"--autopilot", "--headless"}, options, error)) << error;
    EXPECT_TRUE(options.Has("--autopilot"));
    EXPECT_FALSE(AutopilotDirector::IsOn(World()));
    engine::ApplyFlags(options, World());
    EXPECT_TRUE(AutopilotDirector::IsOn(World()));
}

TEST(GameNamesTest, NoTypeCommandExpressionOrFlagOfTheGameTakesANameTwice) {
    // Name clashes are gathered by the registry and read here as a list, so a failure prints which
    // names collide.
    EXPECT_THAT(engine::Registry::Instance().Problems(), ::testing::IsEmpty());
    EXPECT_THAT(engine::automation::AutomationTable::Instance().Problems(), ::testing::IsEmpty());
}

}  // namespace
