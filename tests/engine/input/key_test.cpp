/*
 * Checks that key names and Key values convert into each other: KeyFromName takes a name or alias
 * in either case and gives an optional Key, and KeyName gives back one canonical spelling. Fixed
 * tables cover chosen names and refusals, and the last test walks the enum itself.
 */
#include "engine/input/key.h"

#include <cctype>
#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(KeyNames, NamesAndAliasesResolveWithoutRegardToCase) {
    struct Case {
        std::string_view name;
        Key key;
    };
    const Case cases[] = {
        {"N", Key::N},
        {"n", Key::N},
        {"space", Key::Space},
        {"Space", Key::Space},
        {"SPACE", Key::Space},
        {"LeftArrow", Key::LeftArrow},
        {"leftarrow", Key::LeftArrow},
        {"left", Key::LeftArrow},
        {"right", Key::RightArrow},
        {"Up", Key::UpArrow},
        {"down", Key::DownArrow},
        {"escape", Key::Escape},
        {"esc", Key::Escape},
        {"return", Key::Return},
        {"Enter", Key::Return},
        {"f12", Key::F12},
        {"F1", Key::F1},
        {"0", Key::Alpha0},
        {"9", Key::Alpha9},
        {"Alpha0", Key::Alpha0},
        {"alpha7", Key::Alpha7},
        {"LeftControl", Key::LeftControl},
        {"ctrl", Key::LeftControl},
        {"shift", Key::LeftShift},
        {"RightAlt", Key::RightAlt},
        {"backspace", Key::Backspace},
        {"Tab", Key::Tab},
    };
    for (const Case& c : cases) {
        const std::optional<Key> key = KeyFromName(c.name);
        ASSERT_TRUE(key.has_value()) << c.name;
        EXPECT_EQ(*key, c.key) << c.name;
    }
}

TEST(KeyNames, UnknownNamesAreRefused) {
    // A match must cover the whole name: surrounding spaces are not trimmed, "10" is not read as
    // "1", and F0 and F13 fall just outside F1 to F12. "None" is refused although KeyName returns
    // it, so a successful lookup yields a real key.
    for (std::string_view name : {"", "None", "none", "Count", "AA", "F13", "F0", "Alpha10", "10",
                                  "left arrow", " space", "Space ", "ll", "?"}) {
        EXPECT_FALSE(KeyFromName(name).has_value()) << '"' << name << '"';
    }
}

TEST(KeyNames, CanonicalNames) {
    struct Case {
        Key key;
        std::string_view name;
    };
    const Case cases[] = {
        {Key::N, "N"},       {Key::Space, "Space"},   {Key::LeftArrow, "LeftArrow"},
        {Key::F12, "F12"},   {Key::Alpha0, "Alpha0"}, {Key::Return, "Return"},
        {Key::None, "None"}, {Key::Count, "?"}};
    for (const Case& c : cases)
        EXPECT_EQ(KeyName(c.key), c.name);
}

// Catches a key added to the enum out of step with the name table: every key must have its own
// name, and that name (in either case) must lead back to it.
TEST(KeyNames, EveryKeyRoundTripsThroughItsUniqueName) {
    std::set<std::string> seen;
    // Starts at 1 because value 0, Key::None, has a name that KeyFromName refuses.
    for (std::size_t i = 1; i < kKeyCount; ++i) {
        const auto key = static_cast<Key>(i);
        const std::string name = KeyName(key);
        EXPECT_TRUE(seen.insert(name).second) << "two keys are called " << name;
        EXPECT_EQ(KeyFromName(name), key) << name;
        std::string lower = name;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(KeyFromName(lower), key) << lower;
    }
    // Letters, digits, Space/Return/Escape/Backspace/Tab, arrows, left and right modifiers,
    // function keys: 63 in total. A new key needs this sum raised as well.
    EXPECT_EQ(seen.size(), 26u + 10u + 5u + 4u + 6u + 12u);
}

}  // namespace
}  // namespace engine
