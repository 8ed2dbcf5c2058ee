// Fuzz target: scene and prefab files, from text to a running world. The input is a scene file;
// it is read and checked as the scene manager reads a scene of the build list (prefab instances
// expanded from the shipped prefabs, every type, field and reference checked against the game's
// registry), and the same text is read as a prefab, whose checks differ. A scene that passes is
// built into the headless game's world, as a load activates it; a prefab that passes (one root,
// as the asset store wants) is instantiated into it, as the game spawns a car or a creature. The
// world then plays two frames (components wake, start and run once, creatures build their
// navigation) and is emptied again, persistent objects included.
//
// Bad data must come back as an error naming the file and the place, never as a crash, a
// sanitizer report or an exception.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/runtime/engine.h"
#include "engine/scene/asset_store.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_data.h"
#include "engine/scene/scene_file.h"
#include "fuzz_game.h"

namespace {

constexpr int kFramesPlayed = 2;

// Scene ids as the scene manager gives them: a new one for every load.
int NextSceneId() {
    static int next = 1000;
    return next++;
}

bool HasOneRoot(const engine::TemplateData& data) {
    int roots = 0;
    for (const auto& object : data.objects)
        roots += object.parent < 0 ? 1 : 0;
    return roots == 1;
}

void Play(engine::Engine& game, const std::shared_ptr<engine::TemplateData>& scene,
          const std::shared_ptr<engine::TemplateData>& prefab) {
    engine::World& world = game.GetWorld();
    const int sceneId = NextSceneId();
    world.SetActiveSceneId(sceneId);
    std::string error;
    if (scene) engine::BuildObjects(world, *scene, sceneId, error);
    if (prefab && HasOneRoot(*prefab)) engine::Instantiate(world, {prefab, "Fuzz"});
    for (int i = 0; i < kFramesPlayed; ++i)
        game.Step();
    world.UnloadScene(sceneId);
    world.UnloadScene(engine::kPersistentScene);
    world.GetTime().SetTimeScale(1.0f);
    // The frame's destroys and the world's bookkeeping after the unload.
    game.Step();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Engine& game = fuzz::Game();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto prefab = engine::ParseTemplate(text, "fuzz.json", "Fuzz", game.Assets(), error,
                                              engine::TemplateKind::Prefab);
    error.clear();
    const auto scene = engine::ParseTemplate(text, "fuzz.json", "Fuzz", game.Assets(), error,
                                             engine::TemplateKind::Scene);
    if (scene || prefab) Play(game, scene, prefab);
    fuzz::Forget();
    return 0;
}
