// The asset store's build list (assets/build.json): what a damaged or hostile list is refused
// for, with the file and the entry, and that its files stay inside the assets folder.

#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/scene/asset_store.h"

namespace test {
namespace {

using ::testing::HasSubstr;

class BuildListTest : public ::testing::Test {
protected:
    // The error of reading `text` as the build list, or "" when it was read.
    std::string ErrorOf(const std::string& text) {
        std::ofstream(folder.Path() / "build.json", std::ios::binary | std::ios::trunc) << text;
        engine::AssetStore assets(folder.Path());
        std::string error;
        if (assets.LoadBuildList(error)) return "";
        EXPECT_TRUE(assets.BuildList().empty()) << "nothing of a refused list is kept";
        return error;
    }
    static std::string List(const std::string& file) {
        return R"({"scenes": [{"name": "Menu", "file": "scenes/menu.json"}, {"name": "Level", "file": ")" +
               file + R"("}]})";
    }
    TempDir folder;
};

TEST_F(BuildListTest, AFileOutsideTheAssetsFolderIsRefusedNamingTheEntry) {
    const char* outside[] = {"/etc/passwd", "../secret.json", "scenes/../../x.json", "..", ""};
    for (const char* file : outside) {
        SCOPED_TRACE(file);
        const std::string error = ErrorOf(List(file));
        EXPECT_THAT(error, HasSubstr("build.json: scenes[1] (\"Level\"): \"file\" must be a path "
                                     "inside the assets folder"));
        EXPECT_THAT(error, HasSubstr(std::string("got \"") + file + "\""));
    }
    // Folders below are fine, and a name that merely contains dots.
    for (const char* file : {"scenes/level.json", "scenes/maps/dry..json", "./scenes/x.json"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(ErrorOf(List(file)), "");
    }
}

TEST_F(BuildListTest, ValuesTheJsonLibraryWouldThrowOnAreRefusedWithThePlace) {
    const std::pair<std::string, const char*> cases[] = {
        {R"({"scenes": [], "version": 1e400})",
         "build.json: line 1, column 27: the number 1e400 is "
         "too large"},
        {R"({"scenes": )" + std::string(30000, '[') + std::string(30000, ']') + "}",
         "build.json: line 1, column 75: nested deeper than 64 levels"},
        {"{\"scenes\": [\n  {\"name\": \"Menu\" \"file\": \"x\"}]}",
         "build.json: line 2, column 24: malformed JSON"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(message);
        EXPECT_THAT(ErrorOf(text), HasSubstr(message));
    }
}

// A template name of thousands of characters never reaches the file system, which would throw
// on it; a name of the longest length allowed is looked for and found missing.
TEST_F(BuildListTest, TemplateNamesTooLongForAFileAreRefusedBeforeTheFileSystem) {
    engine::AssetStore assets(folder.Path());
    std::string error;
    EXPECT_EQ(assets.LoadTemplate(std::string(5000, 'p'), error), nullptr);
    EXPECT_THAT(error, HasSubstr("is not a template name"));
    EXPECT_LT(error.size(), 400u) << "the name is quoted briefly";
    EXPECT_EQ(assets.LoadTemplate("ui/" + std::string(197, 'p'), error), nullptr);
    EXPECT_THAT(error, HasSubstr("is missing"));
}

}  // namespace
}  // namespace test
