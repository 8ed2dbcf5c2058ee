// Reading a data file's JSON: where the limits lie (nesting, numbers), and that what looks like
// a bracket or a number inside a string is text.

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"

namespace test {
namespace {

std::string Nested(int levels) {
    return std::string(static_cast<std::size_t>(levels), '[') +
           std::string(static_cast<std::size_t>(levels), ']');
}

TEST(JsonTextTest, TheLimitsLieWhereTheySay) {
    const std::string accepted[] = {
        Nested(engine::kMaxJsonDepth),
        // Brackets, quotes and huge "numbers" in strings are text.
        R"({"a": "[[[[ 1e400 \" [[[[", "b": [1]})" + std::string(),
        "[\"" + std::string(100, '[') + "\"]",
        // The largest doubles, and numbers too small for one, which read as 0 as the library
        // reads them.
        "[1.7976931348623157e308, -1.7976931348623157e308, 1e-400]",
    };
    for (const std::string& text : accepted) {
        SCOPED_TRACE(text.substr(0, 60));
        nlohmann::json out;
        std::string error;
        EXPECT_TRUE(engine::ParseJsonText(text, "t.json", out, error)) << error;
    }
    const std::pair<std::string, const char*> refused[] = {
        {Nested(engine::kMaxJsonDepth + 1), "t.json: line 1, column 65: nested deeper than 64"},
        {"[1.8e308]", "t.json: line 1, column 2: the number 1.8e308 is too large"},
        {"[\"a\\\"\", 1e999]", "column 9: the number 1e999 is too large"},
        {"[1, 2", "t.json: line 1, column 6: malformed JSON"},
    };
    for (const auto& [text, message] : refused) {
        SCOPED_TRACE(text);
        nlohmann::json out = 1;
        std::string error;
        EXPECT_FALSE(engine::ParseJsonText(text, "t.json", out, error));
        EXPECT_NE(error.find(message), std::string::npos) << error;
        EXPECT_TRUE(out.is_null()) << "nothing half-read is handed back";
    }
}

}  // namespace
}  // namespace test
