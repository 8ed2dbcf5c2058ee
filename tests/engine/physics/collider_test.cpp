// Colliders in the physics world: following what code moves, several colliders making one body,
// joining and leaving with their component, and trigger colliders that nothing rests on.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "physics_fixture.h"

namespace test {
namespace {

using engine::Collider;
using engine::RaycastHit;
using engine::Rigidbody;
using engine::SceneObject;
using engine::Vector3;

// Casts straight down onto `x, z` from high up; the collider hit there, or nullptr.
Collider* ColliderBelow(engine::PhysicsWorld& physics, float x, float z) {
    // The ray covers y = 50 down to y = -50 and reports the topmost solid collider in that column.
    // Triggers are passed over because the default query is used, so a nullptr can also mean that
    // only triggers are there.
    RaycastHit hit;
    if (!physics.Raycast({x, 50.0f, z}, -engine::kUp, 100.0f, hit)) return nullptr;
    return hit.collider;
}

// ----- Following code moves ----------------------------------------------------------------------

struct FollowScene {
    // Compared by address with what the ray hits, so a case must make this the topmost collider in
    // its column, both before and after the move.
    Collider* collider = nullptr;
    std::function<void()> move;  // moves it 6 m along x, by code or by physics
    // Each step lasts 0.02 s. A move written to a transform, or made with MovePosition, needs one
    // step; a body given a velocity needs enough steps to cover the distance.
    int fixedSteps = 1;          // how long the move takes
};

// The parameters are made before any test runs, when there is no world yet. So a case carries a
// function that builds its scene later, inside the running test's fixture.
struct FollowCase {
    const char* name;
    std::function<FollowScene(PhysicsTest&)> build;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name when a test fails;
// without it the parameter would be shown as raw bytes.
void PrintTo(const FollowCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds just the parameter. TestWithParam would bring in a second testing::Test
// base beside the one PhysicsTest already has.
class ColliderFollowTest : public PhysicsTest, public ::testing::WithParamInterface<FollowCase> {};

// The scene is stepped once and the collider found at its start, so that the later miss there
// proves it left and not that it was never in the world.
TEST_P(ColliderFollowTest, ColliderIsFoundWhereItsObjectWentAndNoLongerWhereItWas) {
    FollowScene scene = GetParam().build(*this);
    OneFixedStep();
    // A copy, taken before the move, since the transform reads differently afterwards.
    const Vector3 start = scene.collider->GetTransform().Position();
    ASSERT_EQ(ColliderBelow(Physics(), start.x, start.z), scene.collider);

    // Called once, before the steps: for the physics cases it only sets the motion going, and the
    // loop below lets it play out.
    scene.move();
    for (int i = 0; i < scene.fixedSteps; ++i)
        OneFixedStep();
    const Vector3 now = scene.collider->GetTransform().Position();
    // Every case aims for 6 m; the metre of slack is for those that physics carries. If the object
    // had stayed put, the next check would pass without proving anything, so the test stops here.
    ASSERT_GT(now.x - start.x, 5.0f) << "the move happened";
    EXPECT_EQ(ColliderBelow(Physics(), now.x, now.z), scene.collider);
    // This needs the starting column to be empty once the object has gone, which is why the scenes
    // have no ground and why a car takes its own box along.
    EXPECT_EQ(ColliderBelow(Physics(), start.x, start.z), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Movers, ColliderFollowTest,
    ::testing::Values(
        FollowCase{"StaticColliderMovedByCode",
                   [](PhysicsTest& t) {
                       // The move captures the object by reference after this builder has
                       // returned. That works because the world holds the object, not the builder.
                       SceneObject& o = t.Spawn("Door", {0.0f, 0.0f, 0.0f});
                       Collider* c = &t.AddBox(o, Vector3(1.0f));
                       return FollowScene{c, [&o] { o.transform.SetPosition({6.0f, 0.0f, 0.0f}); }};
                   }},
        FollowCase{"KinematicBodyMovedByMovePosition",
                   [](PhysicsTest& t) {
                       SceneObject& o = t.Spawn("Creature", {0.0f, 1.0f, 0.0f});
                       Collider* c = &t.AddCapsule(o, 0.5f, 2.0f);
                       Rigidbody* body = &t.AddBody(o, /*kinematic=*/true);
                       // The target keeps y = 1, so only x changes, and a single step has to bring
                       // the body all the way there.
                       return FollowScene{c, [body] { body->MovePosition({6.0f, 1.0f, 0.0f}); }};
                   }},
        FollowCase{
            "ChildOfATeleportedDynamicBody",
            [](PhysicsTest& t) {
                // The roof's top is at 2.1 m and the car's at 0.25 m, so a ray from above meets
                // the roof first. Gravity is off to keep both at those heights, as there is
                // nothing below to land on.
                SceneObject& car = t.Spawn("Car", {0.0f, 0.0f, 0.0f});
                t.AddBox(car, Vector3(0.5f));
                t.AddBody(car, false, /*gravity=*/false);
                SceneObject& roof = t.Spawn("Roof", {0.0f, 2.0f, 0.0f}, &car);
                Collider* c = &t.AddBox(roof, {1.0f, 0.2f, 1.0f});
                // Only the car's transform is written. The roof has no body of its own and must
                // arrive through its parent, at (6, 2, 0).
                return FollowScene{c, [&car] { car.transform.SetPosition({6.0f, 0.0f, 0.0f}); }};
            }},
        FollowCase{
            "ChildOfADynamicBodyThatPhysicsMoves",
            [](PhysicsTest& t) {
                SceneObject& car = t.Spawn("Car", {0.0f, 0.0f, 0.0f});
                t.AddBox(car, Vector3(0.5f));
                // Here no code writes a transform after the start: the body's motion has to reach
                // the car's transform, and through it the roof's collider.
                Rigidbody* body = &t.AddBody(car, false, /*gravity=*/false);
                SceneObject& roof = t.Spawn("Roof", {0.0f, 2.0f, 0.0f}, &car);
                Collider* c = &t.AddBox(roof, {1.0f, 0.2f, 1.0f});
                // 12 m/s for 25 steps of 0.02 s.
                return FollowScene{c, [body] { body->SetVelocity({12.0f, 0.0f, 0.0f}); }, 25};
            }},
        FollowCase{"ChildOfAPlainParentMovedByCode",
                   [](PhysicsTest& t) {
                       SceneObject& stand = t.Spawn("Stand", {0.0f, 0.0f, 0.0f});
                       SceneObject& sign = t.Spawn("Sign", {0.0f, 1.0f, 0.0f}, &stand);
                       Collider* c = &t.AddBox(sign, Vector3(1.0f));
                       return FollowScene{c, [&stand] {
                                              // The stand has no parent, so its local position is
                                              // its world position, and the sign ends up at (6, 1,
                                              // 0).
                                              stand.transform.SetLocalPosition({6.0f, 0.0f, 0.0f});
                                          }};
                   }},
        FollowCase{"ColliderHungUnderAnotherParent",
                   [](PhysicsTest& t) {
                       // The sign's own position is never written. Keeping the local place (0, 1,
                       // 0) under a parent at x = 6 puts it at (6, 1, 0), so the change of parent
                       // alone has to be noticed.
                       SceneObject& hook = t.Spawn("Hook", {6.0f, 0.0f, 0.0f});
                       SceneObject& sign = t.Spawn("Sign", {0.0f, 1.0f, 0.0f});
                       Collider* c = &t.AddBox(sign, Vector3(1.0f));
                       // Its local place stays, so it goes to the hook's.
                       return FollowScene{
                           c, [&sign, &hook] { sign.transform.SetParent(&hook.transform, false); }};
                   }},
        FollowCase{
            "AtTheEndOfAChainDeeperThanPhysicsRemembers",
            [](PhysicsTest& t) {
                SceneObject* root = &t.Spawn("Link", {0.0f, 0.0f, 0.0f});
                SceneObject* link = root;
                // Twelve links below the root, each at local zero, so the box sits exactly where
                // the root does. Only the root moves, and the change has to be noticed from twelve
                // levels further down.
                for (int i = 0; i < 12; ++i)
                    link = &t.Spawn("Link", {0.0f, 0.0f, 0.0f}, link);
                Collider* c = &t.AddBox(*link, Vector3(1.0f));
                return FollowScene{c, [root] { root->transform.SetPosition({6.0f, 0.0f, 0.0f}); }};
            }},
        FollowCase{
            "KinematicBodyCarriedByItsParent",
            [](PhysicsTest& t) {
                SceneObject& lift = t.Spawn("Lift", {0.0f, 0.0f, 0.0f});
                SceneObject& cage = t.Spawn("Cage", {0.0f, 1.0f, 0.0f}, &lift);
                Collider* c = &t.AddBox(cage, Vector3(1.0f));
                // The cage has a body but is moved only through its parent's transform. The
                // kinematic body has to take up that new pose rather than hold on to its old one.
                t.AddBody(cage, /*kinematic=*/true);
                return FollowScene{c, [&lift] { lift.transform.SetPosition({6.0f, 0.0f, 0.0f}); }};
            }},
        FollowCase{"ChildOfAParentThatBecomesADynamicBodyAfterwards", [](PhysicsTest& t) {
                       SceneObject& car = t.Spawn("Car", {0.0f, 0.0f, 0.0f});
                       t.AddBox(car, Vector3(0.5f));
                       SceneObject& roof = t.Spawn("Roof", {0.0f, 2.0f, 0.0f}, &car);
                       Collider* c = &t.AddBox(roof, {1.0f, 0.2f, 1.0f});
                       // Static scenery until then; afterwards it rides on the body that physics
                       // moves.
                       return FollowScene{c,
                                          [&t, &car] {
                                              // The body is added after a step has already taken
                                              // in both boxes without one. The roof's collider
                                              // must then join the car's new body, or it would
                                              // stay behind at x = 0 while the car drives off.
                                              Rigidbody& body =
                                                  t.AddBody(car, false, /*gravity=*/false);
                                              body.SetVelocity({12.0f, 0.0f, 0.0f});
                                          },
                                          25};
                   }}));

// ----- Changes after the first step --------------------------------------------------------------

struct LaterChangeCase {
    const char* name;
    // A block of 1 × 1 × 1 on a stand, both at the origin, already in the world.
    std::function<void(SceneObject& stand, SceneObject& block, engine::BoxCollider& box)> change;
    float top;  // where a ray straight down onto the origin then meets the block
};

void PrintTo(const LaterChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class ColliderLaterChangeTest : public PhysicsTest,
                                public ::testing::WithParamInterface<LaterChangeCase> {};

// Two steps pass before the change, so the shape has already been built and then stepped once with
// nothing altered. A shape that is read only when first built would fail every case but the first.
TEST_P(ColliderLaterChangeTest, ShapeTakesInWhatChangedSinceItsLastStep) {
    SceneObject& stand = Spawn("Stand", Vector3(0.0f));
    SceneObject& block = Spawn("Block", Vector3(0.0f), &stand);
    engine::BoxCollider& box = AddBox(block, Vector3(1.0f));
    OneFixedStep();
    OneFixedStep();
    GetParam().change(stand, block, box);
    OneFixedStep();
    RaycastHit hit;
    // An assertion, because the hit is read below and holds nothing useful after a miss.
    ASSERT_TRUE(Physics().Raycast({0.0f, 50.0f, 0.0f}, -engine::kUp, 100.0f, hit));
    EXPECT_EQ(hit.collider, &box);
    EXPECT_NEAR(hit.point.y, GetParam().top, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ColliderLaterChangeTest,
    ::testing::Values(
        LaterChangeCase{"NothingChanges", [](SceneObject&, SceneObject&, engine::BoxCollider&) {},
                        0.5f},
        LaterChangeCase{"StandScaledUp",
                        [](SceneObject& stand, SceneObject&, engine::BoxCollider&) {
                            // The block inherits the scale: its half height of 0.5 m becomes 1 m,
                            // though nothing on the block itself was touched.
                            stand.transform.SetLocalScale(Vector3(2.0f));
                        },
                        1.0f},
        LaterChangeCase{"BlockStretched",
                        [](SceneObject&, SceneObject& block, engine::BoxCollider&) {
                            // Half of the stretched height of 3 m lies above the origin, hence
                            // 1.5.
                            block.transform.SetLocalScale({1.0f, 3.0f, 1.0f});
                        },
                        1.5f},
        LaterChangeCase{"StandRaised",
                        [](SceneObject& stand, SceneObject&, engine::BoxCollider&) {
                            // The block's centre rises with the stand to 2 m, and its half height
                            // adds 0.5.
                            stand.transform.SetLocalPosition({0.0f, 2.0f, 0.0f});
                        },
                        2.5f},
        LaterChangeCase{"StandTippedOverOntoItsSide",
                        [](SceneObject& stand, SceneObject& block, engine::BoxCollider&) {
                            // The block is made 4 m long along z, then the stand's quarter turn
                            // about x brings that length upright. Half of it, 2 m, is above the
                            // origin; had the rotation been missed, the top would still be at 0.5.
                            block.transform.SetLocalScale({1.0f, 1.0f, 4.0f});
                            stand.transform.SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
                        },
                        2.0f},
        LaterChangeCase{"SizeFieldSetFromCode",
                        [](SceneObject&, SceneObject&, engine::BoxCollider& box) {
                            // A plain field write, with no setter and no transform change to
                            // announce it, so the step itself has to find the difference. Half of
                            // 4 m gives the top at 2.
                            box.size = {1.0f, 4.0f, 1.0f};
                        },
                        2.0f},
        LaterChangeCase{"CentreFieldSetFromCode",
                        [](SceneObject&, SceneObject&, engine::BoxCollider& box) {
                            // The shape moves within its object while the transform stays the
                            // same: centre at 1 m plus half a metre is 1.5.
                            box.center = {0.0f, 1.0f, 0.0f};
                        },
                        1.5f}));

class ColliderTest : public PhysicsTest {};

TEST_F(ColliderTest, KinematicBodyMovedByCodeShovesADynamicBoxOutOfItsWay) {
    Ground();
    // At 2 m/s for 2 s the plough goes from x = -3 to x = 1. Its front face starts at -2.5 and the
    // crate's near face is at -0.5, so they meet after about a second.
    SceneObject& plough = Spawn("Plough", {-3.0f, 0.5f, 0.0f});
    AddBox(plough, Vector3(1.0f));
    AddBody(plough, /*kinematic=*/true);
    plough.AddComponent<KinematicMover>().velocity = {2.0f, 0.0f, 0.0f};
    SceneObject& crate = Spawn("Crate", {0.0f, 0.5f, 0.0f});
    AddBox(crate, Vector3(1.0f));
    AddBody(crate);

    Seconds(2.0);
    const float ploughX = plough.transform.Position().x;
    EXPECT_NEAR(ploughX, 1.0f, 0.05f) << "nothing holds a kinematic body back";
    // Two boxes of 1 m that touch have their centres 1 m apart; 0.95 leaves room for a slight
    // overlap in the contact.
    EXPECT_GT(crate.transform.Position().x, ploughX + 0.95f) << "the crate is in front of it";
}

TEST_F(ColliderTest, CollidersOnOneRigidbodyMakeOneBodyThatRestsOnItsLowestPart) {
    Ground();
    SceneObject& totem = Spawn("Totem", {0.0f, 4.0f, 0.0f});
    AddBox(totem, Vector3(1.0f));
    // The second box sits directly under the first, so the body reaches from 1.5 m below the
    // object's position to 0.5 m above it.
    engine::BoxCollider& foot = AddBox(totem, {1.0f, 1.0f, 1.0f});
    foot.center = {0.0f, -1.0f, 0.0f};
    AddBody(totem);

    Seconds(3.0);
    // The foot's bottom is 1.5 m below the object's position.
    EXPECT_NEAR(totem.transform.Position().y, 1.5f, 0.02f);
    // The y part of the up vector is the cosine of the tilt, so this allows less than about 2.6
    // degrees of lean.
    EXPECT_GT(totem.transform.Up().y, 0.999f);

    RaycastHit hit;
    // With the totem at rest, its upper box is centred at 1.5 m and the foot at 0.5 m. One level
    // ray through each centre shows that a hit names the single collider, not just the body they
    // share.
    ASSERT_TRUE(Physics().Raycast({-5.0f, 1.5f, 0.0f}, engine::kRight, 10.0f, hit));
    EXPECT_EQ(hit.collider, totem.GetComponent<engine::BoxCollider>());
    ASSERT_TRUE(Physics().Raycast({-5.0f, 0.5f, 0.0f}, engine::kRight, 10.0f, hit));
    EXPECT_EQ(hit.collider, &foot);
    // From x = -5 to the foot's near face at x = -0.5.
    EXPECT_NEAR(hit.distance, 4.5f, 0.02f);
}

// How a collider stops taking part, and how it comes back.
struct LeaveCase {
    const char* name;
    std::function<void(Collider&)> leave;
    std::function<void(Collider&)> comeBack;  // empty: it cannot
};

void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

class ColliderLeaveTest : public PhysicsTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(ColliderLeaveTest, ColliderLeavesTheWorldAndComesBackWithItsComponent) {
    SceneObject& post = Spawn("Post", {0.0f, 0.0f, 0.0f});
    // Default size: a collider takes part from the moment it is enabled, before any step.
    Collider& collider = post.AddComponent<engine::BoxCollider>();
    ASSERT_EQ(ColliderBelow(Physics(), 0.0f, 0.0f), &collider);

    GetParam().leave(collider);
    // The frame gives a removal that waits for the end of the frame time to happen before the
    // check.
    Frames(1);
    EXPECT_EQ(ColliderBelow(Physics(), 0.0f, 0.0f), nullptr);
    // After the two destroying cases the collider reference must not be used again, and the empty
    // function keeps it untouched. Where there is a way back, no frame or step runs before the
    // ray, so the return has to work at once.
    if (GetParam().comeBack) {
        GetParam().comeBack(collider);
        EXPECT_EQ(ColliderBelow(Physics(), 0.0f, 0.0f), &collider);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ColliderLeaveTest,
    ::testing::Values(LeaveCase{"ComponentDisabled", [](Collider& c) { c.SetEnabled(false); },
                                [](Collider& c) { c.SetEnabled(true); }},
                      LeaveCase{"ObjectDeactivated",
                                [](Collider& c) { c.GetObject().SetActive(false); },
                                [](Collider& c) { c.GetObject().SetActive(true); }},
                      LeaveCase{"ObjectDestroyed",
                                [](Collider& c) { c.GetWorld().Destroy(c.GetObject()); }, nullptr},
                      LeaveCase{"ComponentDestroyed",
                                [](Collider& c) { c.GetObject().GetWorld().Destroy(c); },
                                nullptr}));

TEST_F(ColliderTest, ThingsFallThroughATriggerAndRestOnItOnceItIsSolid) {
    // One metre thick and centred at -0.5, so its top is at y = 0 and a 1 m box resting on it has
    // its centre at 0.5.
    SceneObject& floor = Spawn("Floor", {0.0f, -0.5f, 0.0f});
    engine::BoxCollider& floorBox = AddBox(floor, {10.0f, 1.0f, 10.0f}, /*trigger=*/true);
    SceneObject& first = Spawn("First", {0.0f, 2.0f, 0.0f});
    AddBox(first, Vector3(1.0f));
    AddBody(first);
    // Long enough to fall about 11 m, so the first box is well clear of the floor when that turns
    // solid.
    Seconds(1.5);
    EXPECT_LT(first.transform.Position().y, -2.0f) << "a trigger holds nothing up";

    floorBox.SetTrigger(false);
    SceneObject& second = Spawn("Second", {0.0f, 2.0f, 0.0f});
    AddBox(second, Vector3(1.0f));
    AddBody(second);
    Seconds(2.0);
    EXPECT_NEAR(second.transform.Position().y, 0.5f, 0.02f);
}

TEST_F(ColliderTest, BodyWhoseOnlyColliderTurnsTriggerFallsThroughTheGround) {
    SceneObject& ground = Ground();
    SceneObject& crate = Spawn("Crate", {0.0f, 0.5f, 0.0f});
    engine::BoxCollider& box = AddBox(crate, Vector3(1.0f));
    AddBody(crate);
    Seconds(1.0);
    // The crate must be shown to rest first; otherwise its later fall would not prove that the
    // switch to a trigger caused it.
    ASSERT_NEAR(crate.transform.Position().y, 0.5f, 0.02f);

    box.SetTrigger(true);
    Seconds(1.0);
    EXPECT_LT(crate.transform.Position().y, -1.0f);
    EXPECT_EQ(ColliderBelow(Physics(), 0.0f, 0.0f), ground.GetComponent<Collider>())
        << "nothing but the ground is hit: the crate's trigger is skipped";
}

// Scene files and the automation know components only by their registered names and fields.
TEST_F(ColliderTest, CollidersAndBodiesBuiltByNameFromTextTakeTheirFields) {
    const engine::Registry& registry = engine::Registry::Instance();
    // Adds a component by its registered type name and then fills its fields from text. The fields
    // are written after the component has joined the object, so the shape has to pick them up by
    // the next step.
    auto add = [&](SceneObject& o, const char* type,
                   std::vector<std::pair<const char*, const char*>> fields) {
        const engine::TypeInfo* info = registry.Find(type);
        EXPECT_NE(info, nullptr) << type;
        // An unknown type has already been recorded as a failure; returning keeps the null pointer
        // from being dereferenced below.
        if (!info) return;
        engine::Component& c = World().AddComponent(o, *info);
        for (const auto& [name, text] : fields) {
            const engine::FieldInfo* field = info->FindField(name);
            std::string error;
            // The null check comes first, so a field name that is not registered fails the test
            // with its type and name instead of crashing it.
            EXPECT_TRUE(field && field->fromText(&c, text, error)) << type << "." << name;
        }
    };
    SceneObject& wall = Spawn("Wall", Vector3(0.0f));
    // 4 m tall and centred 2 m up, so it spans 0 to 4 m; the ray from 10 m travels 6. If the
    // centre were not taken in, the top would be at 2 m and the distance 8.
    add(wall, "BoxCollider", {{"size", "1 4 1"}, {"center", "0 2 0"}, {"friction", "0.25"}});
    SceneObject& ball = Spawn("Ball", {5.0f, 0.0f, 0.0f});
    add(ball, "SphereCollider", {{"radius", "2"}, {"isTrigger", "true"}});
    SceneObject& pole = Spawn("Pole", {10.0f, 0.0f, 0.0f});
    // Height 6 along the upright axis puts the top at 3 m, 7 m below the ray's start. Lying on its
    // side, the capsule would reach only 0.25 m up and the distance would be 9.75.
    add(pole, "CapsuleCollider", {{"radius", "0.25"}, {"height", "6"}, {"direction", "1"}});
    add(pole, "Rigidbody",
        {{"isKinematic", "true"},
         {"mass", "3"},
         {"useGravity", "false"},
         {"drag", "0.5"},
         {"angularDrag", "0.1"}});
    OneFixedStep();

    RaycastHit hit;
    ASSERT_TRUE(Physics().Raycast({0.0f, 10.0f, 0.0f}, -engine::kUp, 20.0f, hit));
    EXPECT_NEAR(hit.distance, 6.0f, 1e-3f) << "the box reaches up to 4 m";
    EXPECT_FALSE(Physics().Raycast({5.0f, 10.0f, 0.0f}, -engine::kUp, 20.0f, hit))
        << "the ball is a trigger";
    ASSERT_TRUE(Physics().Raycast({5.0f, 10.0f, 0.0f}, -engine::kUp, 20.0f, hit,
                                  engine::PhysicsWorld::kAllLayers, engine::TriggerQuery::Hit));
    // The same ray that just missed now reports the sphere, whose top is at its radius of 2 m: 10
    // - 2 = 8.
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
    ASSERT_TRUE(Physics().Raycast({10.0f, 10.0f, 0.0f}, -engine::kUp, 20.0f, hit));
    EXPECT_NEAR(hit.distance, 7.0f, 1e-3f);
    Seconds(0.5);
    EXPECT_EQ(pole.transform.Position(), Vector3(10.0f, 0.0f, 0.0f)) << "kinematic: it stays";
    // An exact comparison is fine here, as 0.25 has an exact float representation.
    EXPECT_EQ(wall.GetComponent<engine::BoxCollider>()->friction, 0.25f);
}

// ----- Friction ----------------------------------------------------------------------------------

// A 1 m box of 10 kg slid along the ground (friction 0.5) at 5 m/s: how far it gets in 2 s
// tells how its friction combined with the ground's (Bullet's rule: the product).
struct SlideCase {
    const char* name;
    std::function<void(PhysicsTest&, SceneObject&)> build;  // the box's colliders
    // Both bounds bracket a worked distance. For friction 1.0 the product with the ground's 0.5 is
    // 0.5, which brakes at 4.9 m/s², so the box stops after 25 / 9.8 = 2.55 m, between 2.2 and
    // 2.9.
    float minDistance;
    float maxDistance;
};

void PrintTo(const SlideCase& c, std::ostream* os) {
    *os << c.name;
}

class ColliderFrictionTest : public PhysicsTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(ColliderFrictionTest, ASlidingBoxGetsAsFarAsItsFrictionLetsIt) {
    Ground();
    SceneObject& box = Spawn("Box", {0.0f, 0.5f, 0.0f});
    GetParam().build(*this, box);
    Rigidbody& body = AddBody(box);
    body.mass = 10.0f;
    // The mass is set after the body was added, so a step runs before the push to let the body
    // take it up while still at rest.
    OneFixedStep();
    body.SetVelocity({5.0f, 0.0f, 0.0f});
    Seconds(2.0);
    const Vector3 at = box.transform.Position();
    // A negative friction has to land in the same range as zero: multiplied in as it stands, it
    // would give a negative product instead of no grip.
    EXPECT_GE(at.x, GetParam().minDistance);
    EXPECT_LE(at.x, GetParam().maxDistance);
    EXPECT_NEAR(at.y, 0.5f, 0.05f) << "it slides, it does not tumble";
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ColliderFrictionTest,
    ::testing::Values(
        // 0.25 × g: it stops after 5² / (2 × 2.45) = 5.1 m.
        SlideCase{"DefaultGripsAsBullets",
                  [](PhysicsTest& t, SceneObject& o) { t.AddBox(o, Vector3(1.0f)); }, 4.5f, 5.6f},
        SlideCase{
            "HighFrictionStopsItSooner",
            [](PhysicsTest& t, SceneObject& o) { t.AddBox(o, Vector3(1.0f)).friction = 1.0f; },
            2.2f, 2.9f},
        // Nothing holds it back: 10 m in 2 s.
        SlideCase{
            "NoFrictionKeepsItSliding",
            [](PhysicsTest& t, SceneObject& o) { t.AddBox(o, Vector3(1.0f)).friction = 0.0f; },
            9.8f, 10.2f},
        SlideCase{
            "NegativeFrictionCountsAsNone",
            [](PhysicsTest& t, SceneObject& o) { t.AddBox(o, Vector3(1.0f)).friction = -3.0f; },
            9.8f, 10.2f},
        // The body's two halves share the slipperier one's 0.1: 0.05 × g, 9 m in 2 s.
        SlideCase{"ACompoundBodyTakesItsSlipperiestPart",
                  [](PhysicsTest& t, SceneObject& o) {
                      // This half keeps the default friction and covers x from -0.5 to 0; the
                      // other covers 0 to 0.5, so together they have the outline of the single 1 m
                      // box in the other cases.
                      t.AddBox(o, {0.5f, 1.0f, 1.0f}).center = {-0.25f, 0.0f, 0.0f};
                      engine::BoxCollider& right = t.AddBox(o, {0.5f, 1.0f, 1.0f});
                      right.center = {0.25f, 0.0f, 0.0f};
                      // Set on the part added second, so taking the first part's friction for the
                      // whole body would stop it near 5.1 m, well short of the range.
                      right.friction = 0.1f;
                  },
                  8.8f, 9.3f}));

TEST_F(ColliderTest, FrictionChangedFromCodeTakesEffectAtTheNextStep) {
    engine::BoxCollider& ground = *Ground().GetComponent<engine::BoxCollider>();
    // Friction multiplies, so zero on the ground removes all grip whatever the box has.
    ground.friction = 0.0f;
    SceneObject& box = Spawn("Box", {0.0f, 0.5f, 0.0f});
    AddBox(box, Vector3(1.0f));
    Rigidbody& body = AddBody(box);
    OneFixedStep();
    body.SetVelocity({5.0f, 0.0f, 0.0f});
    Seconds(1.0);
    EXPECT_NEAR(body.Velocity().x, 5.0f, 0.05f) << "on ice it keeps its speed";
    // Changed under a box that is already sliding, so an existing contact has to pick it up. 1.0 ×
    // 0.5 brakes at 4.9 m/s², which takes 5 m/s down to about 0.1 in the second that follows.
    ground.friction = 1.0f;
    Seconds(1.0);
    EXPECT_LT(body.Velocity().x, 0.5f) << "on rough ground it stops within a second";
}

TEST_F(ColliderTest, CapsuleWithABadDirectionIsWarnedAboutOnce) {
    // 7 names no axis, so the shape cannot be built as asked and the problem has to be reported.
    AddCapsule(Spawn("Pillar", Vector3(0.0f)), 0.5f, 3.0f, 7);
    Seconds(1.0);  // fifty steps, each of which reads the shape
    // The count is exact: none would mean the bad value passed silently, and more than one that
    // the warning repeats as the shape is read again.
    EXPECT_EQ(engine::Log::Count("has direction 7"), 1u);
}

}  // namespace
}  // namespace test
