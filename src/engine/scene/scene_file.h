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
// Only "id" is required of an object ("name" defaults to it). Parents must come before their
// children. References in fields name object ids of the same file: {"ref": "id"} or
// {"ref": "id", "component": "Type"}; templates are {"prefab": "name"}.
//
// Every problem is reported with the file and the place: the line and column for malformed
// JSON, the object (name and id), the component and the field for wrong content.

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/scene_data.h"

namespace engine {

class AssetStore;

// Parses `text` (the contents of `file`) into checked data. `assets` supplies the templates that
// fields refer to. Returns null with `error` filled when anything is wrong.
std::shared_ptr<TemplateData> ParseTemplate(std::string_view text, const std::string& file,
                                            const std::string& name, AssetStore& assets,
                                            std::string& error);

// Reads and parses a file; an unreadable file is an error naming it.
std::shared_ptr<TemplateData> ReadTemplateFile(const std::string& path, const std::string& name,
                                               AssetStore& assets, std::string& error);

// "line L, column C" of a byte offset into text (both 1-based).
std::string DescribeOffset(std::string_view text, std::size_t offset);

}  // namespace engine
