// The creatures' shared measure of their reach to the player's body: the same answer as measuring
// the box afresh, however the body has moved, turned, grown or been carried since the last ask.

#include <functional>

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/physics/box_collider.h"
#include "packages/creature_ai/body_view.h"

namespace test {
namespace {

using creature_ai::BodyView;
using engine::Vector3;

class BodyViewTest : public EngineTest {
protected:
    // A car-sized box (2 × 1 × 4 m, its length along z) on an object at the origin.
    engine::BoxCollider& AddBody(engine::SceneObject& object) {
        auto& box = object.AddComponent<engine::BoxCollider>();
        box.size = {2.0f, 1.0f, 4.0f};
        return box;
    }
};

// Each case asks once, changes the body, and asks again: the second answer must follow the change
// (a view that kept the first placement would give the first answer twice).
TEST_F(BodyViewTest, FollowsTheBodyBetweenAsks) {
    struct Case {
        const char* what;
        Vector3 at;
        float before, after;  // metres from `at` to the box, before and after the change
        std::function<void(engine::SceneObject& body, engine::SceneObject& carrier)> change;
    };
    const Case cases[] = {
        {"moved",
         {5.0f, 3.0f, 0.0f},
         4.0f,
         1.0f,
         [](engine::SceneObject& body, engine::SceneObject&) {
             body.transform.SetLocalPosition({3.0f, 0.0f, 0.0f});
         }},
        {"turned a quarter",
         {0.0f, 0.0f, 5.0f},
         3.0f,
         4.0f,
         [](engine::SceneObject& body, engine::SceneObject&) {
             body.transform.SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
         }},
        {"scaled",
         {3.0f, 0.0f, 0.0f},
         2.0f,
         1.0f,
         [](engine::SceneObject& body, engine::SceneObject&) {
             body.transform.SetLocalScale({2.0f, 1.0f, 1.0f});
         }},
        {"box resized",
         {3.0f, 0.0f, 0.0f},
         2.0f,
         0.0f,
         [](engine::SceneObject& body, engine::SceneObject&) {
             body.GetComponent<engine::BoxCollider>()->size.x = 6.0f;
         }},
        {"its carrier moved",
         {0.0f, 0.0f, 8.0f},
         6.0f,
         2.0f,
         [](engine::SceneObject& body, engine::SceneObject& carrier) {
             body.transform.SetParent(&carrier.transform, false);
             carrier.transform.SetLocalPosition({0.0f, 0.0f, 4.0f});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::SceneObject& carrier = World().CreateObject("Carrier", 0);
        engine::SceneObject& object = World().CreateObject("Body", 0);
        engine::BoxCollider& box = AddBody(object);
        BodyView view;
        EXPECT_NEAR(view.FlatDistance(box, c.at), c.before, 1e-4f);
        c.change(object, carrier);
        EXPECT_NEAR(view.FlatDistance(box, c.at), c.after, 1e-4f);
        // With a parent, a move of the parent alone must show too.
        if (object.transform.Parent()) {
            carrier.transform.SetLocalPosition({0.0f, 0.0f, 0.0f});
            EXPECT_NEAR(view.FlatDistance(box, c.at), c.before, 1e-4f);
        }
        World().DestroyImmediate(object);
        World().DestroyImmediate(carrier);
    }
}

}  // namespace
}  // namespace test
