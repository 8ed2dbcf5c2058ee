#pragma once
// A sky for the world's camera: a gradient from the camera's background colour at the horizon
// (the colour the fog fades distant things into, so the scenery melts into it) up to
// `zenithColor` overhead, with a sun where the light comes from (the scene's Light, or the
// renderer's default sun) and a glow around it. A scene without one is cleared to the plain
// background colour.
//
//   {"type": "Sky", "fields": {"zenithColor": [0.3, 0.5, 0.9, 1], "sunSize": 2.5}}
//
// One sky is drawn: a scene has one (with several enabled, any one of them may be drawn).
//
// The halo is sunColor * glow * cos(angle)^48 and the disc's edge a smoothstep of kSunEdge
// either side of cos(sunSize); the renderer's shader and SunReach follow the same formulas.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/enabled_list.h"
#include "engine/core/math.h"

namespace engine {

class World;

class Sky : public Component {
public:
    Color zenithColor{0.32f, 0.55f, 0.9f, 1.0f};
    Color sunColor{1.0f, 0.96f, 0.82f, 1.0f};
    float sunSize = 2.5f;  // degrees from the sun's centre to its edge
    float glow = 0.45f;    // how bright the halo around the sun is, 0 for none

    // The halo falls off as this power of the cosine of the angle from the sun.
    static constexpr int kHaloPower = 48;
    // Half the width of the disc's soft edge, in the cosine of the angle.
    static constexpr float kSunEdge = 0.0003f;

    // The world's sky, or null when it has none.
    static const Sky* Of(const World& world);
    // Degrees from the sun's centre beyond which neither its disc (with its soft edge) nor its
    // halo changes a colour by a quarter of an 8-bit step: where no part of that shows, the
    // renderer draws the gradient alone.
    float SunReach() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    EnabledList<Sky>::Entry listed_;
};

}  // namespace engine
