// The log file stays bounded: past its size it becomes FILE.1 (one previous file kept) and a new
// file begins, whether the size is found when the file is opened or passed while lines arrive.
// No line is lost on the way.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/core/log.h"

namespace test {
namespace {

namespace fs = std::filesystem;
using engine::Log;

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsoleEnabled(false); }
    void TearDown() override {
        Log::SetFile({});
        Log::ClearMemory();
    }
    fs::path File() const { return folder.Path() / "hordesmash.log"; }
    fs::path Previous() const { return folder.Path() / "hordesmash.log.1"; }
    TempDir folder;
};

TEST_F(LogFileTest, AFilePastItsSizeAtStartBecomesThePreviousOne) {
    const std::string big(Log::kFileRotateBytes, 'o');
    std::ofstream(File(), std::ios::binary) << big;
    std::ofstream(Previous(), std::ios::binary) << "the run before last";
    ASSERT_TRUE(Log::SetFile(File()));
    Log::Info("a new run");
    EXPECT_EQ(Contents(File()), "[info] a new run\n");
    EXPECT_EQ(Contents(Previous()), big) << "it replaced the older previous file";

    // A file under the size is appended to.
    ASSERT_TRUE(Log::SetFile(File()));
    Log::Info("and another");
    EXPECT_EQ(Contents(File()), "[info] a new run\n[info] and another\n");
}

TEST_F(LogFileTest, LinesPastTheSizeStartANewFileAndNoneIsLost) {
    ASSERT_TRUE(Log::SetFile(File()));
    const std::string filler(64 * 1024, 'x');
    const int lines = static_cast<int>(Log::kFileRotateBytes / filler.size()) + 3;
    for (int i = 0; i < lines; ++i)
        Log::Info(std::to_string(i) + " " + filler);
    Log::SetFile({});
    const std::string previous = Contents(Previous());
    const std::string current = Contents(File());
    EXPECT_GE(previous.size(), Log::kFileRotateBytes);
    EXPECT_LT(current.size(), Log::kFileRotateBytes);
    // Lines 0 to k-1 in the previous file, k on in the new one, each whole.
    const auto count = [](const std::string& text) {
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    };
    const int kept = count(previous);
    EXPECT_EQ(kept + count(current), lines);
    EXPECT_NE(previous.find("\n[info] " + std::to_string(kept - 1) + " x"), std::string::npos);
    EXPECT_EQ(current.rfind("[info] " + std::to_string(kept) + " x", 0), 0u);
    EXPECT_NE(current.find("\n[info] " + std::to_string(lines - 1) + " x"), std::string::npos);
}

}  // namespace
}  // namespace test
