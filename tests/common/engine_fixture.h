#pragma once
// A headless engine on the test assets (tests/common/assets) with a fresh data folder, a clean
// journal, a clean log tail and the process-wide values back at their starting values.

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/runtime/engine.h"

namespace test {

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs `count` frames of the fixed frame time.
    void Frames(int count);
    engine::World& World() { return engine->GetWorld(); }
    engine::SceneObject* Object(const std::string& path) {
        return World().FindByPath(path, /*includeInactive=*/true);
    }
    template <class T>
    T* ComponentOn(const std::string& path) {
        engine::SceneObject* o = Object(path);
        return o ? o->GetComponent<T>() : nullptr;
    }

    std::unique_ptr<TempDir> dataDir;
    std::unique_ptr<engine::Engine> engine;
    // The assets the engine reads: the tests' own; a derived fixture may choose the shipped
    // ones (HS_SOURCE_ASSETS) in its constructor.
    std::filesystem::path assetsDir = HS_TEST_ASSETS;
};

}  // namespace test
