#include "engine/render/model_library.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/render/gltf_model.h"
#include "engine/scene/asset_store.h"

namespace engine {

ModelLibrary& ModelLibrary::Of(World& world) {
    Services& services = world.GetServices();
    if (ModelLibrary* library = services.Find<ModelLibrary>()) return *library;
    const AssetStore* assets = services.Find<AssetStore>();
    return services.Emplace<ModelLibrary>(assets ? assets->Root() / "models"
                                                 : std::filesystem::path());
}

const Model* ModelLibrary::Get(std::string_view name) {
    if (const auto found = models_.find(std::string(name)); found != models_.end())
        return found->second.model.get();
    Entry& entry = models_[std::string(name)];
    // Names are paths below the folder: nothing may climb out of it.
    const std::filesystem::path relative(name);
    bool safe = !name.empty() && relative.is_relative();
    for (const auto& part : relative) {
        if (part == "..") safe = false;
    }
    if (!safe) {
        Log::Warning(fmt::format("model \"{}\" is not a name under the models folder", name));
        return nullptr;
    }
    if (folder_.empty()) {
        Log::Warning(fmt::format("model \"{}\": no assets folder to read models from", name));
        return nullptr;
    }
    std::filesystem::path file = folder_ / (std::string(name) + ".gltf");
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) {
        const std::filesystem::path binary = folder_ / (std::string(name) + ".glb");
        if (std::filesystem::exists(binary, ignored)) file = binary;
    }
    auto model = std::make_unique<Model>();
    std::string error;
    if (!LoadGltfModel(file, *model, error)) {
        Log::Warning(fmt::format("model \"{}\" is missing: {}", name, error));
        return nullptr;
    }
    entry.firstSlot = kMeshKindCount + meshes_.size();
    for (const engine::ModelMesh& mesh : model->meshes)
        meshes_.push_back(&mesh.data);
    entry.model = std::move(model);
    return entry.model.get();
}

std::optional<MeshSlot> ModelLibrary::SlotOf(const Model& model, int meshIndex) const {
    if (meshIndex < 0 || static_cast<std::size_t>(meshIndex) >= model.meshes.size())
        return std::nullopt;
    for (const auto& [name, entry] : models_) {
        if (entry.model.get() == &model)
            return entry.firstSlot + static_cast<std::size_t>(meshIndex);
    }
    return std::nullopt;
}

std::optional<MeshSlot> ModelLibrary::MeshOf(std::string_view modelName, std::string_view node) {
    const Model* model = Get(modelName);
    if (!model) return std::nullopt;
    const int index = model->FindNode(node);
    if (index < 0) return std::nullopt;
    return SlotOf(*model, model->nodes[static_cast<std::size_t>(index)].mesh);
}

}  // namespace engine
