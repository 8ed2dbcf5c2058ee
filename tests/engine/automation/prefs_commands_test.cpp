// The prefs commands on a real store: what a script sets is what the game reads, values a float
// cannot hold are refused before the run, and `prefs clear` tells why when it cannot clear.

#include <sqlite3.h>

#include <bit>
#include <filesystem>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "common/script_run.h"
#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"

namespace test {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

class PrefsCommandsTest : public EngineTest {
protected:
    int Run(const std::string& text) {
        output.str("");
        return test::RunScript(*engine, text, output);
    }
    // A fresh engine on the same data folder, after `prepare` has changed the folder.
    void Restart(const std::function<void(const fs::path&)>& prepare) {
        engine.reset();
        prepare(dataDir->Path());
        engine::EngineSettings settings;
        settings.assetsDir = assetsDir;
        settings.dataDir = dataDir->Path();
        settings.consoleLog = false;
        engine = std::make_unique<engine::Engine>(settings);
        std::string error;
        ASSERT_TRUE(engine->Open(error)) << error;
    }
    std::ostringstream output;
};

TEST_F(PrefsCommandsTest, FloatsBelowTheSmallestNormalAreStoredBitForBit) {
    struct Case {
        const char* text;
        float value;
    };
    const Case cases[] = {
        {"1e-40", 1e-40f},
        {"-1e-40", -1e-40f},
        {"1.17549421e-38", 1.17549421e-38f},  // the largest below the smallest normal
        {"1.4e-45", std::numeric_limits<float>::denorm_min()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(Run(std::string("prefs set float tiny ") + c.text + "\n"), 0) << output.str();
        EXPECT_EQ(std::bit_cast<uint32_t>(engine->Prefs().GetFloat("tiny", 99.0f)),
                  std::bit_cast<uint32_t>(c.value));
    }
}

TEST_F(PrefsCommandsTest, AFloatTooSmallToHoldIsRefusedBeforeTheRun) {
    engine->Prefs().SetFloat("tiny", 5.0f);
    EXPECT_EQ(Run("prefs set float tiny 1e-46\n"), 2);
    EXPECT_THAT(output.str(), HasSubstr("t.script:1:"));
    EXPECT_THAT(output.str(), HasSubstr(R"(expected a finite float, got "1e-46" (out of range))"));
    EXPECT_EQ(engine->Prefs().GetFloat("tiny"), 5.0f);
}

// A store that cannot write its file runs from memory; the script's clear empties it there,
// which is what the rest of the script reads.
TEST_F(PrefsCommandsTest, ClearOnAStoreInMemoryEmptiesItThere) {
    Restart([](const fs::path& data) {
        fs::remove(data / "prefs.db");
        fs::create_directory(data / "prefs.db");  // a folder where the file should be
    });
    ASSERT_FALSE(engine->Prefs().IsPersistent());
    engine->Prefs().SetInt("coins", 40);
    EXPECT_EQ(Run("prefs clear\nexpect haskey:coins == false\n"), 0) << output.str();
    EXPECT_TRUE(engine::Log::Contains("prefs clear: cleared in memory"));
    EXPECT_TRUE(fs::is_directory(dataDir->Path() / "prefs.db"));
}

TEST_F(PrefsCommandsTest, ClearThatCannotBeSavedSaysWhyAndNamesTheFile) {
    const fs::path file = dataDir->Path() / "prefs.db";
    engine->Prefs().SetInt("coins", 40);
    ASSERT_TRUE(engine->Prefs().Save());
    // Another program takes the table away under the store.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "DROP TABLE prefs", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    EXPECT_EQ(Run("prefs clear\n"), 1);
    EXPECT_THAT(output.str(), HasSubstr("prefs clear: cannot save the cleared prefs to \"" +
                                        file.string() + "\": no such table: prefs"));
}

}  // namespace
}  // namespace test
