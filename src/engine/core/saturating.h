#pragma once
// Sums and differences of 32-bit counters that stop at the type's limits instead of wrapping.
// Stored counters (coins, the level reached, the kill target) are 32-bit in the save file; a
// wrapped sum would be undefined behaviour and would hand a rich player a negative balance.
//
//   prefs.SetInt("coins", SaturatingAdd(prefs.GetInt("coins"), 20));

#include <algorithm>
#include <cstdint>
#include <limits>

namespace engine {

constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = std::int64_t{a} + std::int64_t{b};
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

constexpr std::int32_t SaturatingSub(std::int32_t a, std::int32_t b) {
    const std::int64_t difference = std::int64_t{a} - std::int64_t{b};
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(difference, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
}

}  // namespace engine
