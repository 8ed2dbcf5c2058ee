/*
 * Loads the game's JSON data from the assets folder: the build list, the scenes it names, and
 * templates found by name. LoadBuildList has to succeed before build indexes mean anything, since
 * LoadScene and BuildIndexOf work on the list it stores. Scenes are parsed on each request, while
 * parsed templates go into a map guarded by a mutex. The store passes itself to ReadTemplateFile,
 * so parsing one file can come back into LoadTemplate for the templates it refers to. Failures are
 * reported through a false or null result and an error text.
 */
#include "engine/scene/asset_store.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

#include <fmt/format.h>

#include "engine/core/asset_name.h"
#include "engine/core/json_text.h"
#include "engine/core/object_template.h"
#include "engine/core/text_excerpt.h"
#include "engine/scene/scene_file.h"

namespace engine {

namespace {

constexpr std::size_t kQuotedBytes = 80;

// A build entry's file is read from the assets folder and nowhere else: a relative path that
// never climbs out of it, whatever the data says.
bool IsInsideFolder(const std::string& file) {
    // The test is on whole path parts: "scenes/../menu.json" is refused even though it would stay
    // inside, while "a..b.json" passes.
    const std::filesystem::path path(file);
    if (file.empty() || path.has_root_path()) return false;
    for (const auto& part : path) {
        if (part == "..") return false;
    }
    return true;
}

}  // namespace

AssetStore::AssetStore(std::filesystem::path root) : root_(std::move(root)) {}

AssetStore::~AssetStore() = default;

bool AssetStore::LoadBuildList(std::string& error) {
    const std::filesystem::path path = root_ / "build.json";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("{}: cannot be read", path.string());
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    nlohmann::json root;
    if (!ParseJsonText(text, path.string(), root, error)) return false;
    if (!root.is_object() || !root.contains("scenes") || !root["scenes"].is_array()) {
        error = fmt::format("{}: expected an object with a \"scenes\" array", path.string());
        return false;
    }
    // Entries gather in a local list that replaces builds_ only once all have passed, so a failed
    // load leaves the previous list as it was.
    std::vector<BuildEntry> builds;
    for (std::size_t i = 0; i < root["scenes"].size(); ++i) {
        const auto& s = root["scenes"][i];
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() ||
            !s.contains("file") || !s["file"].is_string()) {
            error = fmt::format("{}: scenes[{}] needs a string \"name\" and \"file\"",
                                path.string(), i);
            return false;
        }
        BuildEntry entry{s["name"].get<std::string>(), s["file"].get<std::string>()};
        if (!IsInsideFolder(entry.file)) {
            error = fmt::format(
                "{}: scenes[{}] (\"{}\"): \"file\" must be a path inside the assets folder, "
                "without \"..\", got \"{}\"",
                path.string(), i, Shorten(entry.name, kQuotedBytes),
                Shorten(entry.file, kQuotedBytes));
            return false;
        }
        // Names have to be unique because BuildIndexOf returns the first match, which would leave
        // a second entry of the same name unreachable by name.
        for (const auto& other : builds) {
            if (other.name == entry.name) {
                error = fmt::format("{}: the scene name \"{}\" is listed twice", path.string(),
                                    entry.name);
                return false;
            }
        }
        builds.push_back(std::move(entry));
    }
    builds_ = std::move(builds);
    return true;
}

std::optional<int> AssetStore::BuildIndexOf(std::string_view sceneName) const {
    for (std::size_t i = 0; i < builds_.size(); ++i) {
        if (builds_[i].name == sceneName) return static_cast<int>(i);
    }
    return std::nullopt;
}

std::shared_ptr<const TemplateData> AssetStore::LoadScene(int buildIndex, std::string& error) {
    // The range check comes before the cast to size_t, where a negative index would turn into a
    // huge one. With three entries, 0 to 2 are valid.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(builds_.size())) {
        error = fmt::format("there is no scene at build index {}", buildIndex);
        return nullptr;
    }
    const BuildEntry& entry = builds_[static_cast<std::size_t>(buildIndex)];
    return ReadTemplateFile((root_ / entry.file).string(), entry.name, *this, error);
}

std::shared_ptr<const TemplateData> AssetStore::LoadTemplate(std::string_view name,
                                                             std::string& error) {
    const std::string key(name);
    {
        std::lock_guard lock(mutex_);
        if (auto it = templates_.find(key); it != templates_.end()) return it->second;
        // Only this thread's own chain of templates can form a cycle; another thread parsing the
        // same template at the same moment merely duplicates the work.
        if (loadingTemplates_.count({std::this_thread::get_id(), key})) {
            error = fmt::format("template \"{}\" contains itself", key);
            return nullptr;
        }
        loadingTemplates_.insert({std::this_thread::get_id(), key});
    }
    // Parsed without the lock, so that templates it refers to can be loaded on the way.
    const std::string path = (root_ / "prefabs" / (key + ".json")).string();
    std::shared_ptr<TemplateData> data;
    std::error_code ec;
    // The name is checked before the disk is touched, so a name such as "../x" never gets as far
    // as the exists call.
    if (!IsAssetName(key)) {
        error = fmt::format(
            "\"{}\" is not a template name (names are parts of letters, digits, spaces, '_', "
            "'-' and '.', separated by '/', none empty or starting with '.', {} bytes at most)",
            Shorten(key, kQuotedBytes), kLongestAssetName);
    } else if (!std::filesystem::exists(path, ec)) {
        error = fmt::format("there is no template \"{}\" ({} is missing)", key, path);
    } else {
        data = ReadTemplateFile(path, key, *this, error, TemplateKind::Prefab);
        if (data) {
            // An object with a negative parent is a root. Parents -1, 0, 0 make one root and pass;
            // an empty template has none and is refused.
            int roots = 0;
            for (const auto& o : data->objects)
                roots += o.parent < 0 ? 1 : 0;
            if (roots != 1) {
                error = fmt::format("{}: a template needs exactly one root object, it has {}", path,
                                    roots);
                data.reset();
            }
        }
    }
    // Every failure above falls through to here rather than returning, because a mark left behind
    // would make this thread's next load of the name look like a cycle. Failures are not stored,
    // so a later call reads the file again.
    std::lock_guard lock(mutex_);
    loadingTemplates_.erase({std::this_thread::get_id(), key});
    if (!data) return nullptr;
    // When two threads parsed the same template, the later one replaces the map's entry; the
    // earlier result lives on for as long as its holders keep it.
    templates_[key] = data;
    return data;
}

bool AssetStore::LoadTemplate(std::string_view name, ObjectTemplate& out, std::string& error) {
    // On failure `out` is left untouched.
    auto data = LoadTemplate(name, error);
    if (!data) return false;
    out = ObjectTemplate(std::move(data), std::string(name));
    return true;
}

bool AssetStore::ValidateAll(std::vector<std::string>& errors) {
    // The caller's list may already hold errors, so success means that none were added, not that
    // the list is empty.
    const std::size_t before = errors.size();
    for (std::size_t i = 0; i < builds_.size(); ++i) {
        std::string error;
        if (!LoadScene(static_cast<int>(i), error)) errors.push_back(error);
    }
    const std::filesystem::path prefabs = root_ / "prefabs";
    std::error_code ec;
    if (std::filesystem::is_directory(prefabs, ec)) {
        // Folders of prefabs too ("ui/button"), in a fixed order so that reports repeat.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(prefabs, ec)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            std::filesystem::path relative = entry.path().lexically_relative(prefabs);
            relative.replace_extension();
            names.push_back(relative.generic_string());
        }
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            std::string error;
            if (!LoadTemplate(name, error)) errors.push_back(error);
        }
    }
    return errors.size() == before;
}

}  // namespace engine
