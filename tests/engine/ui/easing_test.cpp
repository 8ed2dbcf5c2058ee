// Easing curves: their end points, their values a quarter and half of the way (the reference
// values of the usual formulas), the mirror between In and Out, and numbers that name no curve.

#include "engine/ui/easing.h"

#include <cmath>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace {

using engine::Ease;
using engine::Eased;

// One curve with its value at two points on the way. Both tests of exact numbers need only these,
// since the end points are the same for each curve.
struct Case {
    Ease ease;
    float quarter;  // at t = 0.25
    float half;     // at t = 0.5
};

// The values follow from the formulas: InQuad is t², so 0.25 gives 0.0625, and OutQuad is 1 - (1 -
// t)², so 0.25 gives 1 - 0.5625 = 0.4375. The Back and Elastic rows leave 0..1 on purpose, so
// results between the ends must not be clamped.
const Case kCases[] = {
    {Ease::Linear, 0.25f, 0.5f},
    {Ease::InQuad, 0.0625f, 0.25f},
    {Ease::OutQuad, 0.4375f, 0.75f},
    {Ease::InOutQuad, 0.125f, 0.5f},
    {Ease::InCubic, 0.015625f, 0.125f},
    {Ease::OutCubic, 0.578125f, 0.875f},
    {Ease::InOutCubic, 0.0625f, 0.5f},
    {Ease::InQuart, 0.003906f, 0.0625f},
    {Ease::OutQuart, 0.683594f, 0.9375f},
    {Ease::InOutQuart, 0.03125f, 0.5f},
    {Ease::InSine, 0.07612f, 0.292893f},
    {Ease::OutSine, 0.382683f, 0.707107f},
    {Ease::InOutSine, 0.146447f, 0.5f},
    {Ease::InExpo, 0.005524f, 0.03125f},
    {Ease::OutExpo, 0.823223f, 0.96875f},
    {Ease::InOutExpo, 0.015625f, 0.5f},
    {Ease::InBack, -0.064137f, -0.087698f},
    {Ease::OutBack, 0.81741f, 1.087697f},
    {Ease::InOutBack, -0.099682f, 0.5f},
    {Ease::InElastic, -0.005524f, -0.015625f},
    {Ease::OutElastic, 0.911612f, 1.015625f},
    {Ease::InOutElastic, 0.011969f, 0.5f},
    {Ease::InBounce, 0.027344f, 0.234375f},
    {Ease::OutBounce, 0.472656f, 0.765625f},
    {Ease::InOutBounce, 0.117188f, 0.5f},
};

TEST(EasingTest, EveryCurveStartsAtZeroEndsAtOneAndPassesItsReferenceValues) {
    // If kEaseCount grows without a new row here, the build stops.
    static_assert(std::size(kCases) == engine::kEaseCount, "a case for every curve");
    for (const Case& c : kCases) {
        SCOPED_TRACE(engine::ToString(c.ease));
        // The ends are compared exactly. The plain InExpo formula, 2^(10t - 10), gives about 0.001
        // at 0, so it needs the end handled apart.
        EXPECT_EQ(Eased(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(Eased(c.ease, 1.0f), 1.0f);
        // Outside 0..1 the curve holds its end values.
        EXPECT_EQ(Eased(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(Eased(c.ease, 7.0f), 1.0f);
        // NaN fails every ordered comparison, so a range check alone can let it through; here it
        // must count as the start.
        EXPECT_EQ(Eased(c.ease, NAN), 0.0f);
        // The tolerance covers the table's rounding: 0.25⁴ is 0.00390625, written as 0.003906.
        EXPECT_NEAR(Eased(c.ease, 0.25f), c.quarter, 1e-5f);
        EXPECT_NEAR(Eased(c.ease, 0.5f), c.half, 1e-5f);
    }
}

TEST(EasingTest, OutIsInPlayedBackwardsAndInOutJoinsTheTwoHalves) {
    // Families in the enum's order: In, Out, InOut from 1 on.
    for (int first = 1; first < engine::kEaseCount; first += 3) {
        // With 25 curves `first` runs 1, 4, ... 22, and first + 2 ends at 24, the last one.
        const auto in = static_cast<Ease>(first);
        const auto out = static_cast<Ease>(first + 1);
        const auto inOut = static_cast<Ease>(first + 2);
        SCOPED_TRACE(engine::ToString(in));
        for (float t = 0.05f; t < 1.0f; t += 0.1f) {
            EXPECT_NEAR(Eased(out, t), 1.0f - Eased(in, 1.0f - t), 1e-5f) << "t " << t;
            EXPECT_NEAR(Eased(inOut, 1.0f - t), 1.0f - Eased(inOut, t), 1e-5f) << "t " << t;
        }
    }
}

TEST(EasingTest, NumbersThatNameNoCurveEaseLinearly) {
    // Just below the range, the first number past it, and one far outside.
    for (const int n : {-1, engine::kEaseCount, 1000}) {
        const auto ease = static_cast<Ease>(n);
        EXPECT_FALSE(engine::IsValid(ease));
        EXPECT_EQ(std::string(engine::ToString(ease)), "unknown");
        EXPECT_FLOAT_EQ(Eased(ease, 0.3f), 0.3f);
    }
    EXPECT_TRUE(engine::IsValid(Ease::InOutBounce));
    EXPECT_EQ(std::string(engine::ToString(Ease::OutBack)), "OutBack");
}

}  // namespace
