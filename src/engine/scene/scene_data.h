#pragma once
// A scene or template file as data: its objects with their placement and components, each
// component with its type and its editor fields. Parsed and checked by engine/scene/scene_file.h
// (off the main thread when a load is asynchronous); turned into live objects by instantiate.h.

#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace engine {

struct TypeInfo;

struct ComponentData {
    const TypeInfo* type = nullptr;
    nlohmann::json fields = nlohmann::json::object();
};

struct ObjectData {
    std::string id;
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
    std::unordered_map<std::string, int> indexById;
};

}  // namespace engine
