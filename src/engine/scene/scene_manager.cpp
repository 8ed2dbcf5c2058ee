#include "engine/scene/scene_manager.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/std_compat.h"
#include "engine/core/world.h"
#include "engine/scene/asset_store.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_data.h"

namespace engine {
namespace {

constexpr float kParkedProgress = 0.9f;

}  // namespace

AsyncSceneLoad::~AsyncSceneLoad() {
    if (worker_.joinable()) worker_.join();
}

SceneManager::SceneManager(World& world, AssetStore& assets) : world_(world), assets_(assets) {}

SceneManager::~SceneManager() = default;

int SceneManager::SceneCountInBuildSettings() const {
    return static_cast<int>(assets_.BuildList().size());
}

std::shared_ptr<AsyncSceneLoad> SceneManager::Failed(std::string name, std::string reason) {
    Log::Error(reason);
    auto load = std::make_shared<AsyncSceneLoad>();
    load->sceneName_ = std::move(name);
    load->failed_ = true;
    load->failureReason_ = std::move(reason);
    return load;
}

std::shared_ptr<AsyncSceneLoad> SceneManager::Begin(int buildIndex, std::string name, bool async) {
    auto load = std::make_shared<AsyncSceneLoad>();
    load->sceneName_ = std::move(name);
    load->buildIndex_ = buildIndex;
    if (async && kHasThreads) {
        // The worker only reads files and the registry; nothing of the world is touched off the
        // main thread. Without threads the file is read here and now; the load still parks at
        // 0.9 and waits for its activation like any other.
        AsyncSceneLoad* raw = load.get();
        load->worker_ = std::thread([raw, &assets = assets_, buildIndex] {
            raw->workerProgress_ = 0.1f;
            std::string error;
            auto data = assets.LoadScene(buildIndex, error);
            std::vector<SceneFinish> finishes;
            if (data) finishes = ScenePreparers::Instance().Prepare(*data, false);
            {
                std::lock_guard lock(raw->resultMutex_);
                raw->result_ = std::move(data);
                raw->finishes_ = std::move(finishes);
                raw->error_ = std::move(error);
            }
            raw->workerProgress_ = kParkedProgress;
            raw->workerFinished_ = true;
        });
    } else {
        std::string error;
        load->result_ = assets_.LoadScene(buildIndex, error);
        // Without threads there is nowhere to leave work running: a preparer's std::async
        // would never start, and its finish would wait for it for ever.
        if (load->result_)
            load->finishes_ =
                ScenePreparers::Instance().Prepare(*load->result_, !deterministic_ && kHasThreads);
        load->error_ = std::move(error);
        load->workerProgress_ = kParkedProgress;
        load->workerFinished_ = true;
    }
    pending_.push_back(load);
    return load;
}

int SceneManager::IndexOf(std::string_view name, std::string& reason) const {
    const auto index = assets_.BuildIndexOf(name);
    if (index) return *index;
    reason = fmt::format("scene \"{}\" is not in the build list", name);
    return -1;
}

bool SceneManager::IsBuildIndex(int buildIndex, std::string& reason) const {
    if (buildIndex >= 0 && buildIndex < SceneCountInBuildSettings()) return true;
    reason = fmt::format("there is no scene at build index {}", buildIndex);
    return false;
}

const std::string& SceneManager::NameAt(int buildIndex) const {
    return assets_.BuildList()[static_cast<std::size_t>(buildIndex)].name;
}

bool SceneManager::LoadScene(std::string_view name) {
    std::string reason;
    const int index = IndexOf(name, reason);
    if (index < 0) Log::Error(reason);
    return index >= 0 && LoadScene(index);
}

bool SceneManager::LoadScene(int buildIndex) {
    std::string reason;
    if (!IsBuildIndex(buildIndex, reason)) {
        Log::Error(reason);
        return false;
    }
    Begin(buildIndex, NameAt(buildIndex), false);
    return true;
}

std::shared_ptr<AsyncSceneLoad> SceneManager::LoadSceneAsync(std::string_view name) {
    std::string reason;
    const int index = IndexOf(name, reason);
    return index >= 0 ? LoadSceneAsync(index) : Failed(std::string(name), std::move(reason));
}

std::shared_ptr<AsyncSceneLoad> SceneManager::LoadSceneAsync(int buildIndex) {
    std::string reason;
    if (!IsBuildIndex(buildIndex, reason)) {
        return Failed(fmt::format("#{}", buildIndex), std::move(reason));
    }
    return Begin(buildIndex, NameAt(buildIndex), true);
}

void SceneManager::RunLoadStep() {
    // Loads go in in the order they were asked for, each replacing the scene: one that is still
    // being read, or held back at 0.9, holds back those asked for after it (a small scene asked for
    // second must not go in first and then be replaced by the large one). Every load's progress
    // and failure are reported all the same.
    bool earlierWaits = false;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        const std::shared_ptr<AsyncSceneLoad> load = pending_[i];
        if (load->failed_ || load->done_) continue;
        if (deterministic_ && load->worker_.joinable()) load->worker_.join();
        load->progress_ = load->workerProgress_.load();
        if (!load->workerFinished_) {
            earlierWaits = true;
            continue;
        }
        if (load->worker_.joinable()) load->worker_.join();
        if (!load->result_) {
            load->failureReason_ =
                fmt::format("scene \"{}\" cannot be loaded: {}", load->sceneName_, load->error_);
            Log::Error(load->failureReason_);
            load->failed_ = true;
            continue;
        }
        if (!load->allowActivation_ && load.use_count() <= 2) {
            // Held back, and nobody holds the handle any more (its loading screen went with its
            // scene): nobody can let it in, so it must not hold back the loads after it for ever.
            load->failureReason_ = fmt::format(
                "scene \"{}\" was held back and then left: nobody can let it in any more",
                load->sceneName_);
            Log::Warning(load->failureReason_);
            load->failed_ = true;
            continue;
        }
        if (!load->allowActivation_ || earlierWaits) {
            earlierWaits = true;
            continue;
        }
        Activate(*load);
    }
    std::erase_if(pending_, [](const auto& l) { return l->done_ || l->failed_; });
}

bool SceneManager::Activate(AsyncSceneLoad& load) {
    // The old scene goes first, so that finders in the new scene's Awake see only the new one
    // (and the persistent objects).
    if (active_.id != 0) world_.UnloadScene(active_.id);
    const int sceneId = nextSceneId_++;
    active_ = {load.sceneName_, load.buildIndex_, sceneId};
    world_.SetActiveSceneId(sceneId);
    for (const SceneFinish& finish : load.finishes_)
        finish(world_, sceneId);
    load.finishes_.clear();
    std::string error;
    std::vector<SceneObject*> objects = BuildObjects(world_, *load.result_, sceneId, error);
    if (objects.empty() && !load.result_->objects.empty()) {
        Log::Error(fmt::format("scene \"{}\" cannot be built: {}", load.sceneName_, error));
    }
    load.progress_ = 1.0f;
    load.done_ = true;
    load.result_.reset();
    Log::Info(
        fmt::format("scene \"{}\" (build index {}) loaded", active_.name, active_.buildIndex));
    return true;
}

bool SceneManager::LoadNow(std::string_view name) {
    if (!LoadScene(name)) return false;
    RunLoadStep();
    return active_.name == name;
}

bool SceneManager::LoadNow(int buildIndex) {
    if (!LoadScene(buildIndex)) return false;
    RunLoadStep();
    return active_.buildIndex == buildIndex;
}

}  // namespace engine
