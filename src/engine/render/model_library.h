#pragma once
// The models a world has read, by name, and the meshes they carry as the renderer draws them.
// A model's name is its path under the assets' models folder without the extension:
// "cars/bull" is assets/models/cars/bull.gltf (or .glb). Each file is read once, on first use;
// a file that cannot be read is logged once, naming the file and the place, and stays missing
// for the run.
//
//   engine::ModelLibrary& models = engine::ModelLibrary::Of(world);
//   if (const engine::Model* bull = models.Get("cars/bull")) ...
//   std::optional<engine::MeshSlot> body = models.MeshOf("cars/bull", "Body");
//
// Mesh slots number every mesh the renderer may draw: the primitives first (a MeshKind's own
// index), then the models' meshes in the order they were read, each model's followed by its
// figure: all of its nodes' meshes in one, each vertex marked with its part (the figure's
// mesh-carrying nodes, counted in node order), so that a whole model draws in one call with
// a matrix per part. A slot never changes its mesh while the library lives, so a renderer may
// upload a slot's mesh once and keep it.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/mesh_kind.h"
#include "engine/render/model.h"

namespace engine {

class World;

class ModelLibrary {
public:
    // The library of `world`, made on first use and reading from the models folder of the
    // world's AssetStore (with none, every model is missing).
    static ModelLibrary& Of(World& world);

    ModelLibrary() = default;
    explicit ModelLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& Folder() const { return folder_; }

    // The model `name`, read on first use; null when it cannot be read (logged once).
    const Model* Get(std::string_view name);
    // The slot of the mesh on node `node` of model `model`; nullopt when the model is missing
    // or has no such node with a mesh.
    std::optional<MeshSlot> MeshOf(std::string_view model, std::string_view node);
    // The slot of the model's mesh `meshIndex` (into Model::meshes); nullopt out of range.
    std::optional<MeshSlot> SlotOf(const Model& model, int meshIndex) const;
    // The slot of the model's figure; nullopt for a model of this library that carries no mesh,
    // or whose figure is too big for 16-bit indices.
    std::optional<MeshSlot> FigureOf(const Model& model) const;

    // Every model mesh so far: slot kMeshKindCount + i is ModelMeshData(i).
    std::size_t ModelMeshCount() const { return meshes_.size(); }
    const MeshData& ModelMeshData(std::size_t i) const { return *meshes_[i]; }

    // Lives as long as the library: a renderer that keeps uploaded meshes holds it weakly, so
    // it finds out when the library it uploaded from is gone (even if another one takes its
    // place in memory).
    std::weak_ptr<const int> Token() const { return token_; }

private:
    struct Entry {
        std::unique_ptr<Model> model;  // null: the file could not be read
        std::size_t firstSlot = 0;
        std::unique_ptr<MeshData> figure;  // null: none
        std::size_t figureSlot = 0;
    };
    const Entry* EntryOf(const Model& model) const;

    std::filesystem::path folder_;
    std::unordered_map<std::string, Entry> models_;
    std::vector<const MeshData*> meshes_;
    std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

}  // namespace engine
