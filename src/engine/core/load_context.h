#pragma once
// What a field needs from the scene loader while its value is read from scene data: the objects,
// components and templates that the data refers to by id or name. Loading runs in two passes:
// validation (off the main thread, no objects exist yet: `target` pointers are null and only
// checks are made) and application (objects exist; references resolve to them).

#include <string>
#include <string_view>

namespace engine {

class SceneObject;
class Component;
class ObjectTemplate;

class LoadContext {
public:
    virtual ~LoadContext() = default;

    // True in the validation pass.
    virtual bool Validating() const = 0;
    // The object a reference names (an id of the same file, "id/Child" below it, or "/Root/Child"
    // from the scene's roots; see engine/scene/object_reference.h). Validation only checks that
    // it exists and leaves `out` null. False, with `error` filled, when there is no such object.
    virtual bool ResolveObject(std::string_view id, SceneObject*& out, std::string& error) = 0;
    // The component of `typeName` on the object with this id (the first one, when there are
    // several). An empty typeName means `fallbackTypeName`, the field's own component type.
    virtual bool ResolveComponent(std::string_view id, std::string_view typeName, Component*& out,
                                  std::string& error) = 0;
    // A template by name, loaded (and cached) on first use.
    virtual bool ResolveTemplate(std::string_view name, ObjectTemplate& out,
                                 std::string& error) = 0;

    // Which ids the references of the value being read name: the loader sets it for every field
    // value (a prefab's own values name the prefab's ids, an override names its host's).
    int scope = 0;
};

}  // namespace engine
