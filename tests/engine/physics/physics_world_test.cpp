// What the physics world says touches a body: the colliders resting against it, with the
// contact's place and its normal, and not triggers, near misses or bodies out of the world.

#include <array>

#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace test {
namespace {

using engine::Contact;
using engine::SceneObject;
using engine::Vector3;

class PhysicsContactsTest : public PhysicsTest {
protected:
    // Calls share one array and write over it, so check one body's contacts before asking about
    // another. Only entries below the returned count belong to the call.
    std::size_t ContactsOf(engine::Rigidbody& body) { return Physics().Contacts(body, contacts); }
    std::array<Contact, 8> contacts{};
};

TEST_F(PhysicsContactsTest, ABoxAgainstTheGroundAndAWallTouchesBoth) {
    SceneObject& ground = Ground();
    // The wall's left face is at 2 - 0.5 = 1.5 and the box's right face at 1 + 0.5 = 1.5, so they
    // meet from the start without overlapping.
    SceneObject& wall = Spawn("Wall", {2.0f, 1.0f, 0.0f});
    AddBox(wall, {1.0f, 2.0f, 4.0f});
    SceneObject& box = Spawn("Box", {1.0f, 0.5f, 0.0f});  // its right face on the wall's left
    AddBox(box, Vector3(1.0f));
    engine::Rigidbody& body = AddBody(box);
    Seconds(0.5);

    const std::size_t count = ContactsOf(body);
    ASSERT_EQ(count, 2u);
    bool groundSeen = false, wallSeen = false;
    for (std::size_t i = 0; i < count; ++i) {
        const Contact& c = contacts[i];
        // Contacts are told apart by their collider's object, so the test does not depend on their
        // order.
        if (&c.collider->GetObject() == &ground) {
            groundSeen = true;
            EXPECT_NEAR(c.normal.y, 1.0f, 1e-3f) << "from the ground up at the box";
            EXPECT_NEAR(c.point.y, 0.0f, 0.05f);
        } else if (&c.collider->GetObject() == &wall) {
            wallSeen = true;
            EXPECT_NEAR(c.normal.x, -1.0f, 1e-3f) << "from the wall back at the box";
            EXPECT_NEAR(c.point.x, 1.5f, 0.05f);
        }
    }
    EXPECT_TRUE(groundSeen);
    EXPECT_TRUE(wallSeen);
}

TEST_F(PhysicsContactsTest, TriggersAndThingsApartDoNotTouch) {
    Ground();
    SceneObject& box = Spawn("Box", {0.0f, 0.5f, 0.0f});
    AddBox(box, Vector3(1.0f));
    engine::Rigidbody& body = AddBody(box);
    SceneObject& zone = Spawn("Zone", {0.0f, 0.5f, 0.0f});
    AddBox(zone, Vector3(3.0f), /*trigger=*/true);
    SceneObject& far = Spawn("Far", {0.0f, 0.5f, 0.0f});
    // The object's origin lies inside the box, but the centre moves the shape to x from 2.5 to
    // 3.5, two units clear of the box's face at 0.5.
    AddBox(far, Vector3(1.0f)).center = {3.0f, 0.0f, 0.0f};
    Seconds(0.5);

    ASSERT_EQ(ContactsOf(body), 1u) << "the ground alone";
    EXPECT_EQ(contacts[0].collider->GetObject().Name(), "Ground");
    EXPECT_EQ(Physics().Contacts(body, std::span<Contact>{}), 0u) << "no room, nothing written";
    body.SetEnabled(false);
    EXPECT_EQ(ContactsOf(body), 0u) << "out of the world it touches nothing";
}

TEST_F(PhysicsContactsTest, AKinematicBodyIsTouchedByTheDynamicOneThatPressesIt) {
    SceneObject& post = Spawn("Post", {0.0f, 1.0f, 0.0f});
    AddCapsule(post, 0.4f, 2.0f);
    engine::Rigidbody& postBody = AddBody(post, /*kinematic=*/true, /*gravity=*/false);
    // The box's front face is at z = -1.0 and the post's surface at -0.4. At 2 units per second
    // the gap of 0.6 closes in about 0.3 s, leaving the rest of the second for pressing.
    SceneObject& box = Spawn("Box", {0.0f, 1.0f, -1.5f});
    AddBox(box, Vector3(1.0f));
    engine::Rigidbody& body = AddBody(box, false, /*gravity=*/false);
    // This step lets the world take in the kinematic and gravity settings before the box is given
    // its velocity.
    OneFixedStep();
    body.SetVelocity({0.0f, 0.0f, 2.0f});
    Seconds(1.0);

    ASSERT_EQ(ContactsOf(body), 1u);
    EXPECT_EQ(&contacts[0].collider->GetObject(), &post);
    EXPECT_NEAR(contacts[0].normal.z, -1.0f, 0.05f) << "the post pushes back along -z";
    // Asked from the post's side the normal flips, because it points from the other collider
    // towards the body asked about. This call also overwrites the contact checked above.
    ASSERT_EQ(ContactsOf(postBody), 1u) << "and the post knows the box";
    EXPECT_EQ(&contacts[0].collider->GetObject(), &box);
    EXPECT_NEAR(contacts[0].normal.z, 1.0f, 0.05f);
}

}  // namespace
}  // namespace test
