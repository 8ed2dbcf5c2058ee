/*
 * Turns a written reference into an index into data.objects. ResolveReference starts either at the
 * scene's roots, for a leading '/', or at an id looked up in one scope, and Walk then follows the
 * remaining names one level at a time. Failure is -1, and ResolveReference also explains it in
 * `error`.
 */
#include "engine/scene/object_reference.h"

#include <fmt/format.h>

#include "engine/scene/scene_data.h"

namespace engine {
namespace {

// The child of `parent` (-1: a root) named `name`, or -1.
int ChildNamed(const TemplateData& data, int parent, std::string_view name) {
    // Children come after their parent, so the search starts there.
    for (std::size_t i = parent < 0 ? 0 : static_cast<std::size_t>(parent) + 1;
         i < data.objects.size(); ++i) {
        const ObjectData& o = data.objects[i];
        // Among siblings of the same name the first in file order wins.
        if (o.parent == parent && o.name == name) return static_cast<int>(i);
    }
    return -1;
}

// For "Panel/Title" from object 4, the first turn finds the child of 4 named "Panel" and leaves
// "Title"; the second searches below that child. From -1 the first name is sought among the roots.
int Walk(const TemplateData& data, int from, std::string_view path) {
    int at = from;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        at = ChildNamed(data, at, path.substr(0, slash));
        if (at < 0) return -1;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at;
}

}  // namespace

int FindDescendant(const TemplateData& data, int from, std::string_view path) {
    return path.empty() ? from : Walk(data, from, path);
}

int ResolveReference(const TemplateData& data, int scope, std::string_view reference,
                     std::string& error, bool* hostPath) {
    if (hostPath) *hostPath = false;
    if (!reference.empty() && reference[0] == '/') {
        if (hostPath) *hostPath = true;
        const std::string_view path = reference.substr(1);
        // A lone "/" names nothing, since Walk would hand back its start.
        const int found = path.empty() ? -1 : Walk(data, -1, path);
        if (found < 0) error = fmt::format("no object at \"{}\" in this scene", reference);
        return found;
    }
    const std::size_t slash = reference.find('/');
    const std::string id(reference.substr(0, slash));
    const auto& ids = data.scopes[static_cast<std::size_t>(scope)];
    const auto it = ids.find(id);
    if (it == ids.end()) {
        error = fmt::format("no object with id \"{}\" in this file", id);
        return -1;
    }
    if (slash == std::string_view::npos) return it->second;
    const int found = Walk(data, it->second, reference.substr(slash + 1));
    if (found < 0) {
        error = fmt::format("object \"{}\" has nothing at \"{}\"", id, reference.substr(slash + 1));
    }
    return found;
}

}  // namespace engine
