/*
 * Records component events as text in one process-wide journal, which tests read back in the order
 * of the calls. Probe puts its object's name before each event, while Spawner adds a bare "spawn"
 * just before it instantiates, so whatever the new object logs lands after that entry.
 */
#include "common/probe.h"

#include "engine/core/registry.h"
#include "engine/core/scene_object.h"

namespace test {

int Probe::sharedCount = 0;

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

std::vector<std::string> JournalOf(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& e : Journal()) {
        // With position 0, rfind tries a match at the start only: "a:" takes "a:Awake" but not
        // "ba:Awake". An empty prefix takes every entry.
        if (e.rfind(prefix, 0) == 0) out.push_back(e);
    }
    return out;
}

void Probe::Update() {
    // Off by default, so frames add no entries unless a test asks for them.
    if (logUpdates) Note("Update");
}

void Probe::LateUpdate() {
    if (logUpdates) Note("LateUpdate");
}

void Probe::Note(const std::string& event) {
    Journal().push_back(GetObject().Name() + ":" + event);
}

HS_REGISTER_TYPE(Probe) {
    type.Field("number", &Probe::number)
        .Field("ratio", &Probe::ratio)
        .Field("flag", &Probe::flag)
        .Field("label", &Probe::label)
        .Field("offset", &Probe::offset)
        .Field("other", &Probe::other)
        .Field("peer", &Probe::peer)
        .Field("numbers", &Probe::numbers)
        .Field("others", &Probe::others)
        .Field("logUpdates", &Probe::logUpdates)
        .Method("Ping", &Probe::Ping)
        .Method("Count", &Probe::Count)
        .Method("Flag", &Probe::Flag)
        .Method("Scale", &Probe::Scale)
        .Method("Say", &Probe::Say)
        .Static("sharedCount", &Probe::sharedCount);
}

}  // namespace test

#include "engine/core/world.h"
#include "engine/scene/instantiate.h"

namespace test {

void Spawner::Update() {
    // The frame must match exactly, so a Spawner first updated after atFrame spawns nothing.
    if (GetObject().GetWorld().GetTime().FrameCount() != atFrame) return;
    Journal().push_back("spawn");
    spawned = engine::Instantiate(GetWorld(), crate, {1, 0, 0}, engine::Quaternion(1, 0, 0, 0));
}

HS_REGISTER_TYPE(Spawner) {
    type.Field("crate", &Spawner::crate).Field("atFrame", &Spawner::atFrame);
}

}  // namespace test
