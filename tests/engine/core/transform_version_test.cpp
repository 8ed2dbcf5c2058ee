// A transform's version: every change of a local value or of the parent raises it, so that what
// was worked out from the placement (physics' copy of a collider) is known to be stale.

#include <functional>
#include <ostream>

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/core/scene_object.h"

namespace test {
namespace {

using engine::Transform;
using engine::Vector3;

// One way of changing a transform. The name identifies it in the test output; change gets the
// transform under test and a second one that can serve as its parent.
struct ChangeCase {
    const char* name;
    std::function<void(Transform& self, Transform& other)> change;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

// EngineTest supplies the world and the GoogleTest base, and WithParamInterface adds only
// GetParam, so an existing fixture can take parameters.
class TransformVersionTest : public EngineTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(TransformVersionTest, EveryChangeRaisesTheVersion) {
    engine::SceneObject& object = World().CreateObject("Object", World().ActiveSceneId());
    engine::SceneObject& other = World().CreateObject("Other", World().ActiveSceneId());
    // Neither transform is left as created: the other is moved and the object is turned. Taking
    // over a parent at x = 3 while keeping the world placement therefore has to change the local
    // position.
    other.transform.SetPosition({3.0f, 0.0f, 0.0f});
    object.transform.SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    // Read after the set-up above, so that only the case's own change can raise it.
    const std::uint32_t before = object.transform.Version();
    GetParam().change(object.transform, other.transform);
    // Asks for a greater value, not for exactly one more, because a call that changes several
    // local values may raise the version more than once.
    EXPECT_GT(object.transform.Version(), before);
}

// Makes one test of each entry. The list is kept by hand, so a new method that changes the
// placement is covered only once it has an entry here.
INSTANTIATE_TEST_SUITE_P(
    Changes, TransformVersionTest,
    ::testing::Values(
        ChangeCase{"SetLocalPosition",
                   [](Transform& t, Transform&) {
                       t.SetLocalPosition({1, 2, 3});
                   }},
        ChangeCase{"SetLocalRotation",
                   [](Transform& t, Transform&) {
                       t.SetLocalRotation(engine::QuaternionFromEuler({10.0f, 0.0f, 0.0f}));
                   }},
        ChangeCase{"SetLocalScale",
                   [](Transform& t, Transform&) { t.SetLocalScale(Vector3(2.0f)); }},
        ChangeCase{"SetLocalEulerAngles",
                   [](Transform& t, Transform&) {
                       t.SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
                   }},
        ChangeCase{"SetPosition",
                   [](Transform& t, Transform&) {
                       t.SetPosition({4, 5, 6});
                   }},
        ChangeCase{"SetRotation",
                   [](Transform& t, Transform&) {
                       t.SetRotation(engine::QuaternionFromEuler({0.0f, 0.0f, 45.0f}));
                   }},
        ChangeCase{"SetEulerAngles",
                   [](Transform& t, Transform&) {
                       t.SetEulerAngles({0.0f, 10.0f, 0.0f});
                   }},
        ChangeCase{"SetPositionAndRotation",
                   [](Transform& t, Transform&) {
                       t.SetPositionAndRotation({1, 0, 0}, engine::Quaternion(1, 0, 0, 0));
                   }},
        ChangeCase{"RotateAboutItsOwnAxes",
                   [](Transform& t, Transform&) {
                       t.Rotate({0.0f, 15.0f, 0.0f});
                   }},
        ChangeCase{"RotateAboutTheWorldsAxes",
                   [](Transform& t, Transform&) {
                       // The overload that takes an axis, an angle and a space, unlike the one
                       // above, which takes three angles at once.
                       t.Rotate({0.0f, 1.0f, 0.0f}, 15.0f, engine::Space::World);
                   }},
        ChangeCase{"LookAt",
                   [](Transform& t, Transform&) {
                       t.LookAt({0.0f, 0.0f, -5.0f});
                   }},
        // The world placement stays, the local values change with the new parent.
        ChangeCase{"SetParentKeepingThePlacement",
                   [](Transform& t, Transform& other) { t.SetParent(&other, true); }},
        // Nothing local changes, only the chain above.
        ChangeCase{"SetParentKeepingTheLocalValues",
                   [](Transform& t, Transform& other) { t.SetParent(&other, false); }},
        ChangeCase{"SetParentToNone", [](Transform& t, Transform& other) {
                       // Given a parent first, so that there is one to remove.
                       t.SetParent(&other, false);
                       // The version is read again here because the first SetParent alone would
                       // satisfy the test's own comparison. Only this second reading shows that
                       // removing the parent raises it too.
                       const std::uint32_t parented = t.Version();
                       t.SetParent(nullptr, false);
                       EXPECT_GT(t.Version(), parented);
                   }}));

}  // namespace
}  // namespace test
