/*
 * Gives each test a private data folder and a newly opened engine, after emptying what outlives an
 * engine: the journal, the log's memory and the registered statics. A derived fixture calls SetUp
 * before it uses the engine, which does not exist earlier.
 */
#include "common/engine_fixture.h"

#include <atomic>
#include <random>

#include <unistd.h>

#include "common/probe.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace test {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device random;
    // Process id and counter keep parallel test programs and several folders in one program apart.
    path_ = std::filesystem::temp_directory_path() /
            ("hordesmash-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
             "-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // The error_code overload reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void EngineTest::SetUp() {
    Journal().clear();
    engine::Log::ClearMemory();
    engine::Registry::Instance().ResetStatics();
    dataDir = std::make_unique<TempDir>();
    engine::EngineSettings settings;
    settings.assetsDir = assetsDir;
    settings.dataDir = dataDir->Path();
    settings.consoleLog = false;
    engine = std::make_unique<engine::Engine>(settings);
    std::string error;
    ASSERT_TRUE(engine->Open(error)) << error;
}

void EngineTest::TearDown() {
    // The engine goes before the folder it was opened on.
    engine.reset();
    dataDir.reset();
}

void EngineTest::Frames(int count) {
    for (int i = 0; i < count; ++i)
        engine->Step();
}

}  // namespace test
