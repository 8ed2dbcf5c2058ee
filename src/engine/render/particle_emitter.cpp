/*
 * Simulates particles on the CPU for renderers to read. Update ages and moves the live ones, packs
 * out the dead, then emits what the rate owes through Burst and Emit. Emit appends at the back and
 * removes from the front, and Update keeps the order, so particles_ stays oldest first.
 */
#include "engine/render/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// A cap above which an emitter's data is a mistake, not a wish: a frame must stay cheap.
constexpr std::int32_t kMostParticles = 4096;

}  // namespace

const std::vector<ParticleEmitter*>& ParticleEmitter::Enabled(const World& world) {
    return EnabledList<ParticleEmitter>::Of(world);
}

void ParticleEmitter::Awake() {
    maxParticles = std::clamp(maxParticles, 1, kMostParticles);
    // Every particle's room at once: emitting never allocates.
    particles_.reserve(static_cast<std::size_t>(maxParticles));
    // Seeding from the object's id gives the same id the same random sequence.
    random_ = Xorshift32(Xorshift32::SeedFor(GetObject().Id()));
}

void ParticleEmitter::OnEnable() {
    listed_.Join(*this);
}

void ParticleEmitter::OnDisable() {
    listed_.Leave();
}

float ParticleEmitter::Random01() {
    // Dividing by 65535 makes both ends reachable: 0 gives 0 and 65535 gives 1.
    return static_cast<float>(random_.Next() % 65536u) / 65535.0f;
}

void ParticleEmitter::Emit() {
    // Clamped again because the field can change after Awake.
    const auto most = static_cast<std::size_t>(std::clamp(maxParticles, 1, kMostParticles));
    if (particles_.size() >= most) {
        // The oldest makes room (particles are kept oldest first).
        particles_.erase(particles_.begin());
    }
    const Transform& t = GetTransform();
    Vector3 axis = t.Rotation() * direction;
    // A direction of almost no length cannot be normalized, so it falls back to straight up.
    axis = glm::length(axis) > 1e-6f ? glm::normalize(axis) : Vector3(0.0f, 1.0f, 0.0f);
    // A direction within spread × 90 degrees of the axis, evenly around it.
    const Vector3 helper = std::abs(axis.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
    // The helper is swapped when the axis is nearly vertical, since the cross product of parallel
    // vectors vanishes. side and other then span the plane across the axis.
    const Vector3 side = glm::normalize(glm::cross(axis, helper));
    const Vector3 other = glm::cross(axis, side);
    // A spread of 0.5 tilts by up to 45 degrees.
    const float tilt = std::clamp(spread, 0.0f, 1.0f) * 1.5707963f * Random01();
    const float turn = 6.2831853f * Random01();
    const Vector3 out =
        std::cos(tilt) * axis + std::sin(tilt) * (std::cos(turn) * side + std::sin(turn) * other);
    // Varies the pace from 0.75 to 1.25 times speed: 3 gives 2.25 to 3.75.
    const float pace = speed * (0.75f + 0.5f * Random01());
    particles_.push_back(Particle{t.Position(), out * pace, 0.0f});
}

void ParticleEmitter::Burst(int count) {
    for (int i = 0; i < std::clamp(count, 0, kMostParticles); ++i)
        Emit();
}

float ParticleEmitter::SizeOf(const Particle& p) const {
    // At age 0.15 of a 0.6 lifetime the share is 0.25, so a size going from 0.25 to 0.05 is 0.20.
    // Without a positive lifetime the end value applies.
    const float share = lifetime > 0.0f ? std::clamp(p.age / lifetime, 0.0f, 1.0f) : 1.0f;
    return std::max(0.0f, startSize + (endSize - startSize) * share);
}

Color ParticleEmitter::ColourOf(const Particle& p) const {
    const float share = lifetime > 0.0f ? std::clamp(p.age / lifetime, 0.0f, 1.0f) : 1.0f;
    return startColor + (endColor - startColor) * share;
}

void ParticleEmitter::Update() {
    const float dt = GetWorld().GetTime().DeltaTime();
    if (dt <= 0.0f) return;
    // Age, move and fall; the dead ones go, oldest first, keeping the order.
    std::size_t kept = 0;
    for (Particle& p : particles_) {
        p.age += dt;
        // Written as a negation so that a NaN lifetime also ends the particle.
        if (!(p.age < lifetime)) continue;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        // kept never passes the particle being read, so packing in place overwrites nothing still
        // needed.
        particles_[kept++] = p;
    }
    particles_.resize(kept);
    // Emitting after the move lets new particles start the frame at age 0, at the emitter.
    if (emitting && rate > 0.0f) {
        // At rate 20 and dt 0.016 each frame owes 0.32; the fourth reaches 1.28, emits one and
        // carries 0.28.
        owed_ += rate * dt;
        const int due = static_cast<int>(owed_);
        owed_ -= static_cast<float>(due);
        Burst(due);
    }
}

HS_REGISTER_TYPE(ParticleEmitter) {
    using C = ParticleEmitter;
    type.Field("mesh", &C::mesh)
        .Field("emitting", &C::emitting)
        .Field("rate", &C::rate)
        .Field("lifetime", &C::lifetime)
        .Field("speed", &C::speed)
        .Field("spread", &C::spread)
        .Field("direction", &C::direction)
        .Field("gravity", &C::gravity)
        .Field("startSize", &C::startSize)
        .Field("endSize", &C::endSize)
        .Field("startColor", &C::startColor)
        .Field("endColor", &C::endColor)
        .Field("maxParticles", &C::maxParticles)
        .Method("Burst", &C::Burst)
        .Method("Clear", &C::Clear);
}

}  // namespace engine
