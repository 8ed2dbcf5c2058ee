#pragma once
// The game's data on disk: the build list (assets/build.json), scene files and template files
// (assets/prefabs/NAME.json, where a name may have folders: assets/prefabs/ui/button.json).
// Templates are parsed once and shared; every method may be called from the loading thread as well
// as the main thread.
//
// build.json:  {"scenes": [{"name": "Menu", "file": "scenes/menu.json"}, ...]}
// The position in the list is the scene's build index.

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

struct TemplateData;
class ObjectTemplate;

struct BuildEntry {
    std::string name;
    std::string file;  // relative to the assets folder
};

class AssetStore {
public:
    explicit AssetStore(std::filesystem::path root);
    ~AssetStore();
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;

    const std::filesystem::path& Root() const { return root_; }

    // Reads build.json; false with `error` naming the file and the place when it is malformed.
    bool LoadBuildList(std::string& error);
    const std::vector<BuildEntry>& BuildList() const { return builds_; }
    std::optional<int> BuildIndexOf(std::string_view sceneName) const;

    // Parses and checks the scene of a build entry (not cached: each load reads the file anew).
    std::shared_ptr<const TemplateData> LoadScene(int buildIndex, std::string& error);
    // A template by name, parsed on first use and shared afterwards.
    std::shared_ptr<const TemplateData> LoadTemplate(std::string_view name, std::string& error);
    // The same as a template that can be instantiated (it knows its name); false with `error`.
    bool LoadTemplate(std::string_view name, ObjectTemplate& out, std::string& error);

    // Parses every scene of the build list and every template file; each problem is appended.
    bool ValidateAll(std::vector<std::string>& errors);

private:
    std::filesystem::path root_;
    std::vector<BuildEntry> builds_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<const TemplateData>> templates_;
    // Templates being parsed, per thread: meeting one again on the same thread is a cycle.
    std::set<std::pair<std::thread::id, std::string>> loadingTemplates_;
};

}  // namespace engine
