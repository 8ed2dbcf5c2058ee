#include "engine/scene/scene_file.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/load_context.h"
#include "engine/core/object_template.h"
#include "engine/core/registry.h"
#include "engine/scene/asset_store.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// The validation pass: no objects exist yet, so references are checked against the file's ids
// and the component types the file puts on each object.
class ValidationContext : public LoadContext {
public:
    ValidationContext(const TemplateData& data, AssetStore& assets)
        : data_(data), assets_(assets) {}

    bool Validating() const override { return true; }

    bool ResolveObject(std::string_view id, SceneObject*& out, std::string& error) override {
        out = nullptr;
        if (data_.indexById.count(std::string(id))) return true;
        error = fmt::format("no object with id \"{}\" in this file", id);
        return false;
    }

    bool ResolveComponent(std::string_view id, std::string_view typeName, Component*& out,
                          std::string& error) override {
        out = nullptr;
        auto it = data_.indexById.find(std::string(id));
        if (it == data_.indexById.end()) {
            error = fmt::format("no object with id \"{}\" in this file", id);
            return false;
        }
        if (typeName.empty()) return true;
        const TypeInfo* type = Registry::Instance().Find(typeName);
        if (!type) {
            error = fmt::format("unknown component type \"{}\"", typeName);
            return false;
        }
        for (const ComponentData& c : data_.objects[it->second].components) {
            if (c.type == type) return true;
        }
        error = fmt::format("object \"{}\" has no {} component", id, typeName);
        return false;
    }

    bool ResolveTemplate(std::string_view name, ObjectTemplate& out,
                         std::string& error) override {
        auto data = assets_.LoadTemplate(name, error);
        if (!data) return false;
        out = ObjectTemplate(std::move(data), std::string(name));
        return true;
    }

private:
    const TemplateData& data_;
    AssetStore& assets_;
};

bool ReadVector(const Json& j, const char* key, Vector3& out, std::string& error) {
    if (!j.contains(key)) return true;
    const Json& v = j[key];
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
        !v[2].is_number()) {
        error = fmt::format("transform \"{}\" must be an array of 3 numbers", key);
        return false;
    }
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return true;
}

bool CheckKeys(const Json& j, std::initializer_list<const char*> allowed, std::string& error) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* a : allowed)
            known = known || it.key() == a;
        if (!known) {
            error = fmt::format("unknown key \"{}\"", it.key());
            return false;
        }
    }
    return true;
}

template <class T>
bool ReadOptional(const Json& j, const char* key, T& out, std::string& error) {
    if (!j.contains(key)) return true;
    const Json& v = j[key];
    if constexpr (std::is_same_v<T, std::string>) {
        if (!v.is_string()) return error = fmt::format("\"{}\" must be a string", key), false;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_boolean()) return error = fmt::format("\"{}\" must be true or false", key), false;
    } else {
        if (!v.is_number_integer()) {
            return error = fmt::format("\"{}\" must be a whole number", key), false;
        }
    }
    out = v.get<T>();
    return true;
}

// Reads the objects' own data (everything but component fields).
bool ReadObjects(const Json& root, TemplateData& data, std::string& error) {
    if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array()) {
        error = "expected an object with an \"objects\" array";
        return false;
    }
    if (!CheckKeys(root, {"objects", "comment"}, error)) return false;
    const Json& objects = root["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Json& o = objects[i];
        const std::string where = fmt::format("objects[{}]", i);
        if (!o.is_object() || !o.contains("id") || !o["id"].is_string() ||
            o["id"].get<std::string>().empty()) {
            error = where + ": every object needs a non-empty string \"id\"";
            return false;
        }
        ObjectData object;
        object.id = o["id"].get<std::string>();
        object.name = object.id;
        const std::string named = fmt::format("object \"{}\"", object.id);
        if (!CheckKeys(o,
                       {"id", "name", "tag", "layer", "active", "persistent", "parent", "transform",
                        "components", "comment"},
                       error) ||
            !ReadOptional(o, "name", object.name, error) ||
            !ReadOptional(o, "tag", object.tag, error) ||
            !ReadOptional(o, "layer", object.layer, error) ||
            !ReadOptional(o, "active", object.active, error) ||
            !ReadOptional(o, "persistent", object.persistent, error)) {
            error = named + ": " + error;
            return false;
        }
        if (data.indexById.count(object.id)) {
            error = named + ": the id is used twice";
            return false;
        }
        if (o.contains("parent") && !o["parent"].is_null()) {
            if (!o["parent"].is_string()) {
                error = named + ": \"parent\" must be an object id or null";
                return false;
            }
            auto parent = data.indexById.find(o["parent"].get<std::string>());
            if (parent == data.indexById.end()) {
                error = fmt::format("{}: parent \"{}\" must be an object listed before it", named,
                                    o["parent"].get<std::string>());
                return false;
            }
            object.parent = parent->second;
        }
        if (o.contains("transform")) {
            const Json& t = o["transform"];
            if (!t.is_object() || !CheckKeys(t, {"position", "rotation", "scale"}, error) ||
                !ReadVector(t, "position", object.position, error) ||
                !ReadVector(t, "rotation", object.rotation, error) ||
                !ReadVector(t, "scale", object.scale, error)) {
                if (error.empty()) error = "\"transform\" must be an object";
                error = named + ": " + error;
                return false;
            }
        }
        if (o.contains("components")) {
            const Json& components = o["components"];
            if (!components.is_array()) {
                error = named + ": \"components\" must be an array";
                return false;
            }
            for (std::size_t c = 0; c < components.size(); ++c) {
                const Json& cj = components[c];
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                    error = fmt::format("{}: components[{}] needs a string \"type\"", named, c);
                    return false;
                }
                const std::string typeName = cj["type"].get<std::string>();
                ComponentData component;
                component.type = Registry::Instance().Find(typeName);
                if (!component.type || !component.type->IsComponent()) {
                    error = fmt::format("{}: unknown component type \"{}\"", named, typeName);
                    return false;
                }
                if (!CheckKeys(cj, {"type", "fields", "comment"}, error)) {
                    error = fmt::format("{}, component {}: {}", named, typeName, error);
                    return false;
                }
                if (cj.contains("fields")) {
                    if (!cj["fields"].is_object()) {
                        error = fmt::format("{}, component {}: \"fields\" must be an object", named,
                                            typeName);
                        return false;
                    }
                    component.fields = cj["fields"];
                }
                object.components.push_back(std::move(component));
            }
        }
        data.indexById.emplace(object.id, static_cast<int>(data.objects.size()));
        data.objects.push_back(std::move(object));
    }
    return true;
}

// Checks every component field against its type, now that every id is known.
bool CheckFields(const TemplateData& data, AssetStore& assets, std::string& error) {
    ValidationContext ctx(data, assets);
    for (const ObjectData& object : data.objects) {
        for (const ComponentData& component : object.components) {
            for (auto it = component.fields.begin(); it != component.fields.end(); ++it) {
                const FieldInfo* field = component.type->FindField(it.key());
                std::string problem;
                if (!field) {
                    problem = "unknown field";
                } else if (!field->fromJson(nullptr, it.value(), ctx, problem)) {
                    // problem says why
                } else {
                    continue;
                }
                error =
                    fmt::format("object \"{}\" (id \"{}\"), component {}, field \"{}\": {}",
                                object.name, object.id, component.type->name, it.key(), problem);
                return false;
            }
        }
    }
    return true;
}

}  // namespace

std::string DescribeOffset(std::string_view text, std::size_t offset) {
    int line = 1;
    int column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return fmt::format("line {}, column {}", line, column);
}

std::shared_ptr<TemplateData> ParseTemplate(std::string_view text, const std::string& file,
                                            const std::string& name, AssetStore& assets,
                                            std::string& error) {
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // nlohmann reports the byte just past the problem; point at the problem itself.
        const std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
        // Keep only the reason: the place is given once, in the engine's own words.
        std::string what = e.what();
        if (auto pos = what.find(": ", what.find("parse error")); pos != std::string::npos) {
            what = what.substr(pos + 2);
        }
        error = fmt::format("{}: {}: malformed JSON: {}", file, DescribeOffset(text, at), what);
        return nullptr;
    }
    auto data = std::make_shared<TemplateData>();
    data->name = name;
    data->file = file;
    std::string problem;
    if (!ReadObjects(root, *data, problem) || !CheckFields(*data, assets, problem)) {
        error = file + ": " + problem;
        return nullptr;
    }
    return data;
}

std::shared_ptr<TemplateData> ReadTemplateFile(const std::string& path, const std::string& name,
                                               AssetStore& assets, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("{}: cannot be read", path);
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseTemplate(text.str(), path, name, assets, error);
}

}  // namespace engine
