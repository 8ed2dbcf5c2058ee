#pragma once
// A scene or template file as data: its objects with their placement and components, each
// component with its type and its editor fields. Parsed and checked by engine/scene/scene_file.h
// (off the main thread when a load is asynchronous); turned into live objects by instantiate.h.
//
// Prefab instances are expanded when the file is read: their objects are copied in, after the
// instance's parent, with the instance's overrides applied. Each copy keeps the ids of its prefab
// in a scope of its own, so that the prefab's references name its own objects while the host's
// overrides name the host's; every field value remembers the scope its references are read in.

#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace engine {

struct TypeInfo;

// One field's value as written, and the scope its references name ids in.
struct FieldValue {
    std::string name;
    nlohmann::json value;
    int scope = 0;
};

struct ComponentData {
    const TypeInfo* type = nullptr;
    std::vector<FieldValue> fields;

    // The value of `name`, or null.
    FieldValue* Find(std::string_view name);
    // Sets `name` (replacing an earlier value) from `scope`.
    void Set(std::string name, nlohmann::json value, int scope);
};

struct ObjectData {
    std::string id;  // for messages; a prefab's objects are "instance.id"
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    bool persistent = false;
    int parent = -1;  // index into TemplateData::objects; parents come before their children
    Vector3 position{0.0f};
    Vector3 rotation{0.0f};  // Euler angles in degrees
    Vector3 scale{1.0f};
    std::vector<ComponentData> components;
};

struct TemplateData {
    std::string name;  // the scene's or template's name
    std::string file;  // where it came from, for messages
    std::vector<ObjectData> objects;
    // Scope 0 is the file's own ids; each expanded prefab instance adds scopes of its own.
    std::vector<std::unordered_map<std::string, int>> scopes{1};

    // The file's own ids.
    const std::unordered_map<std::string, int>& Ids() const { return scopes[0]; }
};

}  // namespace engine
