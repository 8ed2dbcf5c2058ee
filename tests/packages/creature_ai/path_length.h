#pragma once
// The length of a path as the navmesh gives it: the sum of the legs between its corners.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/math.h"

namespace test {

inline float PathLength(const std::vector<engine::Vector3>& corners) {
    float length = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i)
        length += glm::distance(corners[i - 1], corners[i]);
    return length;
}

}  // namespace test
