// Bounded quotations: short text whole, long text cut on a character boundary and marked, and an
// excerpt that keeps the place it is about.

#include "engine/core/text_excerpt.h"

#include <string>

#include <gtest/gtest.h>

namespace test {
namespace {

using engine::ExcerptAround;
using engine::Shorten;

TEST(TextExcerptTest, ShortenCutsOnACharacterBoundary) {
    const std::string e = "\xC3\xA9";  // é, two bytes
    const std::pair<std::string, std::string> cases[] = {
        {"abc", "abc"},
        {"abcde", "abcde"},
        {"abcdef", "abcde..."},
        // A cut that would fall inside é moves before it.
        {"abcd" + e + "f", "abcd..."},
        {e + e + e, e + e + "..."},
    };
    for (const auto& [text, shown] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Shorten(text, 5), shown);
    }
}

TEST(TextExcerptTest, AnExcerptShowsThePlaceWithWhatLedToIt) {
    const std::string line = std::string(1000, 'a') + "PLACE" + std::string(1000, 'b');
    const std::string shown = ExcerptAround(line, 1000, 60);
    EXPECT_LE(shown.size(), 60u + 6u) << "the text and its two marks";
    EXPECT_EQ(shown.rfind("...", 0), 0u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    EXPECT_NE(shown.find("aPLACEb"), std::string::npos) << shown;
    // At either end only the other side is marked; short text is whole.
    EXPECT_EQ(ExcerptAround(line, 0, 60), std::string(60, 'a') + "...");
    EXPECT_EQ(ExcerptAround(line, line.size(), 60), "..." + std::string(60, 'b'));
    EXPECT_EQ(ExcerptAround("short", 3, 60), "short");
    // A cut never splits a character.
    std::string accents;
    for (int i = 0; i < 100; ++i)
        accents += "\xC3\xA9";
    const std::string cut = ExcerptAround(accents, 101, 31);
    EXPECT_EQ(cut.rfind("...", 0), 0u);
    const std::string body = cut.substr(3, cut.size() - 6);
    EXPECT_EQ(body.size() % 2, 0u) << "whole two-byte characters only";
    EXPECT_EQ(body.front(), '\xC3');
}

}  // namespace
}  // namespace test
