#pragma once
// Loading scenes of the build list by name or build index, immediately or asynchronously.
//
// An immediate load happens in the frame's scene-load step (the end of the frame). An
// asynchronous load parses the file on a worker thread; its progress runs from 0 and parks at
// exactly 0.9 while activation is held back; once activation is allowed the new scene replaces
// the old one on the main thread, in the scene-load step, and the handle reports done with
// progress 1. Loads go in in the order they were asked for: one still being read or held back
// holds back the loads asked for after it (a held-back load whose handle nobody keeps any more is
// given up, logged). Objects marked persistent survive every load.
//
//   auto load = Service<engine::SceneManager>().LoadSceneAsync("Level");
//   load->SetAllowSceneActivation(false);
//   while (!load->IsDone()) { if (load->Progress() == 0.9f) load->SetAllowSceneActivation(true);
//                             co_await engine::NextFrame(); }
//
// While a scene loads, the program's scene preparers (engine/scene/scene_preparation.h) work on
// it: on the worker thread for an asynchronous load, so that heavy work such as building the
// creatures' navmesh is done before the scene's first frame; for an immediate one in the load
// step, where they may leave work running on threads of their own unless loads are
// deterministic.
//
// A load that cannot happen says so: a name that the build list lacks, an index outside it, or a
// scene file that cannot be read or is malformed is logged with the reason, and its handle reports
// failed (IsFailed, FailureReason) from the next scene-load step on, at the latest; it never
// becomes done. Whoever shows a loading screen for it gives the game back then.

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/scene/scene_preparation.h"

namespace engine {

class World;
class AssetStore;
struct TemplateData;

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
    int id = 0;  // the world's scene id of the loaded scene
    bool IsValid() const { return buildIndex >= 0; }
};

class AsyncSceneLoad {
public:
    ~AsyncSceneLoad();
    // Reported progress: stable within a frame, updated in the scene-load step.
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    // The load will not happen; FailureReason says why ("scene \"Shop\" is not in the build
    // list", "scenes/shop.json: line 3, column 9: malformed JSON ...").
    bool IsFailed() const { return failed_; }
    const std::string& FailureReason() const { return failureReason_; }
    bool AllowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    const std::string& SceneName() const { return sceneName_; }

private:
    friend class SceneManager;
    std::string sceneName_;
    int buildIndex_ = -1;
    float progress_ = 0.0f;
    bool done_ = false;
    bool allowActivation_ = true;
    bool failed_ = false;
    std::string failureReason_;
    // Shared with the worker thread.
    std::atomic<float> workerProgress_{0.0f};
    std::atomic<bool> workerFinished_{false};
    std::mutex resultMutex_;
    std::shared_ptr<const TemplateData> result_;
    std::vector<SceneFinish> finishes_;  // the preparers' work left for the activation
    std::string error_;
    std::thread worker_;
};

class SceneManager {
public:
    SceneManager(World& world, AssetStore& assets);
    ~SceneManager();

    const SceneInfo& ActiveScene() const { return active_; }
    int SceneCountInBuildSettings() const;

    // Immediate loads, carried out in this frame's scene-load step. False (logged) for a scene
    // the build list lacks.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(int buildIndex);

    // With deterministic loads (headless runs) the scene-load step waits for the worker, so a
    // load always parks at 0.9 in the step after it was asked for and runs repeat exactly.
    void SetDeterministic(bool deterministic) { deterministic_ = deterministic; }

    // The frame's scene-load step: publishes progress and activates what is ready and allowed.
    void RunLoadStep();
    // Loads a scene right now, outside the frame loop (the first scene, automation). False with
    // the reason logged when it cannot be loaded.
    bool LoadNow(std::string_view name);
    bool LoadNow(int buildIndex);

    // True while a load has been asked for and has not activated yet.
    bool HasPendingLoads() const { return !pending_.empty(); }

private:
    std::shared_ptr<AsyncSceneLoad> Begin(int buildIndex, std::string name, bool async);
    // A handle that has failed already, for `reason` (logged).
    static std::shared_ptr<AsyncSceneLoad> Failed(std::string name, std::string reason);
    // The build index of a scene name, or -1 with `reason` filled.
    int IndexOf(std::string_view name, std::string& reason) const;
    // Whether the build list has this index; `reason` says why not.
    bool IsBuildIndex(int buildIndex, std::string& reason) const;
    const std::string& NameAt(int buildIndex) const;
    bool Activate(AsyncSceneLoad& load);

    World& world_;
    AssetStore& assets_;
    SceneInfo active_;
    int nextSceneId_ = 1;
    bool deterministic_ = false;
    std::vector<std::shared_ptr<AsyncSceneLoad>> pending_;
};

}  // namespace engine
