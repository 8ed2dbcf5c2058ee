/*
 * Gives interface tests a world built from JSON and a record of which component methods were
 * called. Load builds the objects, Frame steps them, and recorder methods, registered by name,
 * append to one process-wide list. The constructor empties that list so no test sees an earlier
 * one's calls.
 */
#include "ui_scene.h"

#include <stdexcept>

#include <fmt/format.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_file.h"

namespace ui_test {
namespace {

// Registered under a name that no other test's type takes.
using UiCallRecorder = CallRecorder;

HS_REGISTER_TYPE(UiCallRecorder) {
    type.Method("Ping", &CallRecorder::Ping);
    type.Method("Count", &CallRecorder::Count);
    type.Method("Flag", &CallRecorder::Flag);
    type.Method("Scale", &CallRecorder::Scale);
    type.Method("Say", &CallRecorder::Say);
}

// The process id separates parallel runs and the counter separates calls within one, as in
// hs-ui-test-4711-1, then hs-ui-test-4711-2.
std::filesystem::path FreshFolder() {
    static int made = 0;
    auto path = std::filesystem::temp_directory_path() /
                fmt::format("hs-ui-test-{}-{}", ::getpid(), ++made);
    std::filesystem::create_directories(path);
    return path;
}

}  // namespace

Calls& Received() {
    static Calls received;
    return received;
}

// fmt writes the shortest exact form, so 0.5 gives "Scale 0.5" where std::to_string would give
// "0.500000".
void CallRecorder::Scale(float f) {
    Note(fmt::format("Scale {}", f));
}

void CallRecorder::Note(const std::string& call) {
    Received().push_back(GetObject().Name() + ":" + call);
}

UiScene::UiScene() : folder(FreshFolder()), assets(folder) {
    engine::Log::SetConsoleEnabled(false);
    engine::Log::ClearMemory();
    Received().clear();
}

UiScene::~UiScene() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

// A failed ASSERT returns from Load alone; the caller's next lines still run.
void UiScene::Load(std::string_view json) {
    std::string error;
    auto data = engine::ParseTemplate(json, "test.json", "Test", assets, error);
    ASSERT_TRUE(data) << error;
    const auto objects = engine::BuildObjects(world, *data, 0, error);
    ASSERT_FALSE(objects.empty()) << error;
}

std::string UiScene::ParseError(std::string_view json) {
    std::string error;
    auto data = engine::ParseTemplate(json, "test.json", "Test", assets, error);
    return data ? std::string() : error;
}

// Throws on a missing object, since ASSERT works only in functions returning void.
engine::SceneObject& UiScene::Object(std::string_view path) {
    engine::SceneObject* object = world.FindByPath(path, /*includeInactive=*/true);
    if (!object) throw std::runtime_error("no object at " + std::string(path));
    return *object;
}

void UiScene::Frame(double seconds) {
    // Time advances before the passes that run on it.
    world.GetTime().BeginFrame(seconds);
    world.RunStarts();
    world.RunUpdates();
    world.RunLateUpdates();
    world.RunPendingDestroys();
}

}  // namespace ui_test
