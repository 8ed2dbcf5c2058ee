// Prefab instances in scene files: the copy with the instance's overrides of its own and its
// children's fields, references that stay inside each copy or reach the host, prefabs inside
// prefabs, the mistakes that are refused before anything is built, and templates instantiated
// under a parent at run time.

#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "common/probe.h"
#include "engine/core/log.h"
#include "engine/scene/asset_store.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/scene_manager.h"

namespace test {
namespace {

using ::testing::HasSubstr;

// A button-like prefab: a root with a Probe whose `other` names its own label and whose `peer`
// names the host's "/Host" object by path; a child "Label" with a Probe of its own.
constexpr const char* kButton = R"({"objects": [
  {"id": "root", "name": "Button", "components": [
    {"type": "Probe", "fields": {"label": "button", "number": 1, "other": {"ref": "label"},
                                 "peer": {"ref": "/Host"}}}]},
  {"id": "label", "name": "Label", "parent": "root", "components": [
    {"type": "Probe", "fields": {"label": "caption", "other": {"ref": "root"}}}]}
]})";

// A dialog prefab holding two buttons; its own override names the first button's label.
constexpr const char* kDialog = R"({"objects": [
  {"id": "root", "name": "Dialog", "components": [{"type": "Probe"}]},
  {"id": "ok", "prefab": "ui/button", "parent": "root", "name": "Ok",
   "children": {"Label": {"fields": {"Probe": {"label": "OK"}}}}},
  {"id": "cancel", "prefab": "ui/button", "parent": "root", "name": "Cancel",
   "fields": {"Probe": {"other": {"ref": "ok/Label"}}}}
]})";

// Parses short JSON scenes against a temporary assets folder and checks what their prefab
// instances become. The constructor fills the folder, Build parses a text and creates its objects
// in the world, where tests find them by path, and ErrorOf stops after parsing and returns the
// reason for a refusal. Prefabs are expanded and references checked while parsing, so a mistake in
// an instance is reported before any object exists. The last two tests bypass these helpers and
// use the asset store, and in the final one Instantiate, directly.
class PrefabTest : public EngineTest {
protected:
    PrefabTest() {
        // This is done in the constructor because gtest calls SetUp only afterwards, so the folder
        // is complete by the time the base fixture's SetUp runs.
        assetsDir = folder.Path();
        // An ofstream does not create folders, so they have to exist before the first Write.
        std::filesystem::create_directories(assetsDir / "prefabs" / "ui");
        std::filesystem::create_directories(assetsDir / "scenes");
        Write("prefabs/ui/button.json", kButton);
        Write("prefabs/ui/dialog.json", kDialog);
        // The second object is an instance of the very template it belongs to, so expanding it
        // without a check would never end.
        Write("prefabs/loop.json",
              R"({"objects": [{"id": "r"}, {"id": "again", "prefab": "loop", "parent": "r"}]})");
        Write("build.json", R"({"scenes": [{"name": "Empty", "file": "scenes/empty.json"}]})");
        // The object has an id but no name, and the tests find it at "Host": the id serves as the
        // name when none is given.
        Write("scenes/empty.json",
              R"({"objects": [{"id": "Host", "components": [{"type": "Probe"}]}]})");
    }
    void Write(const std::string& path, const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before anything reads it.
        std::ofstream(assetsDir / path) << text;
    }
    // Parses and builds `objects` as a scene; the test fails when either step does.
    void Build(const std::string& objects) {
        std::string error;
        auto data = engine::ParseTemplate("{\"objects\": [" + objects + "]}", "scenes/t.json", "T",
                                          engine->Assets(), error);
        // A failed ASSERT leaves only this helper and the calling test goes on, so a lookup after
        // it may find nothing.
        ASSERT_NE(data, nullptr) << error;
        ASSERT_FALSE(engine::BuildObjects(World(), *data, 0, error).empty()) << error;
    }
    std::string ErrorOf(const std::string& objects) {
        std::string error;
        auto data = engine::ParseTemplate("{\"objects\": [" + objects + "]}", "scenes/t.json", "T",
                                          engine->Assets(), error);
        // An EXPECT is needed here, since gtest's ASSERT macros work only in functions that return
        // void.
        EXPECT_EQ(data, nullptr) << objects;
        return error;
    }
    Probe& ProbeAt(const std::string& path) {
        Probe* p = ComponentOn<Probe>(path);
        // A reference cannot stand for a missing Probe. gtest turns the exception into a failure
        // of this test that shows the path, and the other tests still run.
        if (!p) throw std::runtime_error("no Probe at " + path);
        return *p;
    }
    // As a member it is constructed before the constructor's body writes into it, and it lives
    // until the fixture is destroyed, after TearDown.
    TempDir folder;
};

TEST_F(PrefabTest, AnInstanceIsThePrefabWithTheOverridesOfItsRootAndItsChildren) {
    // Play uses every kind of override at once: its name, its transform, a field of the root's
    // Probe, a field of a child and an additional component. Quit changes only its name and active
    // state, so it shows what an untouched copy keeps.
    Build(R"({"id": "Host", "components": [{"type": "Probe"}]},
             {"id": "panel", "name": "Panel"},
             {"id": "play", "prefab": "ui/button", "parent": "panel", "name": "Play",
              "transform": {"position": [3, 0, 0]},
              "fields": {"Probe": {"number": 7, "others": [{"ref": "panel"}]}},
              "children": {"Label": {"fields": {"Probe": {"label": "Play"}}}},
              "components": [{"type": "Probe", "fields": {"label": "extra"}}]},
             {"id": "quit", "prefab": "ui/button", "parent": "panel", "name": "Quit",
              "active": false})");
    Probe& play = ProbeAt("Panel/Play");
    EXPECT_EQ(play.number, 7) << "overridden";
    // The added Probe is labelled "extra", so reading "button" here also shows that the lookup
    // gives the prefab's own Probe and not the added one.
    EXPECT_EQ(play.label, "button") << "kept from the prefab";
    EXPECT_EQ(play.GetTransform().LocalPosition(), engine::Vector3(3, 0, 0));
    ASSERT_EQ(play.others.size(), 1u);
    EXPECT_EQ(play.others[0].Get(), Object("Panel")) << "an override names the host's ids";
    EXPECT_EQ(ProbeAt("Panel/Play/Label").label, "Play");
    EXPECT_EQ(Object("Panel/Play")->Components().size(), 2u) << "a component was added";

    // Each copy's own references stay inside that copy; the path reaches the host.
    Probe& quit = *Object("Panel/Quit")->GetComponent<Probe>();
    // Both copies come from one file and so share the ids "root" and "label". Ids looked up across
    // the whole scene would let one copy point into the other.
    EXPECT_EQ(play.other.Get(), Object("Panel/Play/Label"));
    EXPECT_EQ(quit.other.Get(), Object("Panel/Quit/Label"));
    EXPECT_EQ(ProbeAt("Panel/Play/Label").other.Get(), Object("Panel/Play"));
    // The leading slash makes "/Host" a path from the top of the scene, so it leaves the copy,
    // unlike a plain id.
    EXPECT_EQ(play.peer.Get(), &ProbeAt("Host"));
    EXPECT_FALSE(Object("Panel/Quit")->ActiveSelf());
    EXPECT_EQ(ProbeAt("Panel/Quit/Label").label, "caption") << "the other copy keeps the text";
}

TEST_F(PrefabTest, PrefabsNestAndAHostReachesIntoTheNestedCopies) {
    // The host renames the button Ok to Yes and relabels the one under Cancel. The keys under
    // "children" are paths of names as the prefab has them, whereas a reference from the host,
    // such as "confirm/Yes/Label", starts with an id and goes on with the names after the
    // renaming.
    Build(R"({"id": "Host", "components": [{"type": "Probe"}]},
             {"id": "confirm", "prefab": "ui/dialog", "name": "Confirm",
              "children": {"Cancel/Label": {"fields": {"Probe": {"label": "No"}}},
                           "Ok": {"name": "Yes"}}},
             {"id": "watcher", "components": [
               {"type": "Probe", "fields": {"other": {"ref": "confirm/Yes/Label"}}}]})");
    EXPECT_EQ(ProbeAt("Confirm/Yes/Label").label, "OK") << "the dialog's own override";
    // The text starts as "caption" in the button, the dialog leaves this one alone, and the host's
    // override makes it "No".
    EXPECT_EQ(ProbeAt("Confirm/Cancel/Label").label, "No") << "the host's, two prefabs deep";
    // The dialog wrote "ok/Label", which begins with an id, so it still finds the button after the
    // host has renamed it to Yes.
    EXPECT_EQ(ProbeAt("Confirm/Cancel").other.Get(), Object("Confirm/Yes/Label"))
        << "the dialog names its first button's label across the two copies";
    EXPECT_EQ(ProbeAt("watcher").other.Get(), Object("Confirm/Yes/Label"));
    EXPECT_EQ(ProbeAt("Confirm/Yes").peer.Get(), &ProbeAt("Host"));
}

TEST_F(PrefabTest, MistakesInInstancesAreRefusedNamingThePlace) {
    struct Case {
        const char* what;
        std::string objects;
        const char* message;
    };
    // The cases for an unknown field and an unknown id bring a Host along, so that the button's
    // own "/Host" path resolves and the intended mistake is the one reported. The case without a
    // Host tests that very path. "Probe#1" means the second Probe, as the numbering starts at 0,
    // and the button's root has just one.
    const Case cases[] = {
        {"no such prefab", R"({"id": "a", "prefab": "ui/none"})",
         "object \"a\" (an instance of \"ui/none\"): there is no template \"ui/none\""},
        {"a name that leaves the folder", R"({"id": "a", "prefab": "../scenes/empty"})",
         "is not a template name"},
        {"a type the root lacks", R"({"id": "a", "prefab": "ui/button", "fields": {"Image": {}}})",
         "\"Button\" has no Image component to override"},
        {"the second of a type it has once",
         R"({"id": "a", "prefab": "ui/button", "fields": {"Probe#1": {"number": 2}}})",
         "has no Probe#1 component to override"},
        {"a child that is not there",
         R"({"id": "a", "prefab": "ui/button", "children": {"Icon": {"active": false}}})",
         "the prefab has no object at \"Icon\""},
        {"an unknown key of a child",
         R"({"id": "a", "prefab": "ui/button", "children": {"Label": {"colour": 1}}})",
         "children \"Label\": unknown key \"colour\""},
        {"an override of a field that does not exist",
         R"({"id": "Host", "components": [{"type": "Probe"}]},
            {"id": "a", "prefab": "ui/button", "fields": {"Probe": {"speed": 2}}})",
         "component Probe, field \"speed\": unknown field"},
        {"an override naming an id the host lacks",
         R"({"id": "Host", "components": [{"type": "Probe"}]},
            {"id": "a", "prefab": "ui/button", "fields": {"Probe": {"other": {"ref": "ghost"}}}})",
         "no object with id \"ghost\" in this file"},
        {"a prefab that contains itself", R"({"id": "a", "prefab": "loop"})",
         "template \"loop\" contains itself"},
        {"the prefab's path to a host object the scene lacks",
         R"({"id": "a", "prefab": "ui/button"})", "no object at \"/Host\" in this scene"},
        {"an id with a slash", R"({"id": "a/b"})", "an id may not contain '/'"},
        {"a path below an id that is not there",
         R"({"id": "a"}, {"id": "b", "components": [{"type": "Probe", "fields": {"other": {"ref": "a/Nothing"}}}]})",
         "object \"a\" has nothing at \"Nothing\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THAT(ErrorOf(c.objects), HasSubstr(c.message));
    }
}

TEST_F(PrefabTest, EveryPrefabOfTheFoldersIsCheckedOnItsOwnAndOnlyTheLoopIsRefused) {
    std::vector<std::string> problems;
    // ValidateAll collects its problems in the list and returns false when there are any. The
    // button and the dialog pass although nothing here provides their "/Host".
    EXPECT_FALSE(engine->Assets().ValidateAll(problems));
    ASSERT_EQ(problems.size(), 1u) << "the buttons' path to the host waits for a host";
    EXPECT_THAT(problems[0], HasSubstr("template \"loop\" contains itself"));
}

TEST_F(PrefabTest, InstantiatedUnderAParentAtRunTimeTheCopyJoinsItsSceneAndFindsTheHostByPath) {
    // This scene provides the Host that the button's path needs when it is instantiated.
    ASSERT_TRUE(engine->Scenes().LoadNow("Empty"));
    engine::SceneObject& list = World().CreateObject("List", World().ActiveSceneId());
    std::string error;
    auto data = engine->Assets().LoadTemplate("ui/button", error);
    ASSERT_NE(data, nullptr) << error;
    // One loaded template serves both copies made below.
    const engine::ObjectTemplate button(data, "ui/button");
    engine::SceneObject* row = engine::Instantiate(button, list.transform);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->transform.Parent(), &list.transform);
    EXPECT_EQ(row->SceneId(), list.SceneId());
    EXPECT_EQ(row->GetComponent<Probe>()->peer.Get(), &ProbeAt("Host"));
    // The copy keeps the prefab's name, Button. The path is looked up before the second copy is
    // made, because after that two children of List share this name.
    EXPECT_EQ(row->GetComponent<Probe>()->other.Get(), Object("List/Button/Label"));
    EXPECT_NE(engine::Instantiate(button, list.transform), nullptr) << "and again";
    // Both copies remain under List, so instantiating again neither replaces the first one nor
    // uses up the template.
    EXPECT_EQ(list.transform.Children().size(), 2u);
}

}  // namespace
}  // namespace test
