#pragma once
// How an `expect` compares the value it read with the one the script wants. Numbers, and each
// part of a vector ("x y z"), compare within 0.001; other values compare as text. `contains`
// looks for the wanted text inside the actual one.

#include <string>
#include <string_view>

namespace engine::automation {

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Contains };

const char* ToString(CompareOp op);

inline constexpr double kCompareTolerance = 0.001;

// True when `actual OP wanted` holds. `error` explains a comparison that cannot be made (an
// ordering of values that are not numbers); the expectation then fails.
bool CompareValues(std::string_view actual, CompareOp op, std::string_view wanted,
                   std::string& error);

}  // namespace engine::automation
