#pragma once
// A test component that writes down every lifecycle call it gets, in one journal shared by all
// probes, as "name:Event" (name = the probe's object name).

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace test {

std::vector<std::string>& Journal();
// The journal's entries that start with `prefix` (e.g. "a:").
std::vector<std::string> JournalOf(const std::string& prefix);

class Probe : public engine::Component {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Ping() { Note("Ping"); }
    void Count(int n) { Note("Count " + std::to_string(n)); }
    void Flag(bool b) { Note(std::string("Flag ") + (b ? "true" : "false")); }
    void Scale(float f) { Note("Scale " + std::to_string(f)); }
    void Say(const std::string& s) { Note("Say " + s); }

    // Editor fields of every kind, for the registry and scene tests.
    int number = 0;
    float ratio = 0.5f;
    bool flag = false;
    std::string label;
    engine::Vector3 offset{0.0f};
    engine::Ref<engine::SceneObject> other;
    engine::Ref<Probe> peer;
    std::vector<int> numbers;
    std::vector<engine::Ref<engine::SceneObject>> others;

    bool logUpdates = false;
    static int sharedCount;

private:
    void Note(const std::string& event);
};

}  // namespace test

#include "engine/core/object_template.h"

namespace test {

// Instantiates `crate` in the Update of the frame whose number is `atFrame`, at (1, 0, 0).
class Spawner : public engine::Component {
public:
    engine::ObjectTemplate crate;
    int atFrame = 1;
    engine::Ref<engine::SceneObject> spawned;
    void Update() override;
};

}  // namespace test
