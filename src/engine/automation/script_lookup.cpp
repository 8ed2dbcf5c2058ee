/*
 * Resolves the names in script lines to registered types, live components and scene objects. Each
 * lookup returns a pointer or null, and fills the error only in the null case, so callers can pass
 * the message on unchanged.
 */
#include "engine/automation/script_lookup.h"

#include <fmt/format.h>

#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace engine::automation {

const TypeInfo* ComponentType(const std::string& name, std::string& error) {
    const TypeInfo* type = Registry::Instance().Find(name);
    if (!type) {
        error = fmt::format("unknown type \"{}\"", name);
    } else if (!type->IsComponent()) {
        error = fmt::format("\"{}\" is not a component type", name);
        // Clearing the pointer keeps null as the one sign of failure, even though the registry did
        // find a type.
        type = nullptr;
    }
    return type;
}

Component* FindComponent(World& world, const ComponentSelector& selector, std::string& error) {
    const TypeInfo* type = Registry::Instance().Find(selector.type);
    // An unknown type and an index with no live component end in the same message; ComponentType
    // is the lookup that tells an unknown type apart.
    Component* c =
        type ? world.FindComponent(*type, static_cast<std::size_t>(selector.index)) : nullptr;
    if (!c) error = fmt::format("there is no live {}#{}", selector.type, selector.index);
    return c;
}

SceneObject* FindActiveObject(World& world, const std::string& path, const char* what,
                              std::string& error) {
    // Inactive objects are included in the search so that a wrong path and an inactive object get
    // different messages.
    SceneObject* o = world.FindByPath(path, /*includeInactive=*/true);
    if (!o) {
        error = fmt::format("{}: there is no object at \"{}\"", what, path);
    } else if (!o->ActiveInHierarchy()) {
        error = fmt::format("{}: \"{}\" is not active", what, path);
        o = nullptr;
    }
    return o;
}

}  // namespace engine::automation
