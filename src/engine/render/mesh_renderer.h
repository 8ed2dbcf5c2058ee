#pragma once
// Draws its object with one of the generated primitive meshes in one material colour. An alpha
// below 1 blends (the see-through scenery of the orbit camera).
//
// Scene data: {"type": "MeshRenderer", "fields": {"mesh": "cube", "color": [1, 0.2, 0.2, 1]}}
// Meshes: "cube", "sphere", "capsule", "cylinder", "plane" (each one unit in size, scaled by the
// object's transform).

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class MeshRenderer : public Component {
public:
    std::string mesh = "cube";
    Color color{1.0f, 1.0f, 1.0f, 1.0f};  // the material's colour

    const Color& MaterialColor() const { return color; }
    void SetMaterialColor(const Color& c) { color = c; }
};

}  // namespace engine
