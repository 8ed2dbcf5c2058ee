// `dump [FILE]`: everything a tester may want to look at after a step, as JSON: the scenes, every
// object with its components' fields, the process-wide values, the prefs, time and the log tail.

#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "engine/app/app.h"
#include "engine/audio/audio_listener.h"
#include "engine/automation/script_runner.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/prefs/pref_store.h"
#include "engine/runtime/engine.h"
#include "engine/scene/asset_store.h"
#include "engine/scene/scene_manager.h"

namespace engine::automation {

// Builds the whole JSON tree in memory before writing any of it, so the text goes out in one piece
// to the runner's stream or to the named file. Nothing is stepped in between, so the values belong
// to the same point between frames.
void ScriptRunner::Dump(const std::string& file) const {
    using Json = nlohmann::json;
    Engine& engine = engine_;
    World& world = engine.GetWorld();
    Json root;
    const SceneInfo& active = engine.Scenes().ActiveScene();
    root["scene"] = {{"name", active.name}, {"buildIndex", active.buildIndex}};
    root["time"] = {{"frame", world.GetTime().FrameCount()},
                    {"gameTime", world.GetTime().GameTime()},
                    {"timeScale", world.GetTime().TimeScale()}};
    root["volume"] = engine.Audio().Volume();

    // Starting from an explicit array keeps an empty world as [] in the output; a default Json
    // value would be null. The objects built below follow the same rule with {}.
    Json objects = Json::array();
    for (const auto& owned : world.Objects()) {
        const SceneObject& o = *owned;
        // An object can still be in the list when its id no longer resolves to it; such an entry
        // is left out of the dump.
        if (world.Resolve(o.Id()) != &o) continue;
        Json jo = {{"path", o.Path()},
                   {"tag", o.Tag()},
                   {"layer", o.Layer()},
                   {"activeSelf", o.ActiveSelf()},
                   {"activeInHierarchy", o.ActiveInHierarchy()},
                   {"persistent", o.IsPersistent()}};
        Json components = Json::array();
        for (const auto& c : o.Components()) {
            Json jc = {{"type", std::string(c->TypeName())}, {"enabled", c->Enabled()}};
            // A component without type information is still listed with its type name and enabled
            // state, but has no "fields" key.
            if (const TypeInfo* type = c->Type()) {
                Json fields = Json::object();
                for (const FieldInfo& f : type->fields)
                    fields[f.name] = f.toText(c.get());
                jc["fields"] = std::move(fields);
            }
            components.push_back(std::move(jc));
        }
        jo["components"] = std::move(components);
        objects.push_back(std::move(jo));
    }
    root["objects"] = std::move(objects);

    Json statics = Json::object();
    for (const auto& type : Registry::Instance().Types()) {
        // Keys take the form TYPE.NAME, the same spelling that a static: expression uses after its
        // colon.
        for (const StaticInfo& s : type->statics)
            statics[type->name + "." + s.name] = s.toText(engine.GetWorld());
    }
    root["statics"] = std::move(statics);

    Json prefs = Json::object();
    engine.Prefs().ForEach([&](std::string_view key, PrefStore::Kind kind, std::string_view text) {
        // The callback receives views, so key and text are copied into strings that the JSON tree
        // owns.
        prefs[std::string(key)] = {{"kind", ToString(kind)}, {"value", std::string(text)}};
    });
    root["prefs"] = std::move(prefs);
    root["log"] = Log::Tail(50);

    // The argument is the indent width. Json keeps object keys sorted, so two dumps can be
    // compared line by line.
    const std::string text = root.dump(2);
    if (file.empty()) {
        out_ << text << "\n";
        return;
    }
    // If the file cannot be opened, the stream is already in a failed state and the write does
    // nothing, so the single check below covers that case as well. The failure goes to the log
    // because this function returns no result.
    std::ofstream f(file);
    f << text << "\n";
    if (!f) Log::Error("dump: cannot write " + file);
}

}  // namespace engine::automation
