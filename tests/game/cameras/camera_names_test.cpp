// The names under which scenes and scripts reach the cameras' editor fields, the member each
// name sets, and the defaults a scene gets when it leaves a field out.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/registry.h"
#include "game/cameras/arpg_follow_camera_controller.h"
#include "game/cameras/camera_fixture.h"
#include "game/cameras/follow_camera.h"
#include "game/cameras/look_at_camera.h"
#include "game/cameras/mouse_aim_camera.h"

namespace game_test {
namespace {

using game::ARPGFollowCameraController;
using game::FollowCamera;
using game::LookAtCamera;
using game::MouseAimCamera;

// Gives the names in the order the registry holds them. An unregistered type gives an empty list,
// the same as a type without fields, so a caller that must tell the two apart has to look the type
// up itself.
std::vector<std::string> FieldNames(const char* typeName) {
    std::vector<std::string> names;
    if (const engine::TypeInfo* type = engine::Registry::Instance().Find(typeName)) {
        for (const engine::FieldInfo& field : type->fields)
            names.push_back(field.name);
    }
    return names;
}

// Looks each type up by its string name and compares whole lists, so a missing, extra, renamed or
// reordered field fails. A new editor field on a camera has to be added here at its place in the
// order.
TEST(CameraNamesTest, EveryCameraIsAComponentWithItsEditorFieldsInDeclarationOrder) {
    struct Case {
        const char* type;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"FollowCamera", {"target", "damping"}},
        {"MouseAimCamera", {"target", "rotateSpeed"}},
        {"LookAtCamera", {"target"}},
        {"ARPGFollowCameraController",
         {"target", "startingDistance", "maxDistance", "minDistance", "zoomSpeed", "targetHeight",
          "camRotationSpeed", "rotationDamping", "camXAngle", "fadeObjects", "layersToTransparent",
          "alpha", "minCameraAngle", "maxCameraAngle"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const engine::TypeInfo* type = engine::Registry::Instance().Find(c.type);
        // Fatal because the next line dereferences the pointer. It ends the whole test, so the
        // cases after an unregistered type are not checked.
        ASSERT_NE(type, nullptr);
        EXPECT_TRUE(type->IsComponent());
        EXPECT_EQ(FieldNames(c.type), c.fields);
    }
}

class CameraFieldsTest : public CameraTest {
protected:
    // Sets the field `name` of `component` from text, as a script's `set` does.
    static void Set(engine::Component& component, const std::string& name,
                    const std::string& text) {
        // The lookup starts from the component's runtime type, so one helper serves every camera
        // through the base reference.
        const engine::FieldInfo* field = component.Type()->FindField(name);
        // A fatal assertion returns from this helper only. The calling test carries on with the
        // field unchanged, so its own check of the member fails as well.
        ASSERT_NE(field, nullptr) << name;
        std::string error;
        ASSERT_TRUE(field->fromText(&component, text, error)) << name << ": " << error;
    }
};

TEST_F(CameraFieldsTest, EachNameSetsItsOwnMember) {
    engine::SceneObject& player = MakeObject("Player", {0.0f, 0.0f, 0.0f});
    engine::SceneObject& rig = MakeObject("Rig", {0.0f, 0.0f, -5.0f});
    auto& orbit = rig.AddComponent<ARPGFollowCameraController>();
    // A distinct value per float field, so that two names bound to one member would show.
    struct FloatCase {
        const char* name;
        // A pointer to member ties each name to the member it should set, independently of the
        // registry's own binding.
        float ARPGFollowCameraController::*member;
    };
    const FloatCase floats[] = {
        {"startingDistance", &ARPGFollowCameraController::startingDistance},
        {"maxDistance", &ARPGFollowCameraController::maxDistance},
        {"minDistance", &ARPGFollowCameraController::minDistance},
        {"zoomSpeed", &ARPGFollowCameraController::zoomSpeed},
        {"targetHeight", &ARPGFollowCameraController::targetHeight},
        {"camRotationSpeed", &ARPGFollowCameraController::camRotationSpeed},
        {"rotationDamping", &ARPGFollowCameraController::rotationDamping},
        {"camXAngle", &ARPGFollowCameraController::camXAngle},
        {"alpha", &ARPGFollowCameraController::alpha},
        {"minCameraAngle", &ARPGFollowCameraController::minCameraAngle},
        {"maxCameraAngle", &ARPGFollowCameraController::maxCameraAngle},
    };
    // Entry i gets 100 + i: startingDistance 100, zoomSpeed 103, alpha 108, maxCameraAngle 110.
    // These break the camera's limits (minDistance 102 is above maxDistance 101), which does no
    // harm because the test never steps a frame.
    for (std::size_t i = 0; i < std::size(floats); ++i)
        Set(orbit, floats[i].name, std::to_string(100 + i));
    // Reads back only after every write, so a later name that overwrote an earlier member is
    // caught: if alpha were bound to zoomSpeed, zoomSpeed would read 108 instead of 103. Small
    // whole numbers are exact in a float, so plain equality is enough.
    for (std::size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(orbit.*floats[i].member, static_cast<float>(100 + i)) << floats[i].name;
    // The text is the name of the object made above, and the check compares addresses, so it must
    // resolve to that very object.
    Set(orbit, "target", "Player");
    // The flag is false and the list empty by default, so both checks fail if the text is not
    // applied.
    Set(orbit, "fadeObjects", "true");
    Set(orbit, "layersToTransparent", "[4, 11]");
    EXPECT_EQ(orbit.target.Get(), &player);
    EXPECT_TRUE(orbit.fadeObjects);
    EXPECT_EQ(orbit.layersToTransparent, (std::vector<std::int32_t>{4, 11}));

    auto& follow = rig.AddComponent<FollowCamera>();
    Set(follow, "target", "Player");
    // 0.25, like 7.5 below, is exact in binary and differs from the member's default, so equality
    // is reliable and an ignored write shows.
    Set(follow, "damping", "0.25");
    EXPECT_EQ(follow.target.Get(), &player);
    EXPECT_EQ(follow.damping, 0.25f);

    auto& aim = rig.AddComponent<MouseAimCamera>();
    Set(aim, "target", "Player");
    Set(aim, "rotateSpeed", "7.5");
    EXPECT_EQ(aim.target.Get(), &player);
    EXPECT_EQ(aim.rotateSpeed, 7.5f);

    auto& look = rig.AddComponent<LookAtCamera>();
    Set(look, "target", "Player");
    EXPECT_EQ(look.target.Get(), &player);
}

// Nothing is set and no frame runs between adding a component and reading it, so these are the
// values the members are constructed with. Changing one alters scenes that omit the field.
TEST_F(CameraFieldsTest, FieldsLeftOutOfTheSceneHaveTheGamesDefaults) {
    engine::SceneObject& rig = MakeObject("Rig", {0.0f, 0.0f, 0.0f});
    const auto& follow = rig.AddComponent<FollowCamera>();
    EXPECT_FALSE(follow.target);
    EXPECT_EQ(follow.damping, 1.0f);
    const auto& aim = rig.AddComponent<MouseAimCamera>();
    EXPECT_FALSE(aim.target);
    EXPECT_EQ(aim.rotateSpeed, 2.0f);
    EXPECT_FALSE(rig.AddComponent<LookAtCamera>().target);

    // The defaults agree with each other: the distance 10 lies within 3 to 20, and the tilt 15
    // within 0 to 90.
    const auto& orbit = rig.AddComponent<ARPGFollowCameraController>();
    EXPECT_FALSE(orbit.target);
    EXPECT_EQ(orbit.startingDistance, 10.0f);
    EXPECT_EQ(orbit.maxDistance, 20.0f);
    EXPECT_EQ(orbit.minDistance, 3.0f);
    EXPECT_EQ(orbit.zoomSpeed, 20.0f);
    EXPECT_EQ(orbit.targetHeight, 2.0f);
    EXPECT_EQ(orbit.camRotationSpeed, 70.0f);
    EXPECT_EQ(orbit.rotationDamping, 3.0f);
    EXPECT_EQ(orbit.camXAngle, 15.0f);
    EXPECT_FALSE(orbit.fadeObjects);
    EXPECT_TRUE(orbit.layersToTransparent.empty());
    EXPECT_EQ(orbit.alpha, 0.3f);
    EXPECT_EQ(orbit.minCameraAngle, 0.0f);
    EXPECT_EQ(orbit.maxCameraAngle, 90.0f);
}

}  // namespace
}  // namespace game_test
