#include "engine/app/url_opener.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class SystemUrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        std::string pattern = (fs::temp_directory_path() / "hs-url-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    fs::path dir;
};

// A stand-in for xdg-open that writes its argument count and arguments into a FIFO. Reading the
// FIFO blocks until the program has run, so the test needs no clock to know it is done.
TEST_F(SystemUrlOpenerTest, PassesTheUrlAsOneArgumentWithoutAShell) {
    const fs::path fifo = dir / "arguments";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path program = dir / "fake-xdg-open";
    std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << fifo.string()
                           << "'\n";
    fs::permissions(program, fs::perms::owner_all);

    // Every character here means something to a shell; none of it may be acted on.
    const std::string url = "https://x.org/?a=1&b=$(touch${IFS}pwned);echo`id`|cat>out'\"*";
    SystemUrlOpener opener(program.string());
    ASSERT_TRUE(opener.Open(url));

    std::ifstream in(fifo);
    const std::string received((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    EXPECT_EQ(received, "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(SystemUrlOpenerTest, AProgramThatCannotStartIsReportedAndLogged) {
    SystemUrlOpener opener((dir / "no-such-opener").string());
    EXPECT_FALSE(opener.Open("https://x.org/"));
    EXPECT_TRUE(Log::Contains("cannot start " + (dir / "no-such-opener").string() +
                              " to open \"https://x.org/\""));
}

// The opener returns at once; a thread of its own waits for the program and logs how it ended.
TEST_F(SystemUrlOpenerTest, AProgramThatFailsAfterStartingIsLoggedWithHowItEnded) {
    struct Case {
        const char* script;
        std::string logged;
    };
    const Case cases[] = {
        {"exit 3", " exited with status 3; the link may not have opened"},
        {"kill -KILL $$", " was killed by signal 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const fs::path program = dir / "failing-opener";
        std::ofstream(program) << "#!/bin/sh\n" << c.script << "\n";
        fs::permissions(program, fs::perms::owner_all);
        SystemUrlOpener opener(program.string());
        ASSERT_TRUE(opener.Open("https://x.org/")) << "it started";
        // Bounded only so that a reaper that never logs fails the test instead of hanging it.
        const std::string line = "url: " + program.string() + c.logged;
        for (int i = 0; i < 10000 && !Log::Contains(line); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(Log::Contains(line));
        Log::ClearMemory();
    }
}

TEST(RecordingUrlOpener, RemembersEveryUrlInOrderUntilCleared) {
    RecordingUrlOpener recorder;
    EXPECT_TRUE(recorder.Open("https://a.example/"));
    EXPECT_TRUE(recorder.Open("https://b.example/"));
    EXPECT_TRUE(recorder.Open("https://a.example/"));
    EXPECT_EQ(recorder.Opened(),
              (std::vector<std::string>{"https://a.example/", "https://b.example/",
                                        "https://a.example/"}));
    recorder.Clear();
    EXPECT_TRUE(recorder.Opened().empty());
}

}  // namespace
}  // namespace engine
