#pragma once
// Draws its object with one mesh in one material colour: a generated primitive, or the mesh of
// one node of a model (whose own painted colours the material colour then multiplies). An alpha
// below 1 blends (the see-through scenery of the orbit camera).
//
// Scene data: {"type": "MeshRenderer", "fields": {"mesh": "cube", "color": [1, 0.2, 0.2, 1]}}
//             {"type": "MeshRenderer", "fields": {"mesh": "cars/bull#Body"}}
//             {"type": "MeshRenderer", "fields": {"mesh": "cube", "texture": "ground/sand"}}
// Meshes: "cube", "sphere", "capsule", "cylinder", "plane" (each one unit in size, scaled by the
// object's transform; see primitive_mesh.h for their shapes), or "MODEL#NODE": the mesh of node
// NODE of the model MODEL (model_library.h; ModelRenderer makes such renderers for a whole
// model). `texture` names a picture (texture_library.h) laid over the surface from above, one
// repeat every kTextureMetres of the world's x and z, that the colour multiplies: grounds, which
// take shadows but cast none.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/enabled_list.h"
#include "engine/core/math.h"
#include "engine/render/mesh_kind.h"

namespace engine {

class World;

class MeshRenderer : public Component {
public:
    std::string mesh = "cube";
    Color color{1.0f, 1.0f, 1.0f, 1.0f};  // the material's colour
    std::string texture;                  // empty: none

    static constexpr float kTextureMetres = 4.0f;

    const Color& MaterialColor() const { return color; }
    void SetMaterialColor(const Color& c) { color = c; }

    // The mesh `mesh` names, or nullopt when it names none: such a renderer draws nothing, and
    // a warning naming the object and the mesh is logged once each time the name changes.
    std::optional<MeshSlot> Slot() const;
    // The same when it is a primitive; nullopt for a model's mesh too.
    std::optional<MeshKind> Kind() const;
    // The texture `texture` names, or nullopt for none or one that cannot be read (the library
    // logs that once).
    std::optional<int> Texture() const;
    // Takes `slot` as what the current `mesh` names, without looking it up: for ModelRenderer,
    // which knows the slots of its model's meshes.
    void UseSlot(MeshSlot slot);
    // Drawn after the opaque objects, blended over them, farthest first.
    bool IsBlended() const { return color.a < 1.0f; }

    // Every renderer of `world` that is enabled on an active object, in no fixed order: what the
    // renderers draw each frame, kept up to date by OnEnable and OnDisable so that a frame never
    // has to search the world for them.
    static const std::vector<MeshRenderer*>& Enabled(const World& world);

    // Enabled on an active object: among Enabled(world).
    bool IsListed() const { return listed_.Listed(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class DrawList;

    EnabledList<MeshRenderer>::Entry listed_;
    // The draw list's build in which this part of a model was drawn with its whole figure, so
    // that the same build leaves it out of its own mesh's batch.
    mutable std::uint32_t inFigure_ = 0;
    // The last name Kind() resolved, so that a frame compares rather than looks up.
    mutable std::string resolvedName_;
    mutable std::optional<MeshSlot> resolvedSlot_;
    mutable bool resolved_ = false;
    mutable std::string resolvedTextureName_;
    mutable std::optional<int> resolvedTexture_;
};

}  // namespace engine
