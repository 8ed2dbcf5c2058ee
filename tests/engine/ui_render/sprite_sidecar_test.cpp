// A sprite's sidecar: the border it gives, and malformed files reported with the file and the
// place, leaving what was read before untouched.

#include "engine/ui_render/sprite_sidecar.h"

#include <string>

#include <gtest/gtest.h>

namespace ui_render_test {
namespace {

using engine::ParseSpriteSidecar;
using engine::SpriteBorder;
using engine::SpriteSidecar;

TEST(SpriteSidecarTest, ReadsTheBorderInTheOrderLeftBottomRightTop) {
    struct Case {
        const char* text;
        SpriteBorder wanted;
    };
    // 16.0 is accepted as a whole number because its value is whole, and an object without a
    // border is valid and gives zeros.
    const Case cases[] = {
        {R"({"border": [1, 2, 3, 4]})", {1, 2, 3, 4}},
        {R"({"border": [16.0, 0, 0, 8]})", {16, 0, 0, 8}},
        {"{\n  \"border\": [0, 0, 0, 0]\n}\n", {0, 0, 0, 0}},
        {"{}", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SpriteSidecar read;
        // Starting from nines shows that the zeros come from the parser: a missing border resets
        // the old value instead of keeping it.
        read.border = {9, 9, 9, 9};
        std::string error;
        ASSERT_TRUE(ParseSpriteSidecar(c.text, "panel.json", read, error)) << error;
        EXPECT_EQ(read.border, c.wanted);
    }
}

TEST(SpriteSidecarTest, MalformedFilesNameTheFileAndThePlace) {
    struct Case {
        const char* text;
        const char* wanted;  // the error, after "panel.json: "
    };
    // Columns count from 1 and point at the offending character, or just past the end when the
    // text stops early: the first text has 17 characters, so its error is at column 18. 1e9 is
    // whole but still refused as a border, while 1e400 does not fit a double at all and is
    // reported by its place in the text.
    const Case cases[] = {
        {R"({"border": [1, 2,)", "line 1, column 18: malformed JSON"},
        {"{\n  \"border\": [1 2, 3, 4]\n}", "line 2, column 16: malformed JSON"},
        {"", "line 1, column 1: malformed JSON"},
        {"[1, 2, 3, 4]", "expected an object"},
        {R"({"boarder": [1, 2, 3, 4]})", "unknown key \"boarder\""},
        {R"({"border": [1, 2, 3]})", "border: expected [left, bottom, right, top], got 3 values"},
        {R"({"border": 4})", "border: expected [left, bottom, right, top], got a whole number"},
        {R"({"border": [1, -2, 3, 4]})", "border[1] (bottom): expected a whole number"},
        {R"({"border": [1, 2, 2.5, 4]})", "border[2] (right): expected a whole number"},
        {R"({"border": [1, 2, 3, "4"]})",
         "border[3] (top): expected a whole number of pixels "
         "from 0 up, got a string"},
        {R"({"border": [1e9, 0, 0, 0]})", "border[0] (left)"},
        // What the JSON library itself would throw on.
        {R"({"border": [1e400, 0, 0, 0]})", "line 1, column 13: the number 1e400 is too large"},
        {R"({"border": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]})",
         "nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SpriteSidecar read;
        read.border = {9, 9, 9, 9};
        std::string error;
        EXPECT_FALSE(ParseSpriteSidecar(c.text, "panel.json", read, error));
        // The file name must open the message, while the wanted text may come anywhere after it.
        EXPECT_EQ(error.rfind("panel.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.wanted), std::string::npos) << error;
        // Unlike a successful read, a failed one must not touch the result, so the nines remain
        // even where some values were good.
        EXPECT_EQ(read.border, (SpriteBorder{9, 9, 9, 9})) << "left as it was";
    }
}

}  // namespace
}  // namespace ui_render_test
