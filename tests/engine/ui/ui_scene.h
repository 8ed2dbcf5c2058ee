#pragma once
// The fixture of the user-interface tests: a world and an asset store on a fresh folder, scenes
// given as JSON text, and a component whose methods write down how they were called.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/scene/asset_store.h"

namespace ui_test {

using Calls = std::vector<std::string>;

// Every call a CallRecorder received, in order, as "ObjectName:Method argument".
Calls& Received();

// Registered as "UiCallRecorder".
class CallRecorder : public engine::Component {
public:
    void Ping() { Note("Ping"); }
    void Count(std::int32_t n) { Note("Count " + std::to_string(n)); }
    void Flag(bool b) { Note(b ? "Flag true" : "Flag false"); }
    void Scale(float f);
    void Say(const std::string& s) { Note("Say " + s); }

private:
    void Note(const std::string& call);
};

class UiScene : public ::testing::Test {
protected:
    UiScene();
    ~UiScene() override;

    // Parses and builds `json` in scene 0; the test fails when either step reports an error.
    void Load(std::string_view json);
    // The error ParseTemplate reports for `json`; empty when it parses.
    std::string ParseError(std::string_view json);

    engine::SceneObject& Object(std::string_view path);
    template <class T>
    T& Get(std::string_view path) {
        T* component = Object(path).GetComponent<T>();
        if (!component) throw std::runtime_error("no such component at " + std::string(path));
        return *component;
    }

    // One frame of `seconds`: starts, updates, late updates and pending destroys.
    void Frame(double seconds = 1.0 / 60.0);

    std::filesystem::path folder;
    engine::World world;
    engine::AssetStore assets;
};

}  // namespace ui_test
