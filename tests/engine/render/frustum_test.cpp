// The planes of what a projection sees: a sphere, or a sphere swept along a segment, is kept
// while any of it may be inside, for a perspective and an orthographic box alike.

#include <cmath>

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/frustum.h"

namespace test {
namespace {

using engine::Vector3;

// Builds frustums from projection matrices alone, so positions are in eye space, and runs tables
// of spheres, sweeps and direction cones through their visibility queries. Each row states the
// expected answer, and its name is printed on failure. A default-constructed frustum is checked
// last in both tests, since with no planes it must reject nothing.
TEST(RenderFrustumTest, ASphereOrASweptOneIsLeftOutOnlyWhenWhollyOutsideAPlane) {
    // GL's eye looks down -z: 90 degrees across, near 1, far 100.
    const engine::Frustum perspective(glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 100.0f));
    // Looking down -z, this box spans x from -10 to 10, y from -5 to 5 and z from 0 to -50.
    const engine::Frustum box(glm::ortho(-10.0f, 10.0f, -5.0f, 5.0f, 0.0f, 50.0f));
    struct Case {
        const char* name;
        const engine::Frustum* frustum;
        Vector3 centre;
        float radius;
        bool seen;
        // An offset from the centre, not an end point; rows that omit it describe a sphere at
        // rest.
        Vector3 sweep{0.0f};
    };
    // The right plane of the perspective is x = -z, so (20, 0, -10) lies 10 / sqrt(2), about 7.07,
    // outside it: radius 1 misses and radius 8 reaches in. Swept by -5 it ends at x = 15, still
    // 3.5 outside. Swept by -40 both ends are outside, but of opposite planes, and the middle
    // crosses the view.
    const Case cases[] = {
        {"ahead", &perspective, {0, 0, -10}, 0.5f, true},
        {"behind", &perspective, {0, 0, 10}, 0.5f, false},
        {"behind, reaching past the eye", &perspective, {0, 0, 1}, 3.0f, true},
        {"off to the right", &perspective, {20, 0, -10}, 1.0f, false},
        {"off to the right, large", &perspective, {20, 0, -10}, 8.0f, true},
        {"above", &perspective, {0, 20, -10}, 1.0f, false},
        {"past the far plane", &perspective, {0, 0, -102}, 1.0f, false},
        {"in the box", &box, {9, 4, -49}, 0.5f, true},
        {"beside the box", &box, {11, 0, -10}, 0.5f, false},
        {"touching the box", &box, {11, 0, -10}, 1.5f, true},
        {"under the box", &box, {0, -6, -10}, 0.5f, false},
        {"before the box", &box, {0, 0, 1}, 0.5f, false},
        {"behind, swept through the view", &perspective, {0, 0, 10}, 0.5f, true, {0, 0, -20}},
        {"behind, swept away from it", &perspective, {0, 0, 10}, 0.5f, false, {0, 0, 10}},
        {"off to the right, swept across", &perspective, {20, 0, -10}, 1.0f, true, {-40, 0, 0}},
        {"off to the right, swept short", &perspective, {20, 0, -10}, 1.0f, false, {-5, 0, 0}},
        {"above, swept up", &perspective, {0, 20, -10}, 1.0f, false, {0, 10, 0}},
        {"beside the box, swept along it", &box, {11, 0, -10}, 0.5f, false, {0, 0, -30}},
        {"before the box, swept into it", &box, {0, 0, 1}, 0.5f, true, {0, 0, -3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.frustum->MaySee(c.centre, c.radius, c.sweep), c.seen) << c.name;
        // Resting rows also go through the call without a sweep, which must agree with a zero
        // sweep.
        if (c.sweep == Vector3(0.0f)) {
            EXPECT_EQ(c.frustum->MaySee(c.centre, c.radius), c.seen) << c.name << ", unswept";
        }
    }
    EXPECT_TRUE(engine::Frustum().MaySee({1e6f, 0, 0}, 0.0f)) << "no planes: everything";
}

// Directions from the eye, as the sun on the sky: the far plane does not count.
TEST(RenderFrustumTest, AConeOfDirectionsIsSeenWhenAnyOfItLeansIntoTheView) {
    const engine::Frustum perspective(glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 100.0f));
    // Unit vector in the horizontal plane: 0 degrees is straight ahead (-z), 90 is +x.
    const auto toTheRight = [](float degrees) {
        return Vector3(std::sin(glm::radians(degrees)), 0.0f, -std::cos(glm::radians(degrees)));
    };
    struct Case {
        const char* name;
        Vector3 direction;
        // Measured from the cone's axis to its side. The view ends 45 degrees right, so an axis at
        // 50 needs more than 5: 6 is seen, 4 is not.
        float degrees;
        bool seen;
    };
    // The 95 degree cone counts as seen although the view's nearest corner is about 125 degrees
    // from +z: past a right angle, a cone has directions on the inner side of every plane.
    const Case cases[] = {
        {"ahead", {0, 0, -1}, 0.0f, true},
        {"behind", {0, 0, 1}, 30.0f, false},
        {"behind, a cone wider than a right angle", {0, 0, 1}, 95.0f, true},
        {"50 degrees right, a line", toTheRight(50), 0.0f, false},
        {"50 degrees right, 6 degrees across", toTheRight(50), 6.0f, true},
        {"50 degrees right, 4 degrees across", toTheRight(50), 4.0f, false},
        {"straight up", {0, 1, 0}, 10.0f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(perspective.MaySeeDirection(c.direction, glm::radians(c.degrees)), c.seen)
            << c.name;
    }
    EXPECT_TRUE(engine::Frustum().MaySeeDirection({0, 0, 1}, 0.0f)) << "no planes: everything";
}

}  // namespace
}  // namespace test
