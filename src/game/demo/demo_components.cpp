/*
 * Moves between scenes and keeps a visit count that outlives a single scene. One component is
 * called with a scene name or a build index, one bumps a number in the prefs when it starts, and
 * one queues its own GoBack by name. The registrations at the end publish the fields and methods
 * as strings, and the name given to Invoke matches the one registered for GoBack, so change the
 * two together.
 */
#include "game/demo/demo_components.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/scene_manager.h"

namespace game {

void DemoSceneSwitcher::LoadByName(const std::string& sceneName) {
    Service<engine::SceneManager>().LoadScene(sceneName);
}

void DemoSceneSwitcher::LoadByIndex(int buildIndex) {
    Service<engine::SceneManager>().LoadScene(buildIndex);
}

void DemoVisitCounter::Start() {
    // With 4 stored, this visit stores and shows 5. The store comes before the label check, so a
    // visit counts even without a label.
    const int visits = Service<engine::PrefStore>().GetInt("demoVisits") + 1;
    Service<engine::PrefStore>().SetInt("demoVisits", visits);
    if (label) label->SetText(fmt::format("Visits: {}", visits));
    engine::Log::Info(fmt::format("demo: visit {} of \"{}\"", visits,
                                  Service<engine::SceneManager>().ActiveScene().name));
}

void DemoDelayedReturn::Start() {
    Invoke("GoBack", delay);
}

void DemoDelayedReturn::GoBack() {
    engine::Log::Info(fmt::format("demo: back to \"{}\"", sceneName));
    Service<engine::SceneManager>().LoadScene(sceneName);
}

HS_REGISTER_TYPE(DemoSceneSwitcher) {
    type.Method("LoadByName", &DemoSceneSwitcher::LoadByName)
        .Method("LoadByIndex", &DemoSceneSwitcher::LoadByIndex);
}

HS_REGISTER_TYPE(DemoVisitCounter) {
    type.Field("label", &DemoVisitCounter::label);
}

HS_REGISTER_TYPE(DemoDelayedReturn) {
    type.Field("sceneName", &DemoDelayedReturn::sceneName)
        .Field("delay", &DemoDelayedReturn::delay)
        .Method("GoBack", &DemoDelayedReturn::GoBack);
}

}  // namespace game
