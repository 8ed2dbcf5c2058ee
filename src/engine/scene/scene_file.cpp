/*
 * Parses a scene or prefab from JSON into a TemplateData and checks it before any live object
 * exists. ReadTemplateFile loads the text and ParseTemplate runs the steps: ReadObjects fills the
 * objects and id scopes in file order, expanding prefab instances into the same flat list, and
 * CheckFields then tries each field value against its type. The field check has to wait for the
 * full list because a value may refer to an object listed later, whereas a parent must be listed
 * earlier. The reading helpers return false with a message, to which their callers add where it
 * happened.
 */
#include "engine/scene/scene_file.h"

// Sections: the checks' context · reading objects · prefab instances · checking fields · parsing.

#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/json_text.h"
#include "engine/core/load_context.h"
#include "engine/core/registry.h"
#include "engine/core/text_excerpt.h"
#include "engine/scene/asset_store.h"
#include "engine/scene/object_reference.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Names and keys from the file, as its messages quote them: a name of a megabyte is shown by its
// start.
std::string Brief(std::string_view text) {
    return Shorten(text, 80);
}

// ----- The checks' context -----------------------------------------------------------------------

// The validation pass: no objects exist yet, so references are checked against the file's data
// and the component types the file puts on each object.
class ValidationContext : public LoadContext {
public:
    ValidationContext(const TemplateData& data, AssetStore& assets, bool standalone)
        : data_(data), assets_(assets), standalone_(standalone) {}

    bool Validating() const override { return true; }

    // `out` stays null even on success, since there is no object to point at; a field's fromJson
    // must not use it while Validating() is true.
    bool ResolveObject(std::string_view reference, SceneObject*& out, std::string& error) override {
        out = nullptr;
        // Find sets accepted_, so it has to run first; the || guarantees that order.
        return Find(reference, error) >= 0 || accepted_;
    }

    bool ResolveComponent(std::string_view reference, std::string_view typeName, Component*& out,
                          std::string& error) override {
        out = nullptr;
        const int index = Find(reference, error);
        // With an accepted path the object is unknown, so its component type cannot be checked
        // here either.
        if (index < 0) return accepted_;
        if (typeName.empty()) return true;
        const TypeInfo* type = Registry::Instance().Find(typeName);
        if (!type) {
            error = fmt::format("unknown component type \"{}\"", Brief(typeName));
            return false;
        }
        for (const ComponentData& c : data_.objects[static_cast<std::size_t>(index)].components) {
            // Types are compared by address, which works because ReadComponents took its pointers
            // from the same registry.
            if (c.type == type) return true;
        }
        error = fmt::format("object \"{}\" has no {} component", Brief(reference), typeName);
        return false;
    }

    bool ResolveTemplate(std::string_view name, ObjectTemplate& out, std::string& error) override {
        return assets_.LoadTemplate(name, out, error);
    }

private:
    // The object's index, or -1. A path from the scene's roots that a template on its own cannot
    // know is accepted: it is checked where the template is used.
    int Find(std::string_view reference, std::string& error) {
        bool hostPath = false;
        const int index = ResolveReference(data_, scope, reference, error, &hostPath);
        // In a prefab on its own, "/LevelController" gives index -1 with hostPath set and is
        // accepted. The same path in a scene is an error, and so is an unknown id in either,
        // because hostPath is then false.
        accepted_ = index < 0 && hostPath && standalone_;
        return index;
    }

    const TemplateData& data_;
    AssetStore& assets_;
    bool standalone_;
    // Belongs to the latest Find call and means nothing before one.
    bool accepted_ = false;
};

// ----- Reading objects ---------------------------------------------------------------------------

bool ReadVector(const Json& j, const char* key, Vector3& out, std::string& error) {
    // A missing key leaves `out` as it was: the default for a plain object, the prefab's value for
    // an instance. The test is also needed because operator[] on a const Json must not be given an
    // absent key.
    if (!j.contains(key)) return true;
    const Json& v = j[key];
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
        !v[2].is_number()) {
        error = fmt::format("transform \"{}\" must be an array of 3 numbers", key);
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        if (!detail::ReadFloat(v[static_cast<std::size_t>(i)], out[i], error)) {
            // The reason from ReadFloat becomes the tail of the new message, so a bad second
            // number reads as transform "position"[1] followed by that reason.
            error = fmt::format("transform \"{}\"[{}]: {}", key, i, error);
            return false;
        }
    }
    return true;
}

// Makes a misspelled key an error instead of a setting that is silently ignored. `j` must be a
// JSON object, as key() throws on iterators of other values; callers test that first.
bool CheckKeys(const Json& j, std::initializer_list<const char*> allowed, std::string& error) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* a : allowed)
            known = known || it.key() == a;
        if (!known) {
            error = fmt::format("unknown key \"{}\"", Brief(it.key()));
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

bool ReadTransform(const Json& o, ObjectData& object, std::string& error) {
    if (!o.contains("transform")) return true;
    const Json& t = o["transform"];
    // The order matters: CheckKeys and ReadVector may run only once `t` is known to be an object.
    if (!t.is_object() || !CheckKeys(t, {"position", "rotation", "scale"}, error) ||
        !ReadVector(t, "position", object.position, error) ||
        !ReadVector(t, "rotation", object.rotation, error) ||
        !ReadVector(t, "scale", object.scale, error)) {
        // The other checks fill `error` themselves, so an empty one here means that is_object()
        // failed. This relies on callers passing in an empty string.
        if (error.empty()) error = "\"transform\" must be an object";
        return false;
    }
    return true;
}

// What an entry may say of its object itself, whether it is a plain object or overrides one of
// a prefab's: its name, tag, layer, whether it is active, and its transform.
bool ReadFlagsAndPlacement(const Json& j, ObjectData& object, std::string& error) {
    return ReadOptional(j, "name", object.name, error) &&
           ReadOptional(j, "tag", object.tag, error) &&
           ReadOptional(j, "layer", object.layer, error) &&
           ReadOptional(j, "active", object.active, error) && ReadTransform(j, object, error);
}

// A "components" array: each entry's type and fields, read in `scope`.
bool ReadComponents(const Json& components, int scope, std::vector<ComponentData>& out,
                    std::string& error) {
    // The comma operator stores the message and then yields false as the result; the same form is
    // used for other one-line failures below.
    if (!components.is_array()) return error = "\"components\" must be an array", false;
    for (std::size_t c = 0; c < components.size(); ++c) {
        const Json& cj = components[c];
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            error = fmt::format("components[{}] needs a string \"type\"", c);
            return false;
        }
        const std::string typeName = cj["type"].get<std::string>();
        ComponentData component;
        component.type = Registry::Instance().Find(typeName);
        // The registry can also hold types that are not components; those are refused with the
        // same message as unknown names.
        if (!component.type || !component.type->IsComponent()) {
            error = fmt::format("unknown component type \"{}\"", Brief(typeName));
            return false;
        }
        if (!CheckKeys(cj, {"type", "fields", "comment"}, error)) {
            error = fmt::format("component {}: {}", typeName, error);
            return false;
        }
        if (cj.contains("fields")) {
            const Json& fields = cj["fields"];
            if (!fields.is_object()) {
                error = fmt::format("component {}: \"fields\" must be an object", typeName);
                return false;
            }
            // Names and values are stored unchecked, for CheckFields to judge later. A JSON object
            // holds each key once, so appending needs no search for an earlier value.
            for (auto it = fields.begin(); it != fields.end(); ++it)
                component.fields.push_back({it.key(), it.value(), scope});
        }
        out.push_back(std::move(component));
    }
    return true;
}

// The parent an entry names, or -1: an id of the file listed before it, or a path below one
// ("dialog/Panel": into a prefab instance listed before it).
bool ReadParent(const Json& o, const TemplateData& data, int& parent, std::string& error) {
    parent = -1;
    if (!o.contains("parent") || o["parent"].is_null()) return true;
    if (!o["parent"].is_string()) return error = "\"parent\" must be an object id or null", false;
    const std::string reference = o["parent"].get<std::string>();
    std::string why;
    // Only entries read so far can be found, and the entry's own id is not registered yet, so
    // neither a later object nor the entry itself can be its parent. This keeps a parent's index
    // below its child's, which ChildNamed and BuildObjects depend on. The detailed reason in `why`
    // is dropped for the simpler message.
    if (reference.empty() || reference[0] == '/' ||
        (parent = ResolveReference(data, 0, reference, why)) < 0) {
        return error = fmt::format("parent \"{}\" must be an object listed before it",
                                   Brief(reference)),
               false;
    }
    return true;
}

// ----- Prefab instances --------------------------------------------------------------------------

// Overrides of one object's components: {"Type": {"field": value}, "Type#1": {...}}.
bool ApplyFieldOverrides(const Json& overrides, int scope, ObjectData& object, std::string& error) {
    if (!overrides.is_object()) return error = "\"fields\" must be an object", false;
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        const std::string& key = it.key();
        const std::size_t hash = key.find('#');
        // Without a '#' the position is npos and substr takes the whole key, leaving `nth` at 0,
        // the first component of that type.
        const std::string typeName = key.substr(0, hash);
        int nth = 0;
        if (hash != std::string::npos) {
            const std::string digits = key.substr(hash + 1);
            // Checked before the conversion because stoi would throw on an empty string and read
            // "1x" as 1.
            if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
                return error = fmt::format("\"{}\": expected TYPE or TYPE#N", Brief(key)), false;
            }
            nth = std::stoi(digits);
        }
        // An unknown type gives null, which matches no component, so it is reported below as a
        // component the object lacks.
        const TypeInfo* type = Registry::Instance().Find(typeName);
        ComponentData* target = nullptr;
        int seen = 0;
        for (ComponentData& c : object.components) {
            // `seen` rises only on a type match, as && skips the right side otherwise. With
            // components A, B, A and the key "A#1", the first A compares 0 with 1, B is not
            // counted, and the second A compares 1 with 1 and is taken.
            if (c.type == type && seen++ == nth) {
                target = &c;
                break;
            }
        }
        if (!target) {
            return error = fmt::format("\"{}\" has no {} component to override", Brief(object.name),
                                       Brief(key)),
                   false;
        }
        if (!it.value().is_object()) {
            return error = fmt::format("\"{}\" must map field names to values", Brief(key)), false;
        }
        // Set replaces the scope along with the value, so an overriding reference is read with the
        // host's ids, while fields not named here keep the prefab's scope.
        for (auto f = it.value().begin(); f != it.value().end(); ++f)
            target->Set(f.key(), f.value(), scope);
    }
    return true;
}

// What an instance may change of one of its objects: its own flags and placement, its fields.
bool ApplyObjectOverrides(const Json& j, int scope, ObjectData& object, std::string& error) {
    if (!ReadFlagsAndPlacement(j, object, error)) return false;
    if (j.contains("fields") && !ApplyFieldOverrides(j["fields"], scope, object, error)) {
        return false;
    }
    // Added components come after the field overrides, so the N in "Type#N" counts the components
    // the object already had and not the ones this entry adds.
    if (j.contains("components")) {
        std::vector<ComponentData> added;
        if (!ReadComponents(j["components"], scope, added, error)) return false;
        for (ComponentData& c : added)
            object.components.push_back(std::move(c));
    }
    return true;
}

// Copies prefab `prefab` into `data` under `parent`, its ids in new scopes of `data`, and applies
// the instance entry's overrides (written in `hostScope`). The root gets the entry's id.
bool ExpandInstance(const Json& o, const std::string& id, int parent, int hostScope,
                    const TemplateData& prefab, TemplateData& data, std::string& error) {
    // Everything copied is shifted by two bases. If the host has 4 objects and 1 scope, `first` is
    // 4 and `scopeBase` is 1: the prefab's object 2 with parent 0 lands at index 6 with parent 4,
    // and a value of its scope 0 moves to scope 1.
    const int first = static_cast<int>(data.objects.size());
    // The prefab's own scopes (its ids, and those of instances inside it) follow this file's.
    const int scopeBase = static_cast<int>(data.scopes.size());
    // Each scope is copied with its indices moved by `first`, and in the same order, so that
    // adding `scopeBase` to a value's scope finds the matching copy.
    for (const auto& ids : prefab.scopes) {
        auto& copied = data.scopes.emplace_back();
        for (const auto& [localId, index] : ids)
            copied.emplace(localId, first + index);
    }
    for (const ObjectData& source : prefab.objects) {
        ObjectData object = source;
        object.id = id + "." + source.id;
        // A root of the prefab hangs under the instance's parent, or stays a root when that is -1.
        object.parent = source.parent < 0 ? parent : first + source.parent;
        for (ComponentData& c : object.components) {
            for (FieldValue& f : c.fields)
                f.scope += scopeBase;
        }
        data.objects.push_back(std::move(object));
    }
    // Taken after the loop because push_back may move the objects; nothing below adds to the
    // vector, so the reference stays valid.
    ObjectData& root = data.objects[static_cast<std::size_t>(first)];
    root.id = id;
    // `hostScope` goes with the overrides because they were written in the host's file. The name
    // stays the prefab's unless the entry gives one.
    if (!ApplyObjectOverrides(o, hostScope, root, error)) return false;
    if (o.contains("children")) {
        const Json& children = o["children"];
        if (!children.is_object()) return error = "\"children\" must be an object", false;
        for (auto it = children.begin(); it != children.end(); ++it) {
            const int at = FindDescendant(data, first, it.key());
            // An empty key resolves to the root itself, which the entry overrides directly, so it
            // is refused here.
            if (at < 0 || at == first) {
                return error = fmt::format("the prefab has no object at \"{}\"", Brief(it.key())),
                       false;
            }
            std::string problem;
            // An object inside a prefab can be changed but not moved in the hierarchy: "id",
            // "parent" and "persistent" are not among the allowed keys.
            if (!it.value().is_object() ||
                !CheckKeys(it.value(),
                           {"name", "tag", "layer", "active", "transform", "fields", "components",
                            "comment"},
                           problem) ||
                !ApplyObjectOverrides(it.value(), hostScope,
                                      data.objects[static_cast<std::size_t>(at)], problem)) {
                // CheckKeys and ApplyObjectOverrides explain their own failures, so no message
                // means the value was not an object.
                if (problem.empty()) problem = "must be an object";
                return error = fmt::format("children \"{}\": {}", Brief(it.key()), problem), false;
            }
        }
    }
    return true;
}

// Reads the objects' own data (everything but checking component fields), expanding prefab
// instances as they come.
bool ReadObjects(const Json& root, TemplateData& data, AssetStore& assets, std::string& error) {
    if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array()) {
        error = "expected an object with an \"objects\" array";
        return false;
    }
    if (!CheckKeys(root, {"objects", "comment"}, error)) return false;
    const Json& objects = root["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Json& o = objects[i];
        const std::string where = fmt::format("objects[{}]", i);
        // Each test guards the next: the key must exist before o["id"] is read, and be a string
        // before get<std::string>().
        if (!o.is_object() || !o.contains("id") || !o["id"].is_string() ||
            o["id"].get<std::string>().empty()) {
            error = where + ": every object needs a non-empty string \"id\"";
            return false;
        }
        const std::string id = o["id"].get<std::string>();
        const std::string named = fmt::format("object \"{}\"", Brief(id));
        if (id.find('/') != std::string::npos) {
            error = named + ": an id may not contain '/' (references use it for paths)";
            return false;
        }
        // Only ids written in this file must differ. Those inside a prefab live in scopes of their
        // own and may repeat here.
        if (data.Ids().count(id)) {
            error = named + ": the id is used twice";
            return false;
        }
        int parent = -1;
        if (!ReadParent(o, data, parent, error)) {
            error = named + ": " + error;
            return false;
        }
        if (o.contains("prefab")) {
            if (!o["prefab"].is_string() ||
                !CheckKeys(o,
                           {"id", "prefab", "name", "tag", "layer", "active", "persistent",
                            "parent", "transform", "fields", "children", "components", "comment"},
                           error)) {
                // Still empty only when "prefab" is not a string, as CheckKeys is then skipped.
                if (error.empty()) error = "\"prefab\" must be a template name";
                error = named + ": " + error;
                return false;
            }
            const std::string prefabName = o["prefab"].get<std::string>();
            std::string problem;
            // The loaded prefab already has its nested instances expanded, so copying its flat
            // list once is enough.
            const auto prefab = assets.LoadTemplate(prefabName, problem);
            // Must be read before ExpandInstance appends, since this is where the instance's root
            // will land.
            const int index = static_cast<int>(data.objects.size());
            // The || stops at a null prefab, so it is dereferenced only when loading worked;
            // `problem` carries the reason of whichever step failed.
            if (!prefab || !ExpandInstance(o, id, parent, 0, *prefab, data, problem)) {
                error = fmt::format("{} (an instance of \"{}\"): {}", named, Brief(prefabName),
                                    problem);
                return false;
            }
            // Read straight into the copied root, so an entry without the key keeps the prefab's
            // own setting.
            if (!ReadOptional(o, "persistent", data.objects[index].persistent, error)) {
                error = named + ": " + error;
                return false;
            }
            // Registered once the expansion is done; the id leads to the root, from which a
            // reference such as "hud/PauseButton" walks down by name.
            data.scopes[0].emplace(id, index);
            continue;
        }
        ObjectData object;
        object.id = id;
        // The id doubles as the name until ReadFlagsAndPlacement finds a "name" key, so paths can
        // use it for entries without one.
        object.name = id;
        object.parent = parent;
        std::string problem;
        if (!CheckKeys(o,
                       {"id", "name", "tag", "layer", "active", "persistent", "parent", "transform",
                        "components", "comment"},
                       problem) ||
            !ReadFlagsAndPlacement(o, object, problem) ||
            !ReadOptional(o, "persistent", object.persistent, problem) ||
            (o.contains("components") &&
             !ReadComponents(o["components"], 0, object.components, problem))) {
            error = named + ": " + problem;
            return false;
        }
        // The size before push_back is the index the object is about to get, so these two lines
        // must keep their order.
        data.scopes[0].emplace(id, static_cast<int>(data.objects.size()));
        data.objects.push_back(std::move(object));
    }
    return true;
}

// ----- Checking fields ---------------------------------------------------------------------------

// Checks every component field against its type, now that every object is known. A template on
// its own (`standalone`) lets paths from the scene's roots wait for the scene that uses it.
bool CheckFields(const TemplateData& data, AssetStore& assets, bool standalone,
                 std::string& error) {
    ValidationContext ctx(data, assets, standalone);
    // Objects copied from prefabs are checked again as part of the host. That is where a
    // "/LevelController" let through for the prefab on its own is looked up for real, once a scene
    // uses it.
    for (const ObjectData& object : data.objects) {
        for (const ComponentData& component : object.components) {
            for (const FieldValue& value : component.fields) {
                const FieldInfo* field = component.type->FindField(value.name);
                std::string problem;
                // Has to be set before fromJson, which resolves references through `ctx`. The
                // component passed there is null, so a fromJson must not write through it while
                // validating.
                ctx.scope = value.scope;
                if (!field) {
                    problem = "unknown field";
                } else if (!field->fromJson(nullptr, value.value, ctx, problem)) {
                    // problem says why
                } else {
                    continue;
                }
                // Reports the first bad field and stops; ParseTemplate puts the file name in
                // front.
                error = fmt::format("object \"{}\" (id \"{}\"), component {}, field \"{}\": {}",
                                    Brief(object.name), Brief(object.id), component.type->name,
                                    Brief(value.name), problem);
                return false;
            }
        }
    }
    return true;
}

}  // namespace

// ----- Parsing ---------------------------------------------------------------------------------

std::shared_ptr<TemplateData> ParseTemplate(std::string_view text, const std::string& file,
                                            const std::string& name, AssetStore& assets,
                                            std::string& error, TemplateKind kind) {
    Json root;
    if (!ParseJsonText(text, file, root, error)) return nullptr;
    // Handed out only when both passes succeed, so a caller gets complete data or null with
    // `error`, not a half-read template.
    auto data = std::make_shared<TemplateData>();
    data->name = name;
    data->file = file;
    std::string problem;
    // The || keeps the order: CheckFields indexes scopes and objects that only a successful
    // ReadObjects has completed. A prefab counts as standalone, so its root paths may stay open.
    if (!ReadObjects(root, *data, assets, problem) ||
        !CheckFields(*data, assets, kind == TemplateKind::Prefab, problem)) {
        error = file + ": " + problem;
        return nullptr;
    }
    return data;
}

std::shared_ptr<TemplateData> ReadTemplateFile(const std::string& path, const std::string& name,
                                               AssetStore& assets, std::string& error,
                                               TemplateKind kind) {
    // Binary mode keeps the bytes as stored, without newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("{}: cannot be read", path);
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The path serves as the file name in messages. An empty file arrives as empty text and is
    // left to ParseJsonText to judge.
    return ParseTemplate(text.str(), path, name, assets, error, kind);
}

}  // namespace engine
