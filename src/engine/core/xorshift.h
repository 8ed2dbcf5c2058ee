#pragma once
// Repeatable pseudo-random numbers for the game's small touches: the noise of a synthesised
// sound, when a creature groans, where a particle flies, which way the camera shakes. Xorshift32:
// one word of state and the same sequence for the same seed in every run, so headless runs and
// tests repeat exactly. Not for anything that must be hard to guess.
//
//   engine::Xorshift32 random(engine::Xorshift32::SeedFor(GetObject().Id()));
//   const float share = static_cast<float>(random.Next() % 10000u) / 10000.0f;

#include <cstdint>

#include "engine/core/object_id.h"

namespace engine {

class Xorshift32 {
public:
    // A seed of 0 would stay 0 for ever: it is taken as 1.
    explicit constexpr Xorshift32(std::uint32_t seed = 0x9E3779B9u) : state_(seed ? seed : 1u) {}

    // A seed of its own for each object, so that a crowd of the same template does not act in
    // chorus.
    static constexpr std::uint32_t SeedFor(ObjectId id) {
        return (id.index * 2654435761u) ^ (id.generation * 40503u) ^ 0x9E3779B9u;
    }

    constexpr std::uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }

private:
    std::uint32_t state_;
};

}  // namespace engine
