#pragma once
// Writing numbers into text labels from per-frame code without allocating: format into a small
// buffer on the stack, and touch the label only when its text changes.
//
//   game::SetLabelText(coinz.Get(), game::FormatLabel(buffer, "{}", coins));

#include <array>
#include <string_view>

#include <fmt/format.h>

#include "engine/ui/text.h"

namespace game {

using LabelBuffer = std::array<char, 64>;

// Formats into `buffer` (cut at its size) and returns the text written.
template <class... Args>
std::string_view FormatLabel(LabelBuffer& buffer, fmt::format_string<Args...> format,
                             Args&&... args) {
    const auto result =
        fmt::format_to_n(buffer.data(), buffer.size(), format, std::forward<Args>(args)...);
    const std::size_t written = result.size < buffer.size() ? result.size : buffer.size();
    return std::string_view(buffer.data(), written);
}

// Sets the label's text when it differs; a missing label is skipped.
inline void SetLabelText(engine::Text* label, std::string_view text) {
    if (label && label->GetText() != text) label->SetText(text);
}

}  // namespace game
