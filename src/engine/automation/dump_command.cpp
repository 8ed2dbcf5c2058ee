// Writing the whole state of the run as JSON, for a look at what a script sees:
//   dump [FILE]
// The scene, the time, the listener's volume, every object with its components and fields, the
// process-wide values, the prefs and the log's tail; on the standard output without a file.
// JSON text is UTF-8, and prefs hold any bytes: a byte of a pref's key or value that is not part
// of valid UTF-8 is written as the four characters \xHH, so that keys that differ only there stay
// apart; any other invalid byte (a log line quoting such a key) becomes U+FFFD.

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <ostream>

#include <fmt/format.h>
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

// The length of the valid UTF-8 sequence at the start of `s` (shortest form, no surrogates, at
// most U+10FFFF), or 0 when it does not start with one.
std::size_t Utf8SequenceAt(std::string_view s) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    uint32_t point = 0;
    if ((lead & 0xe0) == 0xc0) {
        length = 2;
        point = lead & 0x1f;
    } else if ((lead & 0xf0) == 0xe0) {
        length = 3;
        point = lead & 0x0f;
    } else if ((lead & 0xf8) == 0xf0) {
        length = 4;
        point = lead & 0x07;
    } else {
        return 0;
    }
    if (s.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80) return 0;
        point = point << 6 | (byte(i) & 0x3f);
    }
    constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < kSmallest[length] || point > 0x10ffff) return 0;
    if (point >= 0xd800 && point <= 0xdfff) return 0;
    return length;
}

std::string EscapeInvalidUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    while (!s.empty()) {
        const std::size_t length = Utf8SequenceAt(s);
        if (length == 0) {
            out += fmt::format("\\x{:02X}", static_cast<unsigned char>(s[0]));
            s.remove_prefix(1);
        } else {
            out += s.substr(0, length);
            s.remove_prefix(length);
        }
    }
    return out;
}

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
                prefs[EscapeInvalidUtf8(key)] = {{"kind", ToString(kind)},
                                                 {"value", EscapeInvalidUtf8(text)}};
            });
            root["prefs"] = std::move(prefs);
        }
        for (const auto& section : AutomationTable::Instance().DumpSections()) {
            Json part;
            section->write(world, part);
            if (!part.is_null()) root[section->name] = std::move(part);
        }
        root["log"] = Log::Tail(50);

        const std::string text = root.dump(2, ' ', false, Json::error_handler_t::replace);
        if (file_.empty()) {
            context.Out() << text << "\n";
            return true;
        }
        // The stream buffers: a full disk shows only when the last bytes go out, at close.
        errno = 0;
        std::ofstream f(file_, std::ios::binary);
        f << text << "\n";
        f.close();
        if (f) return true;
        const int why = errno;
        error = "dump: cannot write " + Quoted(file_);
        if (why != 0) error += std::string(": ") + std::strerror(why);
        return false;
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
