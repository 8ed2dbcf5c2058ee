#pragma once
// Turning scene data into live objects: whole scenes (for the scene manager) and templates.
//
//   engine::SceneObject* row = engine::Instantiate(rowTemplate, list->transform);
//   engine::SceneObject* car = engine::Instantiate(GetWorld(), cars[i],
//                                                  spawn->transform.Position(),
//                                                  spawn->transform.Rotation());
//
// Building runs in two passes: every object and component is made and every field is set (with
// references resolved to the new objects), and only then do the objects take part in the world,
// in file order, each running Awake and OnEnable. Start follows before their first frame.

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object_template.h"

namespace engine {

class World;
class SceneObject;
class Transform;
struct TemplateData;

struct RootPlacement {
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Builds every object of `data` in scene `sceneId` and places them; `placement`, when given,
// replaces the placement of the root objects, and `rootParent`, when given, takes the roots as
// its children. Returns the objects in file order; empty (with `error`) when a field could not
// be applied, in which case the objects made so far are destroyed again.
std::vector<SceneObject*> BuildObjects(World& world, const TemplateData& data, int sceneId,
                                       std::string& error, const RootPlacement* placement = nullptr,
                                       Transform* rootParent = nullptr);

// A new copy of a template in the world's active scene, its root at `position` and `rotation`.
// Returns the root; nullptr (logged) for an empty template.
SceneObject* Instantiate(World& world, const ObjectTemplate& source, const Vector3& position,
                         const Quaternion& rotation);
// The same at the template's own placement.
SceneObject* Instantiate(World& world, const ObjectTemplate& source);
// A new copy as a child of `parent`, in its scene, at the template root's own local placement (an
// interface piece lays itself out in the parent's rect). References of the template by a path
// from the roots ("/LevelController") name objects of the world.
SceneObject* Instantiate(const ObjectTemplate& source, Transform& parent);

}  // namespace engine
