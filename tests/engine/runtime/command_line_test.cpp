// The game's command line: every flag, and the mistakes that stop the run.

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/app/app.h"
#include "engine/automation/automation_table.h"
#include "engine/runtime/command_line.h"

namespace {

using engine::CommandLine;

// Gives argument lists to ParseCommandLine and checks the options it fills or the reason it
// refuses them, then what ApplyFlags does to a world. Options such as --frames land in fields of
// CommandLine, while a flag of the table, such as --network, is kept in options.flags as its table
// entry paired with the value's text. Parsing therefore needs no world, and only the last test
// uses the engine fixture.
TEST(CommandLineTest, FlagsFillTheOptions) {
    CommandLine options;
    std::string error;
    ASSERT_TRUE(engine::ParseCommandLine(
        {"--headless", "--script", "a b.script", "--data-dir", "/tmp/d", "--assets", "as",
         "--scene", "Level Dry", "--frames", "30", "--dt", "0.02", "--network", "carrier",
         "--quiet", "--offscreen", "--size", "2400x1080"},
        options, error))
        << error;
    EXPECT_TRUE(options.headless);
    EXPECT_TRUE(options.offscreen);
    EXPECT_EQ(options.script, "a b.script");
    EXPECT_EQ(options.dataDir, "/tmp/d");
    EXPECT_EQ(options.assetsDir, "as");
    EXPECT_EQ(options.scene, "Level Dry");
    EXPECT_EQ(options.frames, 30);
    EXPECT_DOUBLE_EQ(options.frameTime, 0.02);
    // This has to be an ASSERT, because the next lines index the first flag.
    ASSERT_EQ(options.flags.size(), 1u) << "--network is a flag of the table";
    EXPECT_EQ(options.flags[0].first->name, "--network");
    EXPECT_EQ(options.flags[0].second, "carrier");
    EXPECT_TRUE(options.Has("--network"));
    EXPECT_TRUE(options.quiet);
    EXPECT_EQ(options.windowWidth, 2400);
    EXPECT_EQ(options.windowHeight, 1080);
}

TEST(CommandLineTest, MistakesAreRefusedWithTheReason) {
    struct Case {
        std::vector<std::string> args;
        // Only a part of the error has to match. For 10x720 that part is the range, since the form
        // is right but 10 is below 64; for 1280x the form itself is wrong.
        const char* message;
    };
    const Case cases[] = {
        {{"--fast"}, "unknown option \"--fast\""},
        {{"--script"}, "--script needs a value"},
        {{"--frames", "-1"}, "--frames needs a whole number >= 0"},
        {{"--frames", "ten"}, "--frames needs a whole number >= 0"},
        {{"--dt", "0"}, "--dt needs seconds above 0"},
        {{"--dt", "2"}, "--dt needs seconds above 0 and at most 1"},
        {{"--network", "wifi"}, "--network takes none, carrier or lan"},
        {{"--size", "1280"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "1280x"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "10x720"}, "each from 64 to 8192"},
        {{"--size", "1280x720x3"}, "--size needs WIDTHxHEIGHT"},
    };
    for (const Case& c : cases) {
        // Fresh options and an empty error for each case keep an earlier refusal from satisfying a
        // later one.
        CommandLine options;
        std::string error;
        EXPECT_FALSE(engine::ParseCommandLine(c.args, options, error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// A flag from the table is applied to the world once it exists.
class CommandLineFlagsTest : public test::EngineTest {};

TEST_F(CommandLineFlagsTest, TheTablesFlagsApplyToTheWorldAndListThemselvesInTheHelp) {
    CommandLine options;
    std::string error;
    ASSERT_TRUE(engine::ParseCommandLine({"--network", "none"}, options, error)) << error;
    // Parsing only recorded the flag and its value; this step makes the network unreachable.
    engine::ApplyFlags(options, World());
    EXPECT_EQ(engine->GetApp().InternetReachability(), engine::NetworkReachability::NotReachable);
    EXPECT_NE(engine::HelpText().find("--network none|carrier|lan"), std::string::npos);
}

}  // namespace
