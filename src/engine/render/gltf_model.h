#pragma once
// Reads a glTF 2.0 model (`.gltf` with its buffers embedded or beside it, or binary `.glb`)
// into a Model, with Debian's tinygltf:
//
//   engine::Model model;
//   std::string error;
//   if (!engine::LoadGltfModel("assets/models/cars/bull.gltf", model, error)) Log::Warning(error);
//
// What is read: the default scene's node tree (or every root node when the file names no
// scene) with names and translation, rotation and scale (or a matrix); each node's mesh, its
// triangle primitives merged into one mesh with positions, normals (made from the faces when the
// file has none) and colours (COLOR_0 times the material's base colour); and the animations'
// translation, rotation and scale channels, linear or step (cubic splines are read through
// their key values, as linear). Skins, morph targets, cameras, textures and other primitive
// modes are left out. glTF's axes are right-handed with +x on the model's left; they become the
// engine's left-handed ones by mirroring x, and triangles are rewound to stay outward.
//
// A broken file fails with `error` naming the file and the place (the node, mesh, accessor or
// animation); nothing a file holds can make the loader read outside its buffers.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/render/model.h"

namespace engine {

bool LoadGltfModel(const std::filesystem::path& file, Model& out, std::string& error);
// The same from text already in memory (a `.gltf`'s JSON with embedded buffers); `name` is
// what the errors call it.
bool ParseGltfModel(std::string_view json, std::string_view name, Model& out, std::string& error);

}  // namespace engine
