#pragma once
// A small particle system: an emitter throws out particles (the renderer's primitive meshes, a
// few centimetres across) that fly, fall, shrink and fade over their lifetime. Dust behind the
// wheels, snow sprayed up, the burst of a blow. Particles live in the world, not on the object
// (an emitter moving with a car leaves its dust behind), and run on game time: they hang still
// while the game stands still.
//
//   {"type": "ParticleEmitter", "fields": {"rate": 20, "lifetime": 0.8, "speed": 1.5,
//       "startColor": [0.8, 0.7, 0.5, 0.7], "endColor": [0.8, 0.7, 0.5, 0]}}
//   emitter.Burst(12);      // at once, from where the emitter stands now
//
// Each particle starts at the emitter's position, moving at `speed` along `direction` (in the
// object's frame) turned at random by up to `spread` × 90 degrees, and is pulled down by
// `gravity`. Its size and colour go from the start values to the end values over `lifetime`.
// `rate` emits continuously while `emitting`, as far as the object moves or not; `maxParticles`
// caps the live ones (the oldest make room). The renderer draws every live particle of every
// enabled emitter, blended when its colour is see-through.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/enabled_list.h"
#include "engine/core/math.h"
#include "engine/core/xorshift.h"
#include "engine/render/mesh_kind.h"

namespace engine {

class ParticleEmitter : public Component {
public:
    struct Particle {
        Vector3 position{0.0f};
        Vector3 velocity{0.0f};
        float age = 0.0f;
    };

    // ----- Editor fields -----
    std::string mesh = "cube";
    bool emitting = true;
    float rate = 0.0f;      // particles a second while emitting; 0: bursts only
    float lifetime = 0.6f;  // seconds of game time
    float speed = 3.0f;     // metres a second at birth
    float spread = 0.5f;    // 0: along direction; 1: anywhere in its half of the sphere
    Vector3 direction{0.0f, 1.0f, 0.0f};
    float gravity = 6.0f;     // metres a second squared, downwards
    float startSize = 0.25f;  // metres
    float endSize = 0.05f;
    Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    std::int32_t maxParticles = 64;

    // ----- Methods callable by name -----
    // `count` particles at once, from where the emitter stands.
    void Burst(int count);
    void Clear() { particles_.clear(); }

    std::span<const Particle> Particles() const { return particles_; }
    float SizeOf(const Particle& p) const;
    Color ColourOf(const Particle& p) const;
    std::optional<MeshKind> Kind() const { return MeshKindFromName(mesh); }

    // Every emitter of `world` enabled on an active object: what the renderers draw.
    static const std::vector<ParticleEmitter*>& Enabled(const World& world);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Emit();
    float Random01();

    std::vector<Particle> particles_;
    float owed_ = 0.0f;  // particles the rate owes, carried to the next frame
    Xorshift32 random_;
    EnabledList<ParticleEmitter>::Entry listed_;
};

}  // namespace engine
