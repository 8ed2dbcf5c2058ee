#pragma once
// The fixture of the character tests: a headless engine on the common test assets, with the
// pickers' objects made in code in the active scene, so that each test shows the few objects
// its case needs. Steps take the frame time a test asks for.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/input/key.h"
#include "engine/input/scripted_input.h"
#include "engine/prefs/pref_store.h"

namespace game_test {

class CharactersTest : public test::EngineTest {
protected:
    engine::SceneObject& MakeObject(const std::string& name,
                                    engine::SceneObject* parent = nullptr) {
        return World().CreateObject(name, World().ActiveSceneId(),
                                    parent ? &parent->transform : nullptr);
    }
    // `count` objects named "Car 0", "Car 1", ..., at the origin.
    std::vector<engine::Ref<engine::SceneObject>> MakeCars(int count) {
        std::vector<engine::Ref<engine::SceneObject>> cars;
        for (int i = 0; i < count; ++i) {
            cars.emplace_back(&MakeObject("Car " + std::to_string(i)));
        }
        return cars;
    }
    static engine::Vector3 At(const engine::Ref<engine::SceneObject>& object) {
        return object->transform.Position();
    }
    void Step(double seconds) { engine->Step(seconds); }
    // A tap of `key` read in the next frame.
    void Tap(engine::Key key, double seconds = 1.0 / 60.0) {
        engine->Scripted().KeyDown(key);
        engine->Step(seconds);
        engine->Scripted().KeyUp(key);
    }
    engine::PrefStore& Prefs() { return engine->Prefs(); }
};

// The object's world position, each part to the float.
#define EXPECT_AT(object, wantX, wantY, wantZ)                        \
    do {                                                              \
        const engine::Vector3 hsAt = (object)->transform.Position();  \
        EXPECT_FLOAT_EQ(hsAt.x, (wantX)) << (object)->Name() << " x"; \
        EXPECT_FLOAT_EQ(hsAt.y, (wantY)) << (object)->Name() << " y"; \
        EXPECT_FLOAT_EQ(hsAt.z, (wantZ)) << (object)->Name() << " z"; \
    } while (false)

}  // namespace game_test
