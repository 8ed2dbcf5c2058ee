// Raycasts: the nearest collider with its point, normal and distance; layer masks, reach and
// triggers; and the exact surfaces of scaled, offset and turned shapes.

#include <functional>
#include <limits>
#include <optional>
#include <string>

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace test {
namespace {

using engine::LayerBit;
using engine::PhysicsWorld;
using engine::RaycastHit;
using engine::SceneObject;
using engine::TriggerQuery;
using engine::Vector3;

// Allowed error for distances, points and normals. The reach cases below stay 0.01 from the
// surface, well outside it.
constexpr float kTolerance = 1e-3f;

// ----- Which collider a ray finds -------------------------------------------------------------
//
// Along +x from the origin: a trigger box (layer 0) whose face is at 1.5, a box (layer 0) at
// 4.5, a sphere (layer 3) at 9.

struct RayCase {
    const char* name;
    Vector3 direction;
    float maxDistance;
    std::uint32_t mask;
    TriggerQuery triggers;
    // Empty means the ray must miss, and then `distance` is not read.
    std::optional<std::string> hit;  // the object hit, if any
    float distance;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RayCase. Without it, a failing case would be shown as raw bytes instead of its name.
void PrintTo(const RayCase& c, std::ostream* os) {
    *os << c.name;
}

class RaycastTest : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {
protected:
    void SetUp() override {
        // The base set-up runs first because spawning needs the engine and its world.
        PhysicsTest::SetUp();
        AddBox(Spawn("Zone", {2.0f, 0.0f, 0.0f}), Vector3(1.0f), /*trigger=*/true);
        AddBox(Spawn("Crate", {5.0f, 0.0f, 0.0f}), Vector3(1.0f));
        SceneObject& ball = Spawn("Ball", {10.0f, 0.0f, 0.0f});
        // The ball alone leaves layer 0, which lets a mask choose between it and the two boxes in
        // front of it.
        ball.SetLayer(3);
        AddSphere(ball, 1.0f);
        OneFixedStep();  // the sizes set above take effect
    }
};

TEST_P(RaycastTest, RayFindsTheNearestColliderItMayHit) {
    const RayCase& c = GetParam();
    RaycastHit hit;
    // No real hit has a negative distance, so this value shows whether a miss wrote to the struct.
    hit.distance = -1.0f;
    const bool found =
        Physics().Raycast(Vector3(0.0f), c.direction, c.maxDistance, hit, c.mask, c.triggers);
    // An assertion, not an expectation: the lines below read the expected name and the hit's
    // collider, which are there only when both sides agree on a hit.
    ASSERT_EQ(found, c.hit.has_value());
    if (!c.hit) {
        EXPECT_EQ(hit.distance, -1.0f) << "a miss leaves the hit alone";
        return;
    }
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->GetObject().Name(), *c.hit);
    EXPECT_NEAR(hit.distance, c.distance, kTolerance);
    // The ray starts at the origin and the hits in the table lie along +x, so the point's x equals
    // the distance.
    EXPECT_NEAR(hit.point.x, c.distance, kTolerance);
    EXPECT_NEAR(hit.point.y, 0.0f, kTolerance);
    EXPECT_NEAR(hit.normal.x, -1.0f, kTolerance);
    // With x near -1, a length of 1 leaves almost nothing for y and z, so the normal points
    // straight back along the ray.
    EXPECT_NEAR(glm::length(hit.normal), 1.0f, kTolerance);
}

constexpr std::uint32_t kAll = PhysicsWorld::kAllLayers;
constexpr Vector3 kAlongX{1.0f, 0.0f, 0.0f};

// A direction of length 3 must still report 4.5, so distance is in world units and not in
// multiples of the direction. Reaches of 4.49 and 4.51 bracket the crate's face at 4.5. The cases
// that miss through direction, zero length or zero reach accept triggers and all layers, so no
// filter can be the cause of the miss. The layer 3 mask with triggers on must pass both the zone
// and the crate to reach the ball at 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastTest,
    ::testing::Values(
        RayCase{"NearestSolidColliderPassingTheTrigger", kAlongX, 100.0f, kAll,
                TriggerQuery::Ignore, "Crate", 4.5f},
        RayCase{"DirectionNeedNotBeUnitLength",
                {3.0f, 0.0f, 0.0f},
                100.0f,
                kAll,
                TriggerQuery::Ignore,
                "Crate",
                4.5f},
        RayCase{"TriggerWhenAskedFor", kAlongX, 100.0f, kAll, TriggerQuery::Hit, "Zone", 1.5f},
        RayCase{"MaskSkipsLayerZero", kAlongX, 100.0f, LayerBit(3), TriggerQuery::Hit, "Ball",
                9.0f},
        RayCase{"MaskWithTwoLayers", kAlongX, 100.0f, LayerBit(0) | LayerBit(3),
                TriggerQuery::Ignore, "Crate", 4.5f},
        RayCase{"MaskOfAnEmptyLayer", kAlongX, 100.0f, LayerBit(7), TriggerQuery::Hit, std::nullopt,
                0.0f},
        RayCase{"JustLongEnough", kAlongX, 4.51f, kAll, TriggerQuery::Ignore, "Crate", 4.5f},
        RayCase{"TooShort", kAlongX, 4.49f, kAll, TriggerQuery::Ignore, std::nullopt, 0.0f},
        RayCase{"PointingAway", -kAlongX, 100.0f, kAll, TriggerQuery::Hit, std::nullopt, 0.0f},
        RayCase{"ZeroDirection", Vector3(0.0f), 100.0f, kAll, TriggerQuery::Hit, std::nullopt,
                0.0f},
        RayCase{"ZeroDistance", kAlongX, 0.0f, kAll, TriggerQuery::Hit, std::nullopt, 0.0f},
        RayCase{"EndlessRay", kAlongX, std::numeric_limits<float>::infinity(), LayerBit(3),
                TriggerQuery::Ignore, "Ball", 9.0f}));

// ----- The surfaces of shapes
// ----------------------------------------------------------------------

struct SurfaceCase {
    const char* name;
    // Builds the shape's object at the origin (returning it) in a scene of its own.
    std::function<SceneObject&(PhysicsTest&)> build;
    Vector3 origin;  // the ray runs from here to the origin
    // The origins in the table are 10 units out, so this is 10 minus how far the shape extends
    // towards the ray.
    float distance;  // to the surface
};

void PrintTo(const SurfaceCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds no scene of its own, so the shape a case builds is the only thing the ray can meet.
class RaycastSurfaceTest : public PhysicsTest, public ::testing::WithParamInterface<SurfaceCase> {};

TEST_P(RaycastSurfaceTest, RayMeetsTheScaledShapeOnItsSurface) {
    const SurfaceCase& c = GetParam();
    SceneObject& target = c.build(*this);
    // The colliders' fields are set after they are added, so without this step the ray would not
    // test the sizes and scales of the case.
    OneFixedStep();
    RaycastHit hit;
    // The direction is 10 units long and not normalised; the reach of 100 is far more than the way
    // to the shape.
    ASSERT_TRUE(Physics().Raycast(c.origin, -c.origin, 100.0f, hit));
    EXPECT_EQ(&hit.collider->GetObject(), &target);
    EXPECT_NEAR(hit.distance, c.distance, kTolerance);
    // The rays meet a flat face, a pole or a side head-on, so the normal must point back at the
    // ray's start and its dot product with that direction is 1. A ray striking at a slant would
    // need another check.
    const Vector3 towardsRay = glm::normalize(c.origin);
    EXPECT_NEAR(glm::dot(hit.normal, towardsRay), 1.0f, kTolerance);
}

// Scales the object before it has a collider; the caller adds the shape, whose sizes are then
// given in unscaled units.
SceneObject& Scaled(PhysicsTest& t, const char* name, const Vector3& scale) {
    SceneObject& o = t.Spawn(name, Vector3(0.0f));
    o.transform.SetLocalScale(scale);
    return o;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RaycastSurfaceTest,
    ::testing::Values(SurfaceCase{"BoxScaledAlongX",
                                  [](PhysicsTest& t) -> SceneObject& {
                                      // Half of 1 × 2 is 1, and 10 - 1 = 9.
                                      SceneObject& o = Scaled(t, "Box", {2.0f, 1.0f, 1.0f});
                                      t.AddBox(o, {1.0f, 2.0f, 3.0f});
                                      return o;
                                  },
                                  {10.0f, 0.0f, 0.0f},
                                  9.0f},
                      SurfaceCase{"BoxScaledSeenFromAbove",
                                  [](PhysicsTest& t) -> SceneObject& {
                                      // Seen from above the height is 2 × 1, so the top is at 1
                                      // and the distance 9. If the x scale leaked into y, it would
                                      // be 8.
                                      SceneObject& o = Scaled(t, "Box", {2.0f, 1.0f, 1.0f});
                                      t.AddBox(o, {1.0f, 2.0f, 3.0f});
                                      return o;
                                  },
                                  {0.0f, 10.0f, 0.0f},
                                  9.0f},
                      SurfaceCase{"BoxWithScaledCentre",
                                  [](PhysicsTest& t) -> SceneObject& {
                                      SceneObject& o = Scaled(t, "Box", Vector3(2.0f));
                                      // The scale applies to the centre as well: it moves up to 2,
                                      // the half height is 1, and the top at 3 gives 7. An
                                      // unscaled centre would give 8.
                                      t.AddBox(o, Vector3(1.0f)).center = {0.0f, 1.0f, 0.0f};
                                      return o;
                                  },
                                  {0.0f, 10.0f, 0.0f},
                                  7.0f},
                      SurfaceCase{"BoxTurnedAboutUp",
                                  [](PhysicsTest& t) -> SceneObject& {
                                      SceneObject& o = t.Spawn("Box", Vector3(0.0f));
                                      // The quarter turn brings the side of length 4 round to the
                                      // x axis, so the ray meets it at 2. Unturned, the face would
                                      // be at 0.5 and the distance 9.5.
                                      o.transform.SetEulerAngles({0.0f, 90.0f, 0.0f});
                                      t.AddBox(o, {1.0f, 1.0f, 4.0f});
                                      return o;
                                  },
                                  {10.0f, 0.0f, 0.0f},
                                  8.0f},
                      SurfaceCase{"BoxUnderAScaledParent",
                                  [](PhysicsTest& t) -> SceneObject& {
                                      SceneObject& parent = Scaled(t, "Parent", Vector3(3.0f));
                                      // The box has no scale of its own; the parent's 3 makes its
                                      // half size 1.5. The child is returned, because the test
                                      // compares the hit object with it.
                                      SceneObject& o = t.Spawn("Box", Vector3(0.0f), &parent);
                                      t.AddBox(o, Vector3(1.0f));
                                      return o;
                                  },
                                  {0.0f, 0.0f, 10.0f},
                                  8.5f},
                      SurfaceCase{"SphereTakesTheLargestScale",
                                  [](PhysicsTest& t) -> SceneObject& {
                                      // The ray comes along x, where the scale is 1, yet the
                                      // radius is 0.5 × 3 = 1.5: a sphere stays round and takes
                                      // the y scale on all sides.
                                      SceneObject& o = Scaled(t, "Ball", {1.0f, 3.0f, 1.0f});
                                      t.AddSphere(o, 0.5f);
                                      return o;
                                  },
                                  {10.0f, 0.0f, 0.0f},
                                  8.5f},
                      SurfaceCase{"UprightCapsuleEnd",
                                  [](PhysicsTest& t) -> SceneObject& {
                                      SceneObject& o = t.Spawn("Capsule", Vector3(0.0f));
                                      // Height is measured from tip to tip, caps included: half of
                                      // 3 gives 1.5. If the caps came on top of it, the tip would
                                      // be at 2 and the distance 8.
                                      t.AddCapsule(o, 0.5f, 3.0f);
                                      return o;
                                  },
                                  {0.0f, 10.0f, 0.0f},
                                  8.5f},
                      SurfaceCase{"UprightCapsuleSide",
                                  [](PhysicsTest& t) -> SceneObject& {
                                      SceneObject& o = t.Spawn("Capsule", Vector3(0.0f));
                                      // From the side only the radius of 0.5 counts.
                                      t.AddCapsule(o, 0.5f, 3.0f);
                                      return o;
                                  },
                                  {10.0f, 0.0f, 0.0f},
                                  9.5f},
                      SurfaceCase{"CapsuleAlongZ",
                                  [](PhysicsTest& t) -> SceneObject& {
                                      SceneObject& o = t.Spawn("Capsule", Vector3(0.0f));
                                      // Direction 2 lays the capsule along z, with its tip at 4 /
                                      // 2 = 2. Upright, the ray would meet the side at 0.5
                                      // instead.
                                      t.AddCapsule(o, 0.5f, 4.0f, 2);
                                      return o;
                                  },
                                  {0.0f, 0.0f, 10.0f},
                                  8.0f},
                      SurfaceCase{"CapsuleAlongXStretchedByScale",
                                  [](PhysicsTest& t) -> SceneObject& {
                                      // Direction 0 is x, so the x scale stretches the height to 4
                                      // and the tip lies at 2. The radius keeps 0.5, since the
                                      // scales across the axis are 1.
                                      SceneObject& o = Scaled(t, "Capsule", {2.0f, 1.0f, 1.0f});
                                      t.AddCapsule(o, 0.5f, 2.0f, 0);
                                      return o;
                                  },
                                  {10.0f, 0.0f, 0.0f},
                                  8.0f},
                      SurfaceCase{"CapsuleRadiusFromTheCrossScale",
                                  [](PhysicsTest& t) -> SceneObject& {
                                      // The capsule stands along y, so x and z are its cross axes.
                                      // The z scale of 2 widens the radius to 1 even for a ray
                                      // along x, where the scale is 1.
                                      SceneObject& o = Scaled(t, "Capsule", {1.0f, 1.0f, 2.0f});
                                      t.AddCapsule(o, 0.5f, 4.0f);
                                      return o;
                                  },
                                  {10.0f, 0.0f, 0.0f},
                                  9.0f},
                      SurfaceCase{"CapsuleWithABadDirectionStandsUp",
                                  [](PhysicsTest& t) -> SceneObject& {
                                      SceneObject& o = t.Spawn("Capsule", Vector3(0.0f));
                                      // 7 names no axis, and the capsule falls back to y: from
                                      // above the tip is at 1.5. Lying down, it would be met at
                                      // 0.5, giving 9.5.
                                      t.AddCapsule(o, 0.5f, 3.0f, 7);
                                      return o;
                                  },
                                  {0.0f, 10.0f, 0.0f},
                                  8.5f},
                      SurfaceCase{"ShortCapsuleIsABall",
                                  [](PhysicsTest& t) -> SceneObject& {
                                      SceneObject& o = t.Spawn("Capsule", Vector3(0.0f));
                                      // A height of 0.5 is less than the two caps need (2 × 1), so
                                      // the radius decides and the top is at 1. Half the height
                                      // alone would give 9.75.
                                      t.AddCapsule(o, 1.0f, 0.5f);
                                      return o;
                                  },
                                  {0.0f, 10.0f, 0.0f},
                                  9.0f}));

class RaycastSyncTest : public PhysicsTest {};

TEST_F(RaycastSyncTest, RaycastSeesCodeMovesAfterTheNextStepOrAnExplicitSync) {
    SceneObject& door = Spawn("Door", {0.0f, 0.0f, 0.0f});
    AddBox(door, {1.0f, 1.0f, 1.0f});
    OneFixedStep();
    // Changes the transform only; the physics world still has the door at z = 0. The new place is
    // 5 units off, so the old shape cannot be hit there by chance.
    door.transform.SetPosition({0.0f, 0.0f, 5.0f});
    RaycastHit hit;
    // From y = 10 a reach of 20 passes well beyond the door's top at 0.5, so the miss comes from
    // the stale position and not from the ray's length.
    EXPECT_FALSE(Physics().Raycast({0.0f, 10.0f, 5.0f}, -engine::kUp, 20.0f, hit));
    // Brings the moved transform into the physics world without a step, so no game time passes
    // between the two casts.
    Physics().SyncTransforms();
    EXPECT_TRUE(Physics().Raycast({0.0f, 10.0f, 5.0f}, -engine::kUp, 20.0f, hit));
    // The old place must be empty too: the sync moves the shape and does not leave a copy behind.
    EXPECT_FALSE(Physics().Raycast({0.0f, 10.0f, 0.0f}, -engine::kUp, 20.0f, hit));
}

class RaycastForeignObjectTest : public PhysicsTest {};

TEST_F(RaycastForeignObjectTest, RaycastSkipsObjectsThatPackagesAddToBulletThemselves) {
    AddBox(Spawn("Wall", {5.0f, 0.0f, 0.0f}), Vector3(1.0f));
    // Bullet takes half extents, so this is a unit cube, while AddBox takes full sizes. The shape
    // is declared before the body that points to it and so outlives it.
    btBoxShape shape(btVector3(0.5f, 0.5f, 0.5f));
    // Mass 0 makes the body static. It has no motion state, so its place is set directly on the
    // next line.
    btRigidBody foreign(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, &shape));
    // At x = 2 its near face is at 1.5, in front of the wall's at 4.5; a ray that did not skip it
    // would stop there.
    foreign.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(2, 0, 0)));
    Physics().Dynamics().addRigidBody(&foreign);
    OneFixedStep();

    RaycastHit hit;
    const bool found = Physics().Raycast(Vector3(0.0f), engine::kRight, 100.0f, hit);
    // Bullet keeps a pointer to this local body, so it is removed before the assertion, which
    // would leave the test on failure with the body still in the world.
    Physics().Dynamics().removeRigidBody(&foreign);
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.collider->GetObject().Name(), "Wall");
}

}  // namespace
}  // namespace test
