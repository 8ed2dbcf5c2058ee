#pragma once
// Looking up what script lines name, for the engine's own commands and expressions and for any
// module's: registered component types, the live components of a type, object paths.

#include <string>

#include "engine/automation/script_words.h"

namespace engine {
class Component;
class SceneObject;
class World;
struct TypeInfo;
}  // namespace engine

namespace engine::automation {

// The registered component type `name`; null with `error` for an unknown or non-component type.
const TypeInfo* ComponentType(const std::string& name, std::string& error);
// The selected live component; null with `error` ("there is no live Probe#9").
Component* FindComponent(World& world, const ComponentSelector& selector, std::string& error);
// The object at `path`, which must exist and be active; null with `error` starting `what`.
SceneObject* FindActiveObject(World& world, const std::string& path, const char* what,
                              std::string& error);

}  // namespace engine::automation
