#pragma once
// A scene's sun: a directional light shining along its object's forward axis, with the colour it
// lights things in and the colour of the fill light that reaches the shaded sides. A showroom or
// a night map brings its own; a scene without one is drawn in the renderer's default lighting.
//
//   {"id": "sun", "name": "Sun", "transform": {"rotation": [50, -30, 0]},
//    "components": [{"type": "Light", "fields": {"color": [1, 0.95, 0.85, 1],
//                                                 "ambientColor": [0.3, 0.3, 0.4, 1]}}]}
//
// The first light that is enabled on an active object lights the world; any other is ignored.
// The fog of the default lighting is kept.

#include <cstddef>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace engine {

class World;

class Light : public Component {
public:
    Color color{0.85f, 0.85f, 0.8f, 1.0f};
    Color ambientColor{0.35f, 0.37f, 0.42f, 1.0f};

    // `fallback` with its sun and fill replaced by the world's light, when it has one.
    static Lighting LightingOf(const World& world, const Lighting& fallback);

    ~Light() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Light*>* list_ = nullptr;  // the world's enabled lights, while in it
};

}  // namespace engine
