// Writing the whole state of the run as JSON, for a look at what a script sees:
//   dump [FILE]
// The scene, the time, the listener's volume, every object with its components and fields, the
// process-wide values, the prefs and the log's tail; on the standard output without a file.

#include <fstream>
#include <memory>
#include <ostream>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_listener.h"
#include "engine/automation/arguments.h"
#include "engine/automation/automation_table.h"
#include "engine/automation/script_context.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/scene_manager.h"

namespace engine::automation {
namespace {

nlohmann::json Objects(const World& world) {
    using Json = nlohmann::json;
    Json objects = Json::array();
    for (const auto& owned : world.Objects()) {
        const SceneObject& o = *owned;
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
    return objects;
}

class DumpCommand : public ScriptCommand {
public:
    explicit DumpCommand(std::string file) : file_(std::move(file)) {}

    bool Run(ScriptContext& context, std::string& error) const override {
        using Json = nlohmann::json;
        World& world = context.GetWorld();
        Json root;
        if (const SceneManager* scenes = context.Find<SceneManager>()) {
            const SceneInfo& active = scenes->ActiveScene();
            root["scene"] = {{"name", active.name}, {"buildIndex", active.buildIndex}};
        }
        root["time"] = {{"frame", world.GetTime().FrameCount()},
                        {"gameTime", world.GetTime().GameTime()},
                        {"timeScale", world.GetTime().TimeScale()}};
        if (const AudioListener* ears = context.Find<AudioListener>()) {
            root["volume"] = ears->Volume();
        }
        root["objects"] = Objects(world);
        Json statics = Json::object();
        for (const auto& type : Registry::Instance().Types()) {
            for (const StaticInfo& s : type->statics)
                statics[type->name + "." + s.name] = s.toText(world);
        }
        root["statics"] = std::move(statics);
        if (PrefStore* store = context.Find<PrefStore>()) {
            Json prefs = Json::object();
            store->ForEach([&](std::string_view key, PrefStore::Kind kind, std::string_view text) {
                prefs[std::string(key)] = {{"kind", ToString(kind)}, {"value", std::string(text)}};
            });
            root["prefs"] = std::move(prefs);
        }
        root["log"] = Log::Tail(50);

        const std::string text = root.dump(2);
        if (file_.empty()) {
            context.Out() << text << "\n";
            return true;
        }
        std::ofstream f(file_);
        f << text << "\n";
        if (f) return true;
        return error = "dump: cannot write " + Quoted(file_), false;
    }

    std::string Describe() const override {
        return file_.empty() ? "dump" : "dump " + Quoted(file_);
    }

private:
    std::string file_;
};

std::unique_ptr<ScriptCommand> ParseDump(Arguments& args) {
    std::string file;
    if (args.HasMore() && !args.TakeName("a file name", file)) return nullptr;
    if (!args.Finish()) return nullptr;
    return std::make_unique<DumpCommand>(std::move(file));
}

}  // namespace

HS_REGISTER_AUTOMATION(Dump) {
    table.Add(CommandDefinition{"dump", "dump [FILE]", &ParseDump});
}

}  // namespace engine::automation
