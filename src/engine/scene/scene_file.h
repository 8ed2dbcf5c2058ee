#pragma once
// Reading scene and template files. A file is JSON:
//
//   {"objects": [
//     {"id": "canvas", "name": "Canvas", "tag": "Untagged", "layer": 5, "active": true,
//      "parent": null, "persistent": false,
//      "transform": {"position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]},
//      "components": [{"type": "Text", "fields": {"text": "Hello"}}]}
//   ]}
//
// Only "id" is required of an object ("name" defaults to it); ids may not contain '/'. Parents
// must come before their children. References in fields name objects: {"ref": "id"} (an id of the
// same file), {"ref": "id/Child/Name"} (below it, by names), {"ref": "/Root/Child"} (from the
// scene's roots), each with an optional "component": "Type"; templates are {"prefab": "name"}.
// See object_reference.h.
//
// Prefab instances. An object may be an instance of a prefab (assets/prefabs/NAME.json, names may
// have folders: "ui/button"): its objects are copied in under the instance's parent, the root
// taking the instance's id, and the instance's entry overrides what it names:
//
//   {"id": "resume", "prefab": "ui/button", "parent": "pause-dialog", "name": "ResumeButton",
//    "fields": {"RectTransform": {"anchoredPosition": [0, 60]},
//               "Button": {"onClick": [{"target": "level", "type": "InGamelevleGreen",
//                                       "method": "Resume_Pause"}]}},
//    "children": {"Label": {"fields": {"Text": {"text": "Resume"}}}}}
//
// "name", "tag", "layer", "active", "persistent" and "transform" replace the root's; "fields"
// maps a component type (or "Type#N", the N-th of that type on the object) to field values that
// replace the prefab's; "components" adds components to the root; "children" maps a path below
// the root ("Label", "Panel/Title") to the same overrides for that object. An override's
// references name ids of the file it is written in; the prefab's own name the prefab's. Prefabs
// may contain instances of other prefabs, but not of themselves.
//
// Every problem is reported with the file and the place: the line and column for malformed
// JSON, the object (name and id), the component and the field for wrong content.

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/scene_data.h"

namespace engine {

class AssetStore;

// A scene's references to objects by a path from the roots must name its own objects; a
// prefab's may name objects of the scene that will host it, so they are checked there.
enum class TemplateKind { Scene, Prefab };

// Parses `text` (the contents of `file`) into checked data. `assets` supplies the templates that
// fields refer to and that instances copy. Returns null with `error` filled when anything is
// wrong.
std::shared_ptr<TemplateData> ParseTemplate(std::string_view text, const std::string& file,
                                            const std::string& name, AssetStore& assets,
                                            std::string& error,
                                            TemplateKind kind = TemplateKind::Scene);

// Reads and parses a file; an unreadable file is an error naming it.
std::shared_ptr<TemplateData> ReadTemplateFile(const std::string& path, const std::string& name,
                                               AssetStore& assets, std::string& error,
                                               TemplateKind kind = TemplateKind::Scene);

}  // namespace engine
