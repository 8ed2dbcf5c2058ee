/*
 * Decides whether a comparison between two values holds, with both given as text. CompareValues
 * settles `contains` on the raw text, then tries to read both sides as lists of numbers and
 * compares them part by part within a tolerance. When that is not possible it compares the texts
 * themselves, which works only for == and !=; an ordered comparison then returns false and sets
 * the error. The error is left alone otherwise, so a caller can tell a false result from an
 * impossible one.
 */
#include "engine/automation/value_compare.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "engine/core/std_compat.h"

namespace engine::automation {

const char* ToString(CompareOp op) {
    switch (op) {
        case CompareOp::Equal:
            return "==";
        case CompareOp::NotEqual:
            return "!=";
        case CompareOp::Less:
            return "<";
        case CompareOp::LessEqual:
            return "<=";
        case CompareOp::Greater:
            return ">";
        case CompareOp::GreaterEqual:
            return ">=";
        case CompareOp::Contains:
            return "contains";
    }
    return "?";
}
namespace {

// The numbers of a value such as "3", "-0.5" or "1 2 3"; empty when it is anything else.
std::vector<double> Numbers(std::string_view text) {
    // One bad part empties the whole result: "1 x 3" gives no numbers, not two. Only ' ' separates
    // parts, so a tab makes its part unreadable.
    std::vector<double> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
        if (pos >= text.size()) break;
        std::size_t end = text.find(' ', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view part = text.substr(pos, end - pos);
        // from_chars takes no leading plus, so it is dropped here; a lone "+" becomes empty and is
        // refused.
        if (!part.empty() && part.front() == '+') part.remove_prefix(1);
        double v = 0;
        auto [ptr, ec] = compat::from_chars(part.data(), part.data() + part.size(), v);
        if (part.empty() || ec != std::errc() || ptr != part.data() + part.size() ||
            !std::isfinite(v)) {
            return {};
        }
        out.push_back(v);
        pos = end;
    }
    return out;
}

bool Holds(double a, CompareOp op, double b) {
    // Numbers this close count as equal for every operator: <= and >= then both hold, while < and
    // > both fail.
    const bool equal = std::abs(a - b) <= kCompareTolerance;
    switch (op) {
        case CompareOp::Equal:
            return equal;
        case CompareOp::NotEqual:
            return !equal;
        case CompareOp::Less:
            return a < b && !equal;
        case CompareOp::LessEqual:
            return a < b || equal;
        case CompareOp::Greater:
            return a > b && !equal;
        case CompareOp::GreaterEqual:
            return a > b || equal;
        case CompareOp::Contains:
            return false;
    }
    return false;
}

}  // namespace

bool CompareValues(std::string_view actual, CompareOp op, std::string_view wanted,
                   std::string& error) {
    // An empty wanted text is found in any value.
    if (op == CompareOp::Contains) return actual.find(wanted) != std::string_view::npos;
    const std::vector<double> a = Numbers(actual);
    const std::vector<double> b = Numbers(wanted);
    // Two texts without numbers have equal sizes of 0, and the loops would then pass without
    // comparing anything; the empty test sends them to the text comparison.
    if (!a.empty() && a.size() == b.size()) {
        // Every part must hold, except for != where one differing part is enough.
        if (op == CompareOp::NotEqual) {
            for (std::size_t i = 0; i < a.size(); ++i) {
                if (Holds(a[i], op, b[i])) return true;
            }
            return false;
        }
        // "1 2" < "2 2" is false, because the second parts are equal.
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!Holds(a[i], op, b[i])) return false;
        }
        return true;
    }
    // Also reached by vectors of different sizes: "1 2" == "1 2 3" is simply false, while "1 2" <
    // "1 2 3" is an error.
    switch (op) {
        case CompareOp::Equal:
            return actual == wanted;
        case CompareOp::NotEqual:
            return actual != wanted;
        default:
            error = "the value is not a number (or not a vector of the same size)";
            return false;
    }
}

}  // namespace engine::automation
