#include "engine/core/json_text.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/text_excerpt.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Messages quote at most this much of a token or of the library's own reason.
constexpr std::size_t kQuotedBytes = 40;
constexpr std::size_t kReasonBytes = 160;

struct Refusal {
    std::size_t at = 0;
    std::string what;
};

bool IsNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// One pass over the text for what the library would either build too deep to walk or throw on.
// Strings are skipped whole (a bracket or a digit inside one is text); everything else the
// library checks itself.
std::optional<Refusal> PreScan(std::string_view text) {
    int depth = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < n && text[i] != '"'; ++i) {
                if (text[i] == '\\') ++i;
            }
        } else if (c == '{' || c == '[') {
            if (++depth > kMaxJsonDepth) {
                return Refusal{i, fmt::format("nested deeper than {} levels", kMaxJsonDepth)};
            }
        } else if (c == '}' || c == ']') {
            if (depth > 0) --depth;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t end = i;
            while (end < n && IsNumberChar(text[end]))
                ++end;
            const std::string token(text.substr(i, end - i));
            // Only overflow matters: a number too small for a double reads as 0 or a subnormal,
            // as the library reads it too.
            if (std::isinf(std::strtod(token.c_str(), nullptr))) {
                return Refusal{
                    i, fmt::format("the number {} is too large", Shorten(token, kQuotedBytes))};
            }
            i = end - 1;
        }
    }
    return std::nullopt;
}

// The library's message without its own prefix and place: the place is given once, in the
// engine's words.
std::string Reason(const Json::exception& e) {
    std::string what = e.what();
    if (auto pos = what.find(": ", what.find("parse error")); pos != std::string::npos) {
        what = what.substr(pos + 2);
    } else if (auto bracket = what.find("] "); bracket != std::string::npos) {
        what = what.substr(bracket + 2);
    }
    return Shorten(what, kReasonBytes);
}

}  // namespace

std::string DescribeOffset(std::string_view text, std::size_t offset) {
    int line = 1;
    int column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return fmt::format("line {}, column {}", line, column);
}

bool ParseJsonText(std::string_view text, std::string_view file, Json& out, std::string& error) {
    if (const auto refusal = PreScan(text)) {
        error = fmt::format("{}: {}: {}", file, DescribeOffset(text, refusal->at), refusal->what);
        out = Json();
        return false;
    }
    try {
        out = Json::parse(text);
        return true;
    } catch (const Json::parse_error& e) {
        // The library reports the byte just past the problem; point at the problem itself.
        const std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
        error =
            fmt::format("{}: {}: malformed JSON: {}", file, DescribeOffset(text, at), Reason(e));
    } catch (const Json::exception& e) {
        // The scan above leaves nothing the library throws on but malformed text; should a
        // newer library find something more, it is still a refusal, not a crash.
        error = fmt::format("{}: cannot be read as JSON: {}", file, Reason(e));
    }
    out = Json();
    return false;
}

}  // namespace engine
