/*
 * Checks which strings App::OpenURL hands to its opener, what it logs when it refuses one, and
 * what it returns when the opener fails or is absent. The fixture gives the App a recording opener
 * and keeps a plain pointer to it, so a test can see which URLs got through. Log texts are read
 * from the log's memory, with the console switched off.
 */
#include "engine/app/app.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace engine {
namespace {

class AppOpenUrl : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        auto recorder = std::make_unique<RecordingUrlOpener>();
        // Taken before the move, which leaves recorder empty. The App owns the opener from then
        // on, so this pointer must not be used once a test sets another one.
        opened = recorder.get();
        app.SetUrlOpener(std::move(recorder));
    }

    App app;
    RecordingUrlOpener* opened = nullptr;
};

TEST_F(AppOpenUrl, OnlyWebLinksReachTheOpener) {
    struct Case {
        std::string url;
        bool accepted;
    };
    const std::string longest = "https://x.org/" + std::string(App::kMaxUrlLength - 14, 'a');
    const Case cases[] = {
        {"http://example.com", true},
        {"https://example.com/", true},
        {"HTTPS://x.org", true},
        {"hTtP://x.org", true},
        {"http://ok.example/path?q=1#f", true},
        {"https://user@host.example:8080/x", true},
        {"http://[::1]:8080/", true},
        {"http://x.org?q=1", true},
        {longest, true},
        {longest + "a", false},
        {"", false},
        {"http://", false},
        {"https://", false},
        {"http:///path", false},
        {"http://:80/", false},
        {"http://user@/", false},
        {"http://[]/", false},
        {"http://[::1/", false},
        {"http://x.org:abc/", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://x.org/file", false},
        {"mailto:a@b.org", false},
        {"-o http://x", false},
        {"--help", false},
        {"http://a b", false},
        {" http://x.org", false},
        {"http://x.org/\tpath", false},
        {"http://x.org/\n", false},
        {std::string("http://x.org/\0", 14), false},
        {"http://x.org/\x7f", false},
        {"/relative/path", false},
        {"www.example.com", false},
        {"http:example.com", false},
        {"http:/example.com", false},
        {"httpx://example.com", false},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        EXPECT_EQ(app.OpenURL(c.url), c.accepted) << '"' << c.url << '"';
        if (c.accepted) expected.push_back(c.url);
    }
    // Comparing the whole list also catches a URL that was refused yet still reached the opener,
    // or one that arrived changed, twice or out of order.
    EXPECT_EQ(opened->Opened(), expected);
}

TEST_F(AppOpenUrl, RefusalsAreLoggedWithTheUrlAndTheReason) {
    struct Case {
        std::string url;
        std::string logged;  // the URL as the log quotes it, and the reason
    };
    // The last case is expected by its length instead of its text: 14 + 3000 = 3014 characters.
    const Case cases[] = {
        {"javascript:alert(1)", "\"javascript:alert(1)\": only http:// and https://"},
        {"file:///etc/passwd", "\"file:///etc/passwd\": only http:// and https://"},
        {"http://", "\"http://\": it has no host"},
        {"", "\"\": it is empty"},
        {"http://a b", "\"http://a b\": it contains whitespace"},
        // Control characters are escaped, so a refused URL cannot break or recolour the log.
        {"http://x.org/\n\x1b[2J", "\"http://x.org/\\x0a\\x1b[2J\": it contains whitespace"},
        {"http://x.org:8o/", "\"http://x.org:8o/\": its port is not a number"},
        {"https://x.org/" + std::string(3000, 'a'), "(3014 characters): it is longer than 2048"},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(app.OpenURL(c.url));
        const std::vector<std::string> last = Log::Tail(1);
        ASSERT_EQ(last.size(), 1u);
        EXPECT_NE(last[0].find("not opening URL"), std::string::npos) << last[0];
        EXPECT_NE(last[0].find(c.logged), std::string::npos) << last[0];
        // A refusal must stay on one line of the log, even when the URL holds a line break.
        EXPECT_EQ(last[0].find('\n'), std::string::npos) << last[0];
    }
    EXPECT_TRUE(opened->Opened().empty());
}

// An opener that says no, as a system opener does when it cannot start the browser.
class FailingUrlOpener : public UrlOpener {
public:
    bool Open(const std::string&) override { return false; }
};

// Both URLs are well formed, so the false comes from the opener and not from the URL check.
TEST_F(AppOpenUrl, AnOpenerThatFailsOrIsMissingMakesOpenUrlFalse) {
    app.SetUrlOpener(std::make_unique<FailingUrlOpener>());
    EXPECT_FALSE(app.OpenURL("https://x.org/fails"));
    EXPECT_TRUE(Log::Contains("the system could not open URL \"https://x.org/fails\""));

    app.SetUrlOpener(nullptr);
    EXPECT_FALSE(app.OpenURL("https://x.org/none"));
    EXPECT_TRUE(Log::Contains("cannot open URL \"https://x.org/none\": no URL opener is set"));
}

}  // namespace
}  // namespace engine
