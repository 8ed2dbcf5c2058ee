// Trigger entries: which pairs report, once per entry and to both sides; disabled and destroyed
// colliders; entries that physics brings about; exact shapes; and which part of a compound
// body is named.

#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace test {
namespace {

using engine::SceneObject;
using engine::Vector3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// ----- Which pairs report
// ---------------------------------------------------------------------------

struct PairScene {
    // Both pointers have to be filled in by the build function, because the test dereferences them
    // without a check.
    SceneObject* trigger = nullptr;  // the object of the trigger collider
    SceneObject* other = nullptr;
    // Puts the moving one of the two where they overlap, or well apart.
    std::function<void(bool overlapping)> place;
};

// The build function runs inside the test against the live fixture. A case with reports set to
// false goes through the same first two placements and must stay silent in both.
struct PairCase {
    const char* name;
    bool reports;
    std::function<PairScene(PhysicsTest&)> build;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

// A creature: a kinematic capsule that code moves.
SceneObject& Creature(PhysicsTest& t, const char* name, const Vector3& at) {
    SceneObject& o = t.Spawn(name, at);
    // The radius of 0.5 puts the creature's side 0.5 from its centre along x, and the distances in
    // the tests below are worked out from that.
    t.AddCapsule(o, 0.5f, 2.0f);
    t.AddBody(o, /*kinematic=*/true);
    return o;
}

// The closure keeps a reference to the object but copies both positions, so the object has to
// outlive it while the vectors passed in need not. It writes the transform directly, so it also
// suits objects without a Rigidbody.
std::function<void(bool)> Teleport(SceneObject& o, Vector3 overlapping, Vector3 apart) {
    return [&o, overlapping, apart](bool in) { o.transform.SetPosition(in ? overlapping : apart); };
}

// The body is looked up once, here, so it must already have been added to the object, and it must
// live as long as the closure. The move goes through the body and not through the transform.
std::function<void(bool)> MoveKinematic(SceneObject& o, Vector3 overlapping, Vector3 apart) {
    engine::Rigidbody* body = o.GetComponent<engine::Rigidbody>();
    return [body, overlapping, apart](bool in) { body->MovePosition(in ? overlapping : apart); };
}

// PhysicsTest already brings in the GoogleTest base, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class TriggerPairTest : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

// The pair is placed apart, together, apart and together again, and both probes are read after
// each placement. Their lists only grow during the test, so a repeated report while overlapping
// would show up as an extra element.
TEST_P(TriggerPairTest, EntryReachesBothSidesOnceAndAgainOnlyAfterLeavingAndComingBack) {
    const PairCase& c = GetParam();
    PairScene scene = c.build(*this);
    TriggerProbe& atTrigger = Probe(*scene.trigger);
    TriggerProbe& atOther = Probe(*scene.other);
    const std::string triggerName = scene.trigger->Name();
    const std::string otherName = scene.other->Name();

    // Starting apart, with steps run in between, shows that neither building the scene nor
    // attaching the probes causes an entry. The later counts therefore start from zero.
    scene.place(false);
    Seconds(0.2);
    ASSERT_THAT(atTrigger.entered, IsEmpty());
    ASSERT_THAT(atOther.entered, IsEmpty());

    scene.place(true);
    Seconds(0.5);  // many steps of overlapping
    if (!c.reports) {
        EXPECT_THAT(atTrigger.entered, IsEmpty());
        EXPECT_THAT(atOther.entered, IsEmpty());
        return;
    }
    // The expectations cross over: each probe records the name of the object on the other side.
    EXPECT_THAT(atTrigger.entered, ElementsAre(otherName));
    EXPECT_THAT(atOther.entered, ElementsAre(triggerName));

    scene.place(false);
    Seconds(0.2);
    EXPECT_EQ(atTrigger.entered.size(), 1u) << "leaving reports nothing";
    scene.place(true);
    Seconds(0.5);
    EXPECT_THAT(atTrigger.entered, ElementsAre(otherName, otherName));
    EXPECT_THAT(atOther.entered, ElementsAre(triggerName, triggerName));
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, TriggerPairTest,
    ::testing::Values(
        PairCase{"ChildTriggerOfADynamicBodyAndAKinematicCapsule", true,
                 [](PhysicsTest& t) {
                     // The car's own box never reaches the creature; its attack volume does.
                     SceneObject& car = t.Spawn("Car", {-8.0f, 0.0f, 0.0f});
                     t.AddBox(car, Vector3(1.0f));
                     t.AddBody(car, false, /*gravity=*/false);
                     // The position is in world space, so the volume sits 1.5 ahead of the car.
                     // With the car at -2.2 the volume spans -1.2 to -0.2 and passes the
                     // creature's side at -0.5, while the car's own box ends at -1.7.
                     SceneObject& volume = t.Spawn("AttackVolume", {-6.5f, 0.0f, 0.0f}, &car);
                     t.AddBox(volume, Vector3(1.0f), /*trigger=*/true);
                     SceneObject& creature = Creature(t, "Creature", Vector3(0.0f));
                     return PairScene{&volume, &creature,
                                      Teleport(car, {-2.2f, 0.0f, 0.0f}, {-8.0f, 0.0f, 0.0f})};
                 }},
        PairCase{"StaticTriggerAndADynamicBody", true,
                 [](PhysicsTest& t) {
                     SceneObject& zone = t.Spawn("Zone", Vector3(0.0f));
                     t.AddBox(zone, Vector3(2.0f), true);
                     SceneObject& crate = t.Spawn("Crate", {5.0f, 0.0f, 0.0f});
                     t.AddBox(crate, Vector3(1.0f));
                     // Gravity is off so that the crate stays where it is placed. At x = 0.5 it
                     // spans 0 to 1, inside the zone's -1 to 1.
                     t.AddBody(crate, false, false);
                     return PairScene{&zone, &crate,
                                      Teleport(crate, {0.5f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f})};
                 }},
        PairCase{"StaticTriggerAndAKinematicCapsule", true,
                 [](PhysicsTest& t) {
                     SceneObject& zone = t.Spawn("Zone", Vector3(0.0f));
                     // The radii add up to 1.5, so a centre distance of 0.8 overlaps and one of 6
                     // does not.
                     t.AddSphere(zone, 1.0f, true);
                     SceneObject& creature = Creature(t, "Creature", {6.0f, 0.0f, 0.0f});
                     return PairScene{
                         &zone, &creature,
                         MoveKinematic(creature, {0.8f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f})};
                 }},
        PairCase{"StaticTriggerAndAKinematicTrigger", true,
                 [](PhysicsTest& t) {
                     SceneObject& zone = t.Spawn("Zone", Vector3(0.0f));
                     t.AddBox(zone, Vector3(2.0f), true);
                     SceneObject& sensor = t.Spawn("Sensor", {6.0f, 0.0f, 0.0f});
                     // At x = 1.2 the sphere reaches back to 0.7, past the zone's face at 1,
                     // although its centre is still outside. Both colliders are triggers here, and
                     // the body on this one is what makes the pair report.
                     t.AddSphere(sensor, 0.5f, true);
                     t.AddBody(sensor, true);
                     return PairScene{
                         &zone, &sensor,
                         MoveKinematic(sensor, {1.2f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f})};
                 }},
        PairCase{"KinematicTriggerAndAStaticWall", true,
                 [](PhysicsTest& t) {
                     SceneObject& wall = t.Spawn("Wall", Vector3(0.0f));
                     t.AddBox(wall, Vector3(1.0f));
                     SceneObject& bite = t.Spawn("Bite", {6.0f, 0.0f, 0.0f});
                     t.AddSphere(bite, 0.5f, true);
                     // Here the trigger is the side that has the body and moves; the wall has
                     // none. At x = 0.8 the sphere reaches 0.3, past the wall's face at 0.5.
                     t.AddBody(bite, true);
                     return PairScene{&bite, &wall,
                                      MoveKinematic(bite, {0.8f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f})};
                 }},
        PairCase{"StaticTriggerAndAStaticColliderMovedByCode", false,
                 [](PhysicsTest& t) {
                     SceneObject& zone = t.Spawn("Zone", Vector3(0.0f));
                     t.AddBox(zone, Vector3(2.0f), true);
                     SceneObject& rock = t.Spawn("Rock", {5.0f, 0.0f, 0.0f});
                     // The shapes and positions are those of the dynamic crate case. The one thing
                     // left out is the body, and without a body on either side the pair stays
                     // silent.
                     t.AddBox(rock, Vector3(1.0f));
                     return PairScene{&zone, &rock,
                                      Teleport(rock, {0.5f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f})};
                 }},
        PairCase{"TwoStaticTriggers", false, [](PhysicsTest& t) {
                     SceneObject& zone = t.Spawn("Zone", Vector3(0.0f));
                     t.AddBox(zone, Vector3(2.0f), true);
                     SceneObject& other = t.Spawn("OtherZone", {5.0f, 0.0f, 0.0f});
                     t.AddBox(other, Vector3(1.0f), true);
                     return PairScene{&zone, &other,
                                      Teleport(other, {0.5f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f})};
                 }}));

// ----- One zone and one creature
// ------------------------------------------------------------------

class TriggerTest : public PhysicsTest {
protected:
    // The creature starts at x = 6 with its side at 5.5, well clear of the zone's face at 1, so
    // each test begins outside. The probes are attached before any step runs.
    void SetUp() override {
        PhysicsTest::SetUp();
        zone = &Spawn("Zone", Vector3(0.0f));
        zoneBox = &AddBox(*zone, Vector3(2.0f), /*trigger=*/true);
        creature = &Creature(*this, "Creature", {6.0f, 0.0f, 0.0f});
        atZone = &Probe(*zone);
        atCreature = &Probe(*creature);
    }
    // The move takes effect in the fixed steps that follow, and 0.2 s gives ten of them at 0.02 s
    // each. At time scale 0 none run, so the move stays pending.
    void MoveCreature(const Vector3& to) {
        creature->GetComponent<engine::Rigidbody>()->MovePosition(to);
        Seconds(0.2);
    }
    // At x = 0.5 the capsule spans 0 to 1 and lies within the zone. Calling this again without
    // Leave in between is not a new entry.
    void Enter() { MoveCreature({0.5f, 0.0f, 0.0f}); }
    void Leave() { MoveCreature({6.0f, 0.0f, 0.0f}); }

    // These pointers do not own what they point to. A test that destroys the zone or the creature
    // must point them, and the matching probe, at a replacement before using them again.
    SceneObject* zone = nullptr;
    engine::BoxCollider* zoneBox = nullptr;
    SceneObject* creature = nullptr;
    TriggerProbe* atZone = nullptr;
    TriggerProbe* atCreature = nullptr;
};

TEST_F(TriggerTest, EveryEnabledComponentOfBothObjectsHearsAndDisabledOnesDoNot) {
    TriggerProbe& second = Probe(*zone);
    TriggerProbe& switchedOff = Probe(*creature);
    // This is switched off before the creature moves, so it is already disabled when the entry is
    // told.
    switchedOff.SetEnabled(false);
    Enter();
    EXPECT_THAT(atZone->entered, ElementsAre("Creature"));
    EXPECT_THAT(second.entered, ElementsAre("Creature"));
    EXPECT_THAT(atCreature->entered, ElementsAre("Zone"));
    EXPECT_THAT(switchedOff.entered, IsEmpty());
    ASSERT_EQ(atCreature->colliders.size(), 1u);
    EXPECT_EQ(atCreature->colliders[0], zoneBox) << "the other side is told the trigger itself";
}

TEST_F(TriggerTest, NothingIsReportedWhileTimeStandsStill) {
    World().GetTime().SetTimeScale(0.0f);
    // Enter asks for the move, but its 0.2 s contain no fixed step. The entry is delayed and not
    // lost: it is told once, as soon as steps run again below.
    Enter();
    EXPECT_THAT(atZone->entered, IsEmpty());
    World().GetTime().SetTimeScale(1.0f);
    Seconds(0.2);
    EXPECT_THAT(atZone->entered, ElementsAre("Creature"));
}

// Switches a collider off as soon as its object hears of an entry: a one-shot pickup.
class DisableOnEnter : public engine::Component {
public:
    // This runs while the entries of a step are still being told, so the collider goes off in the
    // middle of that round. The target must be set before the first entry, as it is not checked
    // for null.
    void OnTriggerEnter(engine::Collider&) override { target->SetEnabled(false); }
    engine::Collider* target = nullptr;
};

TEST_F(TriggerTest, EntriesOfATriggerSwitchedOffByAnEarlierEntryOfTheSameStepAreDropped) {
    zone->AddComponent<DisableOnEnter>().target = zoneBox;
    // At z = 3 the second creature is clear of both the zone, which ends at z = 1, and the first
    // creature.
    SceneObject& second = Creature(*this, "SecondCreature", {6.0f, 0.0f, 3.0f});
    TriggerProbe& atSecond = Probe(second);
    Seconds(0.1);
    // Both arrive in the same step.
    creature->GetComponent<engine::Rigidbody>()->MovePosition({0.5f, 0.0f, 0.0f});
    second.GetComponent<engine::Rigidbody>()->MovePosition({-0.5f, 0.0f, 0.0f});
    Seconds(0.2);
    EXPECT_EQ(atZone->entered.size(), 1u);
    // The two lists are added up because either creature may be reported first. A sum of 1 also
    // shows that the told entry reached its creature even though the trigger was switched off
    // during that same step.
    EXPECT_EQ(atCreature->entered.size() + atSecond.entered.size(), 1u)
        << "only the entry that came first was told, to both of its sides";
}

TEST_F(TriggerTest, TriggerSwitchedOffAndOnBetweenTwoStepsEntersAgain) {
    Enter();
    ASSERT_EQ(atZone->entered.size(), 1u);
    // No step runs between these two calls and the creature does not move, so comparing overlaps
    // from step to step would show no gap. The second entry therefore depends on the switching
    // itself ending the pair.
    zoneBox->SetEnabled(false);
    zoneBox->SetEnabled(true);
    Seconds(0.1);
    EXPECT_THAT(atZone->entered, ElementsAre("Creature", "Creature"));
}

// Ways a trigger stops taking part for a while.
struct PauseCase {
    const char* name;
    std::function<void(engine::Collider&, bool on)> turn;
};

void PrintTo(const PauseCase& c, std::ostream* os) {
    *os << c.name;
}

// Deriving from TriggerTest gives every way of pausing the same zone, creature and probes, built
// afresh for each case.
class TriggerPauseTest : public TriggerTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(TriggerPauseTest, SwitchedOffTriggerReportsNothingAndReportsAgainWhenBack) {
    Enter();
    ASSERT_THAT(atZone->entered, ElementsAre("Creature"));

    GetParam().turn(*zoneBox, false);
    // The creature leaves and comes back while the trigger is off, so an entry would be due if the
    // trigger still took part. It ends up inside, as the last part of the test needs.
    Leave();
    Enter();
    EXPECT_EQ(atZone->entered.size(), 1u);
    EXPECT_EQ(atCreature->entered.size(), 1u);

    // Back while the creature stands inside: that is an entry.
    GetParam().turn(*zoneBox, true);
    Seconds(0.2);
    EXPECT_THAT(atZone->entered, ElementsAre("Creature", "Creature"));
    EXPECT_THAT(atCreature->entered, ElementsAre("Zone", "Zone"));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TriggerPauseTest,
    ::testing::Values(PauseCase{"ColliderDisabled",
                                [](engine::Collider& c, bool on) { c.SetEnabled(on); }},
                      PauseCase{"ObjectDeactivated", [](engine::Collider& c, bool on) {
                                    // The zone's probe sits on this same object, so in this case
                                    // the creature's list is the check that does not depend on the
                                    // object being active.
                                    c.GetObject().SetActive(on);
                                }}));

TEST_F(TriggerTest, DestroyingEitherSideMidOverlapEndsThePairCleanly) {
    // Both rounds share one world. The first replaces the zone, and the second runs with that new
    // zone and replaces the creature.
    for (bool destroyZone : {true, false}) {
        SCOPED_TRACE(destroyZone ? "zone destroyed" : "creature destroyed");
        Enter();
        ASSERT_EQ(atZone->entered.size(), 1u);
        ASSERT_EQ(atCreature->entered.size(), 1u);

        // From here until the replacement is made, the pointers to the destroyed object and its
        // probe must not be used; only the survivor's probe is read.
        World().Destroy(destroyZone ? *zone : *creature);
        Seconds(0.5);
        TriggerProbe* survivor = destroyZone ? atCreature : atZone;
        EXPECT_EQ(survivor->entered.size(), 1u);

        // A newcomer where the destroyed one stood is a new pair.
        if (destroyZone) {
            zone = &Spawn("NewZone", Vector3(0.0f));
            zoneBox = &AddBox(*zone, Vector3(2.0f), true);
            atZone = &Probe(*zone);
        } else {
            // The new creature is spawned already inside the zone, so it enters without any
            // movement.
            creature = &Creature(*this, "NewCreature", {0.5f, 0.0f, 0.0f});
            atCreature = &Probe(*creature);
        }
        Seconds(0.2);
        EXPECT_EQ(survivor->entered.back(), destroyZone ? "NewZone" : "NewCreature");
        EXPECT_EQ(survivor->entered.size(), 2u);

        // Start the next round from a clean slate: creature outside, fresh probes.
        Leave();
        // The lists keep growing otherwise, and the next round asserts exactly one entry on each
        // side after its Enter.
        atZone->entered.clear();
        atCreature->entered.clear();
    }
}

TEST_F(TriggerTest, OverlapIsOfTheShapesNotOfTheirBoundingBoxes) {
    SceneObject& ball = Spawn("Ball", Vector3(0.0f, 10.0f, 0.0f));
    AddSphere(ball, 1.0f, true);
    TriggerProbe& atBall = Probe(ball);
    SceneObject& pebble = Spawn("Pebble", {5.0f, 10.0f, 0.0f});
    AddBox(pebble, Vector3(0.2f));
    AddBody(pebble, true);

    // Inside the ball's bounding box, but the nearest corner is 1.06 m from its centre.
    pebble.GetComponent<engine::Rigidbody>()->MovePosition({0.85f, 10.85f, 0.0f});
    Seconds(0.2);
    EXPECT_THAT(atBall.entered, IsEmpty());
    // The nearest corner is now at (0.5, 0.5) from the ball's centre, a distance of 0.71, which is
    // within the radius of 1.
    pebble.GetComponent<engine::Rigidbody>()->MovePosition({0.6f, 10.6f, 0.0f});
    Seconds(0.2);
    EXPECT_THAT(atBall.entered, ElementsAre("Pebble"));
}

TEST_F(TriggerTest, ThePartOfACompoundBodyThatEntersIsTheOneNamed) {
    SceneObject& barbell = Spawn("Barbell", {0.0f, 10.0f, 0.0f});
    engine::BoxCollider& left = AddBox(barbell, Vector3(0.5f));
    left.center = {-2.0f, 0.0f, 0.0f};
    engine::BoxCollider& right = AddBox(barbell, Vector3(0.5f));
    right.center = {2.0f, 0.0f, 0.0f};
    // One body carries both boxes. Without gravity it stays level with the gate at a height of 10.
    AddBody(barbell, false, false);
    SceneObject& gate = Spawn("Gate", {5.0f, 10.0f, 0.0f});
    AddBox(gate, Vector3(1.0f), true);
    TriggerProbe& atGate = Probe(gate);
    Seconds(0.1);

    barbell.transform.SetPosition({3.0f, 10.0f, 0.0f});  // the right end reaches the gate
    Seconds(0.2);
    ASSERT_EQ(atGate.colliders.size(), 1u);
    // Both ends belong to the same object, so its name could not tell them apart; the recorded
    // collider can.
    EXPECT_EQ(atGate.colliders[0], &right);
}

// ----- Entries that physics brings about
// -----------------------------------------------------------

TEST_F(TriggerTest, FallingCrateIsReportedOnceAsItPassesThroughAZone) {
    Ground();
    SceneObject& high = Spawn("HighZone", {10.0f, 3.0f, 0.0f});
    // The zone spans heights 2.5 to 3.5, so the crate overlaps it while its centre falls from 4 to
    // 2. That takes several steps but must give a single entry.
    AddBox(high, {3.0f, 1.0f, 3.0f}, true);
    TriggerProbe& atHigh = Probe(high);
    SceneObject& crate = Spawn("Crate", {10.0f, 6.0f, 0.0f});
    AddBox(crate, Vector3(1.0f));
    AddBody(crate);

    Seconds(3.0);
    EXPECT_THAT(atHigh.entered, ElementsAre("Crate"));
    EXPECT_NEAR(crate.transform.Position().y, 0.5f, 0.02f) << "it fell through onto the ground";
}

TEST_F(TriggerTest, AttackVolumeOfADrivenCarReportsTheCreatureItReaches) {
    SceneObject& car = Spawn("Car", {2.0f, 0.0f, 0.0f});
    AddBox(car, Vector3(1.0f));
    engine::Rigidbody& body = AddBody(car, false, false);
    SceneObject& volume = Spawn("AttackVolume", {3.5f, 0.0f, 0.0f}, &car);
    // The volume has no body of its own; it is carried along as a child of the car.
    AddBox(volume, Vector3(1.0f), true);
    TriggerProbe& atVolume = Probe(volume);
    Seconds(0.1);
    body.SetVelocity({5.0f, 0.0f, 0.0f});

    // The volume's front face (x = 4) reaches the creature's side (x = 5.5) after 0.3 s; the car
    // stops after 0.4 s, before its own box (front face x = 2.5) gets there.
    Seconds(0.2);
    // After 0.2 s at 5 m/s the volume's front face is at x = 5, still short of the creature's side
    // at 5.5.
    EXPECT_THAT(atVolume.entered, IsEmpty());
    Seconds(0.2);
    body.SetVelocity(Vector3(0.0f));
    Seconds(0.3);
    EXPECT_NEAR(car.transform.Position().x, 4.0f, 0.01f);
    EXPECT_THAT(atVolume.entered, ElementsAre("Creature"));
    // The creature hears the name of the child that holds the trigger and not that of the car,
    // whose front face stopped at x = 4.5.
    EXPECT_THAT(atCreature->entered, ElementsAre("AttackVolume"));
}

}  // namespace
}  // namespace test
