// Reading scene files: malformed JSON with its line and column, and the content errors that name
// the file, the object, the component and the field.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "common/probe.h"
#include "engine/scene/asset_store.h"
#include "engine/scene/scene_file.h"

namespace test {
namespace {

using ::testing::HasSubstr;

// Feeds broken scene texts to the template parser and checks that the refusal says where and why.
// Texts go through ErrorOf, which expects no data back and returns the parser's message; the tests
// then look for fragments of it, so wording outside those fragments may change freely. Three
// layers of refusal are covered: JSON that does not parse, JSON that parses but does not fit the
// components, and input refused for its size or depth. The last test goes the other way and
// expects the assets on disk to raise no problems.
class SceneFileTest : public EngineTest {
protected:
    // Parses the text under the made-up path the messages quote and returns what the parser wrote
    // into its error argument. The null check is an EXPECT because gtest's ASSERT macros only work
    // in functions returning void; a text that is wrongly accepted therefore fails here and again
    // at the caller, where the message is missing.
    std::string ErrorOf(const std::string& text) {
        std::string error;
        auto data = engine::ParseTemplate(text, "scenes/t.json", "T", engine->Assets(), error);
        EXPECT_EQ(data, nullptr) << "expected this to be refused:\n" << text;
        return error;
    }
};

TEST_F(SceneFileTest, MalformedJsonNamesTheFileLineAndColumn) {
    // The stray brace on the third line comes after three spaces, the six characters of "name" in
    // quotes, a colon and a space, which makes it column 12. Lines and columns both count from 1.
    const std::string text = "{\"objects\": [\n  {\"id\": \"a\",\n   \"name\": }\n]}";
    const std::string error = ErrorOf(text);
    EXPECT_THAT(error, HasSubstr("scenes/t.json: line 3, column 12: malformed JSON"));
}

TEST_F(SceneFileTest, WrongContentNamesThePlaceAndTheReason) {
    struct Case {
        const char* what;
        // An owned string, because some texts are put together at run time; the other two members
        // can point at literals.
        std::string text;
        const char* message;
    };
    // Wraps a bare list of objects, so a case shows little but its fault. The "no objects" case
    // goes without it, since the missing array is what it tests.
    auto scene = [](const std::string& objects) { return "{\"objects\": [" + objects + "]}"; };
    // Neighbouring cases mark out one rule from two sides. A ref may point at an object listed
    // later: "b" comes after "a" and is found, and only its missing Probe is refused. A parent may
    // not, so the same order fails there. 1e300, -1e39 and 3.5e38 are ordinary doubles above a
    // float's limit of about 3.4e38, so they pass as JSON and are refused only when fitted to the
    // field.
    const Case cases[] = {
        {"unknown type", scene(R"({"id": "a", "components": [{"type": "Probbe"}]})"),
         "object \"a\": unknown component type \"Probbe\""},
        {"unknown field",
         scene(
             R"({"id": "a", "name": "Alpha", "components": [{"type": "Probe", "fields": {"nuber": 1}}]})"),
         "object \"Alpha\" (id \"a\"), component Probe, field \"nuber\": unknown field"},
        {"unknown object id",
         scene(
             R"({"id": "a", "components": [{"type": "Probe", "fields": {"other": {"ref": "zz"}}}]})"),
         "field \"other\": no object with id \"zz\""},
        {"wrong value kind",
         scene(R"({"id": "a", "components": [{"type": "Probe", "fields": {"number": "seven"}}]})"),
         "field \"number\": expected a 32-bit whole number, got a string"},
        {"component ref to an object without it",
         scene(
             R"({"id": "a", "components": [{"type": "Probe", "fields": {"peer": {"ref": "b"}}}]}, {"id": "b"})"),
         "object \"b\" has no Probe component"},
        {"unknown template",
         scene(
             R"({"id": "s", "components": [{"type": "Spawner", "fields": {"crate": {"prefab": "Nope"}}}]})"),
         "there is no template \"Nope\""},
        {"duplicate id", scene(R"({"id": "a"}, {"id": "a"})"),
         "object \"a\": the id is used twice"},
        {"parent after child", scene(R"({"id": "a", "parent": "b"}, {"id": "b"})"),
         "parent \"b\" must be an object listed before it"},
        {"typo in an object key", scene(R"({"id": "a", "activ": false})"), "unknown key \"activ\""},
        {"bad transform", scene(R"({"id": "a", "transform": {"position": [1, 2]}})"),
         "\"position\" must be an array of 3 numbers"},
        {"no objects", "{\"things\": []}", "expected an object with an \"objects\" array"},
        // Values that fit JSON but not the field.
        {"a float beyond a float's range",
         scene(R"({"id": "a", "components": [{"type": "Probe", "fields": {"ratio": 1e300}}]})"),
         "field \"ratio\": expected a number within a float's range, got 1e+300"},
        {"a scale beyond a float's range",
         scene(R"({"id": "a", "transform": {"scale": [1, -1e39, 1]}})"),
         "transform \"scale\"[1]: expected a number within a float's range"},
        {"a vector part beyond a float's range",
         scene(
             R"({"id": "a", "components": [{"type": "Probe", "fields": {"offset": [0, 0, 3.5e38]}}]})"),
         "field \"offset\": expected a number within a float's range"},
        // A prefab name far longer than a file name may be is refused before it reaches the
        // file system.
        {"a template name of thousands of characters",
         scene(
             R"({"id": "s", "components": [{"type": "Spawner", "fields": {"crate": {"prefab": ")" +
             std::string(5000, 'n') + R"("}}}]})"),
         "is not a template name"},
        {"an instance of a prefab with such a name",
         scene(R"({"id": "s", "prefab": ")" + std::string(5000, 'n') + R"("})"),
         "200 bytes at most"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string error = ErrorOf(c.text);
        // Checked apart from the case's own message, since most of the messages leave the file
        // name out.
        EXPECT_THAT(error, HasSubstr("scenes/t.json: "));
        EXPECT_THAT(error, HasSubstr(c.message));
    }
}

// What the JSON library would throw on, or build too deep for the checks to walk, is refused
// with the place, whether at the top of the file or inside a field.
TEST_F(SceneFileTest, NumbersTooLargeAndNestingTooDeepNameThePlace) {
    // Brackets that balance make this well-formed JSON, so depth is the only ground for refusing
    // it.
    const std::string deep = std::string(50000, '[') + std::string(50000, ']');
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    // The columns can be worked out. In the field case six levels are open before the value, which
    // starts at column 81; 58 brackets reach level 64 at column 138, and the next one, at 139, is
    // one too many. The row of braces is bad JSON from its second character, yet column 65 is
    // reported, so the depth refusal has to win over the syntax error.
    const Case cases[] = {
        {"a number beyond a double in a field",
         R"({"objects": [{"id": "a", "components": [{"type": "Probe", "fields": {"ratio": 1e400}}]}]})",
         "scenes/t.json: line 1, column 79: the number 1e400 is too large"},
        {"a negative one on another line",
         "{\"objects\": [\n  {\"id\": \"a\", \"layer\": -1e400}]}",
         "scenes/t.json: line 2, column 24: the number -1e400 is too large"},
        {"a whole number of 400 digits",
         "{\"objects\": [], \"comment\": 1" + std::string(400, '0') + "}",
         "line 1, column 28: the number 1000000000"},
        {"nesting inside a field",
         R"({"objects": [{"id": "a", "components": [{"type": "Probe", "fields": {"numbers": )" +
             deep + "}}]}]}",
         "scenes/t.json: line 1, column 139: nested deeper than 64 levels"},
        {"nesting of objects", std::string(100000, '{'), "line 1, column 65: nested deeper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string error = ErrorOf(c.text);
        EXPECT_THAT(error, HasSubstr(c.message));
        // Without a cut the message would carry the whole 401-digit number; the expected text
        // holds only its first ten digits.
        EXPECT_LT(error.size(), 200u) << "a refusal quotes what it refuses briefly";
    }
}

// Guards the data the other engine tests load: a mistake in those assets shows up here with its
// reasons, not as a puzzling failure elsewhere. Problems are gathered in a list and printed
// together when the check fails.
TEST_F(SceneFileTest, ShippedTestAssetsAllValidate) {
    std::vector<std::string> problems;
    EXPECT_TRUE(engine->Assets().ValidateAll(problems)) << ::testing::PrintToString(problems);
}

}  // namespace
}  // namespace test
