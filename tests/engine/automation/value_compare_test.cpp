// How `expect` compares what it read with what the script wants.

#include <gtest/gtest.h>

#include "engine/automation/value_compare.h"

namespace {

using engine::automation::CompareOp;
using engine::automation::CompareValues;

// Feeds pairs of texts to CompareValues and checks its verdict under the equality, ordering and
// contains operators. Texts that both read as numbers, or as vectors of one size, are compared
// part by part with a small tolerance, and other pairs as plain text. The second test covers
// ordering a text that has no numeric value.
TEST(ValueCompareTest, NumbersAndVectorsCompareWithinATolerance) {
    struct Case {
        const char* actual;
        CompareOp op;
        const char* wanted;
        bool holds;
    };
    // The rows close in on the tolerance from both sides: a gap of 0.0009 (2 against 2.0009) still
    // counts as equal, one of 0.002 (0.5 against 0.502) does not.
    const Case cases[] = {
        {"0.5", CompareOp::Equal, "0.5004", true},
        {"0.5", CompareOp::Equal, "0.502", false},
        {"12", CompareOp::Equal, "12.0", true},
        {"12", CompareOp::NotEqual, "12.0005", false},
        {"1 2 3", CompareOp::Equal, "1 2.0009 3", true},
        {"1 2 3", CompareOp::Equal, "1 2 3.01", false},
        {"1 2 3", CompareOp::NotEqual, "1 2 3.01", true},
        {"1 2 3", CompareOp::NotEqual, "1 2 3", false},
        {"5", CompareOp::Less, "5.0005", false},  // equal within the tolerance: not less
        {"5", CompareOp::LessEqual, "5.0005", true},
        {"5", CompareOp::Greater, "4", true},
        {"5", CompareOp::GreaterEqual, "6", false},
        {"2 3", CompareOp::Less, "3 4", true},  // each part
        {"2 5", CompareOp::Less, "3 4", false},
        {"LEVEL 1", CompareOp::Equal, "LEVEL 1", true},
        {"LEVEL 1", CompareOp::Equal, "LEVEL 01", false},  // text, not numbers
        {"true", CompareOp::NotEqual, "false", true},
        {"Loading progress: 45%", CompareOp::Contains, "45%", true},
        {"Loading", CompareOp::Contains, "load", false},
        {"1 2", CompareOp::Equal, "1 2 3", false},  // sizes differ: compared as text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.actual) + " " + engine::automation::ToString(c.op) + " " +
                     c.wanted);
        std::string error;
        EXPECT_EQ(CompareValues(c.actual, c.op, c.wanted, error), c.holds);
    }
}

TEST(ValueCompareTest, OrderingValuesThatAreNotNumbersFailsWithAReason) {
    std::string error;
    // False alone would look like a comparison that simply did not hold, so the reason in error is
    // what tells the two apart.
    EXPECT_FALSE(CompareValues("DemoStart", CompareOp::Less, "3", error));
    EXPECT_NE(error.find("not a number"), std::string::npos);
}

}  // namespace
