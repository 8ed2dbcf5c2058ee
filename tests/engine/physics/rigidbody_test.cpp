// Dynamic and kinematic bodies: falling and resting on the ground, forces in each mode, drag,
// staying awake, switching between kinematic and dynamic, and standing still at time scale 0.

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "physics_fixture.h"

namespace test {
namespace {

using engine::ForceMode;
using engine::Rigidbody;
using engine::SceneObject;
using engine::Vector3;

// ----- Falling and resting ----------------------------------------------------------------------

struct RestCase {
    const char* name;
    // Puts a shape (and anything it needs) on the falling object.
    std::function<void(PhysicsTest&, SceneObject&)> shape;
    float restHeight;  // of the object's position once it lies on the ground
    // How far it may end up sideways: a capsule's rounded contact lets it roll or slide a bit.
    float drift = 0.01f;
};

void PrintTo(const RestCase& c, std::ostream* os) {
    *os << c.name;
}

class PhysicsRestTest : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(PhysicsRestTest, DroppedShapeComesToRestOnTheGroundAndItsTransformFollows) {
    const RestCase& c = GetParam();
    Ground();
    SceneObject& falling = Spawn("Falling", {0.0f, c.restHeight + 2.0f, 0.0f});
    c.shape(*this, falling);
    Rigidbody& body = AddBody(falling);

    Seconds(0.5);
    EXPECT_LT(falling.transform.Position().y, c.restHeight + 1.5f) << "it falls";
    Seconds(3.0);
    const Vector3 p = falling.transform.Position();
    EXPECT_NEAR(p.y, c.restHeight, 0.02f);
    EXPECT_NEAR(p.x, 0.0f, c.drift);
    EXPECT_NEAR(p.z, 0.0f, c.drift);
    EXPECT_LT(glm::length(body.Velocity()), 0.05f);
    EXPECT_GT(std::abs(glm::dot(falling.transform.Up(), engine::kUp)), 0.999f)
        << "it lands flat and stays so";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PhysicsRestTest,
    ::testing::Values(
        RestCase{"UnitBox", [](PhysicsTest& t, SceneObject& o) { t.AddBox(o, Vector3(1.0f)); },
                 0.5f},
        RestCase{"FlatBox",
                 [](PhysicsTest& t, SceneObject& o) {
                     t.AddBox(o, {2.0f, 0.5f, 1.0f});
                 },
                 0.25f},
        RestCase{"BoxStretchedByScale",
                 [](PhysicsTest& t, SceneObject& o) {
                     o.transform.SetLocalScale({1.0f, 3.0f, 1.0f});
                     t.AddBox(o, Vector3(1.0f));
                 },
                 1.5f},
        RestCase{"BoxWithItsCentreRaised",
                 [](PhysicsTest& t, SceneObject& o) {
                     t.AddBox(o, Vector3(1.0f)).center = {0.0f, 0.5f, 0.0f};
                 },
                 0.0f},
        RestCase{"Sphere", [](PhysicsTest& t, SceneObject& o) { t.AddSphere(o, 0.5f); }, 0.5f},
        RestCase{"SphereScaledTwice",
                 [](PhysicsTest& t, SceneObject& o) {
                     o.transform.SetLocalScale(Vector3(2.0f));
                     t.AddSphere(o, 0.5f);
                 },
                 1.0f},
        RestCase{"CapsuleLyingAlongZ",
                 [](PhysicsTest& t, SceneObject& o) { t.AddCapsule(o, 0.4f, 2.0f, 2); }, 0.4f,
                 0.3f},
        RestCase{"CapsuleLyingAlongXScaled",
                 [](PhysicsTest& t, SceneObject& o) {
                     o.transform.SetLocalScale({1.0f, 1.5f, 1.0f});
                     t.AddCapsule(o, 0.4f, 2.0f, 0);
                 },
                 0.6f, 0.3f}));

// ----- Forces
// -------------------------------------------------------------------------------------

struct ForceCase {
    ForceMode mode;
    float velocityAfterOneStep;  // along x, from (4, 0, 0) on a body of 2 kg at rest
};

class RigidbodyForceTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(RigidbodyForceTest, EachModeChangesTheVelocityByItsOwnRule) {
    SceneObject& object = Spawn("Body", {0.0f, 5.0f, 0.0f});
    AddBox(object, Vector3(1.0f));
    Rigidbody& body = AddBody(object, /*kinematic=*/false, /*gravity=*/false);
    body.mass = 2.0f;  // set after the body exists: the next step takes it in
    body.angularDrag = 0.0f;
    OneFixedStep();
    ASSERT_EQ(body.Velocity(), Vector3(0.0f));

    body.AddForce({4.0f, 0.0f, 0.0f}, GetParam().mode);
    OneFixedStep();
    const float v = GetParam().velocityAfterOneStep;
    EXPECT_NEAR(body.Velocity().x, v, 1e-4f);
    EXPECT_NEAR(object.transform.Position().x, v * engine::Time::kFixedStep, 1e-5f);

    // Forces last one step; what they gave stays (no gravity, no drag).
    OneFixedStep();
    EXPECT_NEAR(body.Velocity().x, v, 1e-4f);
    EXPECT_NEAR(object.transform.Position().y, 5.0f, 1e-5f) << "no gravity";
}

// The mode's name is the name the test goes by (CTest shows it in place of the index).
void PrintTo(const ForceCase& c, std::ostream* out) {
    switch (c.mode) {
        case ForceMode::Force:
            *out << "Force";
            return;
        case ForceMode::Impulse:
            *out << "Impulse";
            return;
        case ForceMode::VelocityChange:
            *out << "VelocityChange";
            return;
        case ForceMode::Acceleration:
            *out << "Acceleration";
            return;
    }
    *out << "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Modes, RigidbodyForceTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 4.0f / 2.0f * 0.02f},
                                           ForceCase{ForceMode::Acceleration, 4.0f * 0.02f},
                                           ForceCase{ForceMode::Impulse, 4.0f / 2.0f},
                                           ForceCase{ForceMode::VelocityChange, 4.0f}));

class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, ImpulseOffTheCentreTurnsTheBodyAboutTheRightAxis) {
    SceneObject& object = Spawn("Body", {0.0f, 5.0f, 0.0f});
    AddBox(object, Vector3(1.0f));
    Rigidbody& body = AddBody(object, false, false);
    body.mass = 2.0f;
    OneFixedStep();

    // 2 N·s forward at 1 m to the right of the centre: r × J = (0, -2, 0), and a 2 kg unit box
    // has a moment of inertia of 2/6 about each axis.
    body.AddForceAtPosition({0.0f, 0.0f, 2.0f}, {1.0f, 5.0f, 0.0f}, ForceMode::Impulse);
    EXPECT_NEAR(body.Velocity().z, 1.0f, 1e-4f);
    const Vector3 w = body.AngularVelocity();
    EXPECT_NEAR(w.y, -6.0f, 1e-3f);
    EXPECT_NEAR(w.x, 0.0f, 1e-4f);
    EXPECT_NEAR(w.z, 0.0f, 1e-4f);
}

TEST_F(RigidbodyTest, DragSlowsTheBodyExponentially) {
    SceneObject& object = Spawn("Body", {0.0f, 5.0f, 0.0f});
    AddBox(object, Vector3(1.0f));
    Rigidbody& body = AddBody(object, false, false);
    body.drag = 1.0f;
    OneFixedStep();
    body.SetVelocity({10.0f, 0.0f, 0.0f});
    Seconds(1.0);  // 50 fixed steps
    EXPECT_NEAR(body.Velocity().x, 10.0f * std::exp(-1.0f), 0.05f);
}

TEST_F(RigidbodyTest, BodyLongAtRestStillMovesWhenPushed) {
    Ground();
    SceneObject& crate = Spawn("Crate", {0.0f, 0.5f, 0.0f});
    AddBox(crate, Vector3(1.0f));
    Rigidbody& body = AddBody(crate);
    Seconds(5.0);  // far longer than Bullet takes to put a still body to sleep
    const float before = crate.transform.Position().z;
    body.AddForce({0.0f, 0.0f, 50.0f});
    Seconds(0.5);
    EXPECT_GT(crate.transform.Position().z - before, 0.05f);
}

TEST_F(RigidbodyTest, KinematicBodyHangsWhereCodePutsItAndFallsWhenDynamicAgain) {
    SceneObject& object = Spawn("Body", {0.0f, 10.0f, 0.0f});
    AddBox(object, Vector3(1.0f));
    Rigidbody& body = AddBody(object);
    Seconds(0.5);
    const float falling = object.transform.Position().y;
    ASSERT_LT(falling, 9.5f);

    body.SetKinematic(true);
    object.transform.SetPosition({3.0f, 8.0f, 0.0f});
    Seconds(1.0);
    EXPECT_EQ(object.transform.Position(), Vector3(3.0f, 8.0f, 0.0f));
    EXPECT_EQ(body.Velocity(), Vector3(0.0f)) << "code does not move it now";

    body.SetKinematic(false);
    Seconds(0.5);
    EXPECT_LT(object.transform.Position().y, 7.5f);
    EXPECT_NEAR(object.transform.Position().x, 3.0f, 1e-4f);
}

// A dormant kinematic body is out of the world: no ray finds it, a falling box goes through it,
// and no trigger sees it; it stays so through disabling and enabling, and woken where code has
// meanwhile put it, it is met there and shoves nothing on its way (a box beside its old place
// stays put).
TEST_F(RigidbodyTest, ADormantBodyIsOutOfTheWorldUntilWokenWhereItThenStands) {
    SceneObject& sleeper = Spawn("Sleeper", {0.0f, 1.0f, 0.0f});
    AddBox(sleeper, Vector3(2.0f, 2.0f, 2.0f));
    Rigidbody& body = AddBody(sleeper, /*kinematic=*/true);
    SceneObject& zone = Spawn("Zone", {0.0f, 1.0f, 0.0f});
    AddBox(zone, Vector3(3.0f), /*trigger=*/true);
    TriggerProbe& probe = Probe(zone);
    SceneObject& bystander = Spawn("Bystander", {3.0f, 0.5f, 0.0f});
    AddBox(bystander, Vector3(1.0f));
    AddBody(bystander, false, false);
    body.SetDormant(true);
    OneFixedStep();
    EXPECT_TRUE(probe.entered.empty());
    engine::RaycastHit hit;
    EXPECT_FALSE(Physics().Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, hit));

    body.SetEnabled(false);
    body.SetEnabled(true);
    EXPECT_TRUE(body.IsDormant());
    // Moved by code right through the bystander's place while asleep.
    sleeper.transform.SetPosition({6.0f, 1.0f, 0.0f});
    Seconds(0.2);
    EXPECT_FALSE(Physics().Raycast({6.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, hit));

    body.SetDormant(false);
    OneFixedStep();
    ASSERT_TRUE(Physics().Raycast({6.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, hit));
    EXPECT_EQ(&hit.collider->GetObject(), &sleeper);
    EXPECT_NEAR(bystander.transform.Position().x, 3.0f, 1e-3f) << "it did not sweep there";
    sleeper.transform.SetPosition({0.0f, 1.0f, 0.0f});
    OneFixedStep();
    EXPECT_EQ(probe.entered, std::vector<std::string>{"Sleeper"});
}

TEST_F(RigidbodyTest, SettingADynamicBodysTransformTeleportsItKeepingItsVelocity) {
    SceneObject& object = Spawn("Body", {0.0f, 5.0f, 0.0f});
    AddBox(object, Vector3(1.0f));
    Rigidbody& body = AddBody(object, false, false);
    body.SetVelocity({1.0f, 0.0f, 0.0f});
    OneFixedStep();
    body.MovePosition({-10.0f, 2.0f, 0.0f});
    OneFixedStep();
    EXPECT_NEAR(object.transform.Position().x, -10.0f + 0.02f, 1e-4f);
    EXPECT_NEAR(object.transform.Position().y, 2.0f, 1e-4f);
    EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-4f);
}

TEST_F(RigidbodyTest, MasslessDynamicBodyIsWarnedAboutOnceAndStillFalls) {
    SceneObject& object = Spawn("Feather", {0.0f, 10.0f, 0.0f});
    AddBox(object, Vector3(1.0f));
    AddBody(object).mass = 0.0f;  // as bad scene data would have it
    Seconds(1.0);
    EXPECT_LT(object.transform.Position().y, 7.0f);
    EXPECT_EQ(engine::Log::Count("needs a mass above 0"), 1u);
}

TEST_F(RigidbodyTest, AtTimeScaleZeroNoFixedStepRunsAndNothingMoves) {
    SceneObject& object = Spawn("Body", {0.0f, 10.0f, 0.0f});
    AddBox(object, Vector3(1.0f));
    AddBody(object).SetVelocity({2.0f, 0.0f, 0.0f});
    auto& counter = object.AddComponent<FixedStepCounter>();
    Frames(1);
    const int stepsBefore = counter.steps;
    const Vector3 before = object.transform.Position();

    World().GetTime().SetTimeScale(0.0f);
    Seconds(1.0);
    EXPECT_EQ(counter.steps, stepsBefore);
    EXPECT_EQ(object.transform.Position(), before);

    World().GetTime().SetTimeScale(1.0f);
    Seconds(0.5);
    EXPECT_GT(counter.steps, stepsBefore);
    EXPECT_LT(object.transform.Position().y, before.y);
    EXPECT_GT(object.transform.Position().x, before.x);
}

}  // namespace
}  // namespace test
