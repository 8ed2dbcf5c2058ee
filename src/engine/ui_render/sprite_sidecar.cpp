/*
 * Turns a sidecar's JSON text into border insets. The root must be an object and the values are
 * gathered in a local result, which reaches the caller only once everything has passed. The first
 * problem met writes its message and ends the parse.
 */
#include "engine/ui_render/sprite_sidecar.h"

#include <array>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/field_codec.h"
#include "engine/core/json_text.h"

namespace engine {
namespace {

// The order matches both the JSON array and the pointer table in the parser, and the length is the
// number of values demanded.
constexpr std::array<const char*, 4> kSides = {"left", "bottom", "right", "top"};
// Far beyond any picture the atlas takes; keeps the sums below from overflowing.
constexpr double kLargestInset = 65536.0;

}  // namespace

bool ParseSpriteSidecar(std::string_view text, std::string_view file, SpriteSidecar& out,
                        std::string& error) {
    Json root;
    if (!ParseJsonText(text, file, root, error)) return false;
    if (!root.is_object()) {
        error = fmt::format("{}: expected an object such as {{\"border\": [0, 0, 0, 0]}}, got {}",
                            file, detail::JsonKind(root));
        return false;
    }
    // An empty object is accepted: the loop does not run and the border stays at zero.
    SpriteSidecar read;
    for (const auto& [key, value] : root.items()) {
        if (key != "border") {
            error = fmt::format("{}: unknown key \"{}\" (a sprite's sidecar knows \"border\")",
                                file, key);
            return false;
        }
        if (!value.is_array() || value.size() != kSides.size()) {
            error = fmt::format("{}: border: expected [left, bottom, right, top], got {}", file,
                                value.is_array() ? fmt::format("{} values", value.size())
                                                 : detail::JsonKind(value));
            return false;
        }
        int* insets[] = {&read.border.left, &read.border.bottom, &read.border.right,
                         &read.border.top};
        for (std::size_t i = 0; i < kSides.size(); ++i) {
            const Json& inset = value[i];
            // Anything that is not a number becomes -1, so the one range test below refuses it
            // too. 12.0 passes as 12, while 12.5 fails because its floor is 12.
            const double v = inset.is_number() ? inset.get<double>() : -1.0;
            if (v < 0.0 || v > kLargestInset || v != std::floor(v)) {
                error = fmt::format(
                    "{}: border[{}] ({}): expected a whole number of pixels from 0 up, got {}",
                    file, i, kSides[i], inset.is_number() ? inset.dump() : detail::JsonKind(inset));
                return false;
            }
            *insets[i] = static_cast<int>(v);
        }
    }
    out = read;
    return true;
}

}  // namespace engine
