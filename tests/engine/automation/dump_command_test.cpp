// `dump`: the run's state as JSON that any JSON reader takes, whatever bytes the prefs and the
// log hold, and a failure when the file cannot be written.

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/engine_fixture.h"
#include "common/script_run.h"
#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"

namespace test {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

class DumpCommandTest : public EngineTest {
protected:
    int Run(const std::string& text) {
        output.str("");
        return test::RunScript(*engine, text, output);
    }
    std::ostringstream output;
};

TEST_F(DumpCommandTest, BytesThatAreNotUtf8AreEscapedInPrefsAndReplacedElsewhere) {
    engine::PrefStore& prefs = engine->Prefs();
    prefs.SetString("name", "caf\xc3\xa9 \xf0\x9f\x8e\xae");  // valid: kept as it is
    prefs.SetString("cut", "caf\xc3");                        // a sequence cut short
    prefs.SetString("bad \xff key", "x");
    prefs.SetString("bad \xfe key", "y");     // must not meet the key above
    prefs.SetString("overlong", "\xc0\xaf");  // '/' in two bytes
    prefs.SetString("surrogate", "\xed\xa0\x80");
    engine::Log::Warning("a line with \xff in it");

    const fs::path file = dataDir->Path() / "state.json";
    ASSERT_EQ(Run("dump " + file.string() + "\n"), 0) << output.str();
    std::ifstream in(file);
    const nlohmann::json root = nlohmann::json::parse(in);  // throws on invalid UTF-8
    const nlohmann::json& dumped = root.at("prefs");
    EXPECT_EQ(dumped.at("name").at("value"), "caf\xc3\xa9 \xf0\x9f\x8e\xae");
    EXPECT_EQ(dumped.at("cut").at("value"), "caf\\xC3");
    EXPECT_EQ(dumped.at("bad \\xFF key").at("value"), "x");
    EXPECT_EQ(dumped.at("bad \\xFE key").at("value"), "y");
    EXPECT_EQ(dumped.at("overlong").at("value"), "\\xC0\\xAF");
    EXPECT_EQ(dumped.at("surrogate").at("value"), "\\xED\\xA0\\x80");
    EXPECT_THAT(root.at("log").get<std::vector<std::string>>(),
                ::testing::Contains("a line with \uFFFD in it"));

    // On the standard output too.
    ASSERT_EQ(Run("dump\n"), 0);
    EXPECT_THAT(output.str(), HasSubstr("\"bad \\\\xFF key\""));
}

TEST_F(DumpCommandTest, AFileThatCannotBeWrittenFailsTheRunNamingIt) {
    const std::string cases[] = {
        "/dev/full",  // opens, but the disk is full when the bytes go out
        (dataDir->Path() / "no such folder" / "state.json").string(),
        dataDir->Path().string(),  // a folder
    };
    for (const std::string& file : cases) {
        SCOPED_TRACE(file);
        EXPECT_EQ(Run("dump \"" + file + "\"\n"), 1);
        EXPECT_THAT(output.str(), HasSubstr("dump: cannot write \"" + file + "\""));
    }
}

}  // namespace
}  // namespace test
