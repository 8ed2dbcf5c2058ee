#pragma once
// What a reference in scene data names. A reference is written as one of
//
//   "canvas"                 the object with this id, in the scope the value was written in (the
//                            file's own ids, or a prefab's own when the value comes from it)
//   "hud/PauseButton/Label"  a descendant of that object, by names from it (this reaches into a
//                            prefab instance's objects)
//   "/LevelController"       an object of the scene being built, by names from its roots; a
//                            prefab uses this to name objects of the scene that hosts it
//
// Ids may not contain '/'. Used by the loader's checks and by building (instantiate.h), so that
// both read references the same way.

#include <string>
#include <string_view>

namespace engine {

struct TemplateData;

// The index into data.objects of what `reference` names, seen from `scope`; -1 with `error`.
// `hostPath` is set when the reference is a path from the roots ("/..."), which a template on its
// own cannot check (its host is not known yet): the caller decides what an unknown one means.
int ResolveReference(const TemplateData& data, int scope, std::string_view reference,
                     std::string& error, bool* hostPath = nullptr);

// The descendant of object `from` at `path` ("Label", "Panel/Title"), or -1.
int FindDescendant(const TemplateData& data, int from, std::string_view path);

}  // namespace engine
