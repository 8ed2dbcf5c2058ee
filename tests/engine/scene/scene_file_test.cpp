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

class SceneFileTest : public EngineTest {
protected:
    std::string ErrorOf(const std::string& text) {
        std::string error;
        auto data = engine::ParseTemplate(text, "scenes/t.json", "T", engine->Assets(), error);
        EXPECT_EQ(data, nullptr) << "expected this to be refused:\n" << text;
        return error;
    }
};

TEST_F(SceneFileTest, MalformedJsonNamesTheFileLineAndColumn) {
    const std::string text = "{\"objects\": [\n  {\"id\": \"a\",\n   \"name\": }\n]}";
    const std::string error = ErrorOf(text);
    EXPECT_THAT(error, HasSubstr("scenes/t.json: line 3, column 12: malformed JSON"));
}

TEST_F(SceneFileTest, WrongContentNamesThePlaceAndTheReason) {
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    auto scene = [](const std::string& objects) { return "{\"objects\": [" + objects + "]}"; };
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string error = ErrorOf(c.text);
        EXPECT_THAT(error, HasSubstr("scenes/t.json: "));
        EXPECT_THAT(error, HasSubstr(c.message));
    }
}

TEST_F(SceneFileTest, ShippedTestAssetsAllValidate) {
    std::vector<std::string> problems;
    EXPECT_TRUE(engine->Assets().ValidateAll(problems)) << ::testing::PrintToString(problems);
}

}  // namespace
}  // namespace test
