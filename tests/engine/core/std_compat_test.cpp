// The stand-ins for floating-point from_chars/to_chars that the browser build uses, held to the
// desktop's standard library on the same inputs: whatever std accepts, they accept with the
// same value and the same end; whatever std refuses, they refuse without touching the value.

#include "engine/core/std_compat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace engine::compat {
namespace {

constexpr std::string_view kTexts[] = {
    "0",      "-0",       "1",         "0.1",          "-2.5",      "1e3",   "1E-3",     "1.5e+2",
    ".5",     "5.",       "123456789", "3.4028235e38", "1e39",      "1e-50", "1e400",    "-1e400",
    "1e-400", "4.9e-324", "1e-310",    "inf",          "-Infinity", "nan",   "NaN(123)", "nanx",
    "infx",   "1.5x",     "1e",        "1e+",          "12e5q",     "",      "-",        ".",
    "+1",     " 1",       "0x10",      "e5",           "--1",       "1..2",
};

template <typename T>
void ExpectSameAsStd(std::string_view text) {
    SCOPED_TRACE(std::string(text));
    const char* first = text.data();
    const char* last = first + text.size();
    T expected = T(42);
    T actual = T(42);
    const auto want = std::from_chars(first, last, expected);
    const auto got = FromCharsC(first, last, actual);
    EXPECT_EQ(static_cast<int>(got.ec), static_cast<int>(want.ec));
    if (want.ec == std::errc::invalid_argument) return;  // where std stops then is unspecified
    EXPECT_EQ(got.ptr - first, want.ptr - first);
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual));
    } else {
        EXPECT_EQ(bit_cast<std::uint64_t>(static_cast<double>(actual)),
                  bit_cast<std::uint64_t>(static_cast<double>(expected)));
    }
}

TEST(StdCompatTest, FromCharsAgreesWithTheStandardLibrary) {
    for (std::string_view text : kTexts) {
        ExpectSameAsStd<double>(text);
        ExpectSameAsStd<float>(text);
    }
}

TEST(StdCompatTest, FromCharsReadsOnlyItsRangeAndLeavesTheValueOnFailure) {
    // The digits after the range must not be read: the text is not NUL-terminated there.
    const char text[] = "2.5e17";
    double value = 7;
    const auto result = FromCharsC(text, text + 3, value);
    EXPECT_EQ(result.ptr, text + 3);
    EXPECT_EQ(value, 2.5);
    value = 7;
    EXPECT_EQ(FromCharsC(text, text, value).ec, std::errc::invalid_argument);
    EXPECT_EQ(FromCharsC("1e999", std::strchr("1e999", '\0'), value).ec,
              std::errc::result_out_of_range);
    EXPECT_EQ(value, 7);
}

TEST(StdCompatTest, ToCharsGivesTheShortestTextThatReadsBack) {
    struct Case {
        float value;
        std::string_view text;
    };
    const Case cases[] = {{0.0f, "0"},
                          {-0.0f, "-0"},
                          {0.1f, "0.1"},
                          {1.5f, "1.5"},
                          {-2.0f, "-2"},
                          {100.0f, "100"},
                          {1e-5f, "1e-05"},
                          {3.25e10f, "3.25e+10"},
                          {1.0f / 3.0f, "0.33333334"},
                          {std::numeric_limits<float>::infinity(), "inf"},
                          {-std::numeric_limits<float>::infinity(), "-inf"},
                          {std::numeric_limits<float>::quiet_NaN(), "nan"}};
    for (const auto& c : cases) {
        char buffer[32];
        const auto result = ToCharsC(buffer, buffer + sizeof buffer, c.value);
        ASSERT_EQ(result.ec, std::errc());
        EXPECT_EQ(std::string_view(buffer, result.ptr - buffer), c.text);
    }
    // Across the exponents, the same text as the standard library's, which reads back.
    for (float f = 1e-30f; f < 1e30f; f *= 7.389f) {
        char buffer[64];
        char expected[64];
        const auto printed = ToCharsC(buffer, buffer + sizeof buffer, f);
        const auto wanted = std::to_chars(expected, expected + sizeof expected, f);
        EXPECT_EQ(std::string_view(buffer, printed.ptr - buffer),
                  std::string_view(expected, wanted.ptr - expected));
        float back = 0;
        ASSERT_EQ(FromCharsC(buffer, printed.ptr, back).ec, std::errc());
        EXPECT_EQ(bit_cast<std::uint32_t>(back), bit_cast<std::uint32_t>(f)) << buffer;
    }
    char small[2];
    EXPECT_EQ(ToCharsC(small, small + sizeof small, 0.125f).ec, std::errc::value_too_large);
}

}  // namespace
}  // namespace engine::compat
