/*
 * Loads glTF models by name on first request and numbers their meshes for the renderer. Get does
 * the loading: it fills an Entry and appends the meshes to meshes_, whose position plus
 * kMeshKindCount is the slot. SlotOf and FigureOf work backwards from a Model's address to its
 * Entry, while MeshOf goes through Get and so may load. meshes_ holds bare pointers into data the
 * entries own, so entries must stay put once filled.
 */
#include "engine/render/model_library.h"

#include <cstdint>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/render/gltf_model.h"
#include "engine/scene/asset_store.h"

namespace engine {
namespace {

// Every mesh-carrying node's mesh, in node order, each in its node's own space and marked with
// its part; null when there is no mesh or the whole needs more vertices than 16-bit indices
// reach (the model then draws node by node).
std::unique_ptr<MeshData> MakeFigure(const Model& model) {
    auto figure = std::make_unique<MeshData>();
    int part = 0;
    for (const ModelNode& node : model.nodes) {
        if (node.mesh < 0 || static_cast<std::size_t>(node.mesh) >= model.meshes.size()) continue;
        const MeshData& mesh = model.meshes[static_cast<std::size_t>(node.mesh)].data;
        const std::size_t base = figure->vertices.size();
        // The highest index is one below the vertex count, so 65536 vertices still fit. With base
        // 65000, a mesh of 536 passes and one of 537 gives up the whole figure.
        if (base + mesh.vertices.size() > 65536) return nullptr;
        for (MeshVertex vertex : mesh.vertices) {
            vertex.part = static_cast<float>(part);
            figure->vertices.push_back(vertex);
        }
        // Indices count from their own mesh's first vertex, so they shift by base: index 3 of a
        // mesh added at 100 becomes 103.
        for (const std::uint16_t index : mesh.indices)
            figure->indices.push_back(static_cast<std::uint16_t>(base + index));
        // Skipped nodes take no number. ModelRenderer::Build fills its parts under the same mesh
        // test, which keeps part numbers and its list in step.
        ++part;
    }
    if (part == 0) return nullptr;
    return figure;
}

}  // namespace

ModelLibrary& ModelLibrary::Of(World& world) {
    Services& services = world.GetServices();
    if (ModelLibrary* library = services.Find<ModelLibrary>()) return *library;
    const AssetStore* assets = services.Find<AssetStore>();
    return services.Emplace<ModelLibrary>(assets ? assets->Root() / "models"
                                                 : std::filesystem::path());
}

const Model* ModelLibrary::Get(std::string_view name) {
    // A name that failed before is found here too, with a null model, so it is neither read nor
    // logged again.
    if (const auto found = models_.find(std::string(name)); found != models_.end())
        return found->second.model.get();
    // Inserted before the checks so that every early return below leaves a null model behind as
    // the record of failure.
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
    // The error_code overload of exists reports trouble as false instead of throwing.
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
    // Taken before the meshes are appended: after 4 earlier ones, mesh 0 gets kMeshKindCount + 4.
    entry.firstSlot = kMeshKindCount + meshes_.size();
    for (const engine::ModelMesh& mesh : model->meshes)
        meshes_.push_back(&mesh.data);
    entry.figure = MakeFigure(*model);
    if (entry.figure) {
        entry.figureSlot = kMeshKindCount + meshes_.size();
        meshes_.push_back(entry.figure.get());
    }
    // Moving the unique_ptr leaves the Model where it is on the heap, so the pointers just put in
    // meshes_ still hold.
    entry.model = std::move(model);
    return entry.model.get();
}

const ModelLibrary::Entry* ModelLibrary::EntryOf(const Model& model) const {
    for (const auto& [name, entry] : models_) {
        if (entry.model.get() == &model) return &entry;
    }
    return nullptr;
}

std::optional<MeshSlot> ModelLibrary::SlotOf(const Model& model, int meshIndex) const {
    if (meshIndex < 0 || static_cast<std::size_t>(meshIndex) >= model.meshes.size())
        return std::nullopt;
    const Entry* entry = EntryOf(model);
    if (!entry) return std::nullopt;
    return entry->firstSlot + static_cast<std::size_t>(meshIndex);
}

std::optional<MeshSlot> ModelLibrary::FigureOf(const Model& model) const {
    const Entry* entry = EntryOf(model);
    // Without a figure figureSlot stays 0, which is a primitive's slot, so the figure itself must
    // be tested.
    if (!entry || !entry->figure) return std::nullopt;
    return entry->figureSlot;
}

std::optional<MeshSlot> ModelLibrary::MeshOf(std::string_view modelName, std::string_view node) {
    const Model* model = Get(modelName);
    if (!model) return std::nullopt;
    const int index = model->FindNode(node);
    if (index < 0) return std::nullopt;
    // A node without a mesh has a negative index here, which SlotOf turns into nullopt.
    return SlotOf(*model, model->nodes[static_cast<std::size_t>(index)].mesh);
}

}  // namespace engine
