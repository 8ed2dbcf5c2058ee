#include "game/demo/demo_components.h"

#include <fmt/format.h>

#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace game {

void DemoSceneSwitcher::LoadByName(const std::string& sceneName) {
    engine::Scenes().LoadScene(sceneName);
}

void DemoSceneSwitcher::LoadByIndex(int buildIndex) {
    engine::Scenes().LoadScene(buildIndex);
}

void DemoVisitCounter::Start() {
    const int visits = engine::Prefs().GetInt("demoVisits") + 1;
    engine::Prefs().SetInt("demoVisits", visits);
    if (label) label->SetText(fmt::format("Visits: {}", visits));
    engine::Log::Info(
        fmt::format("demo: visit {} of \"{}\"", visits, engine::Scenes().ActiveScene().name));
}

void DemoDelayedReturn::Start() {
    Invoke("GoBack", delay);
}

void DemoDelayedReturn::GoBack() {
    engine::Log::Info(fmt::format("demo: back to \"{}\"", sceneName));
    engine::Scenes().LoadScene(sceneName);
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
