#include "engine/core/text_excerpt.h"

#include <algorithm>

namespace engine {
namespace {

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// `at` moved back to the start of the character it falls in.
std::size_t BackToBoundary(std::string_view text, std::size_t at) {
    while (at > 0 && at < text.size() && IsContinuation(text[at]))
        --at;
    return at;
}

}  // namespace

std::string Shorten(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    std::string out(text.substr(0, BackToBoundary(text, maxBytes)));
    out += "...";
    return out;
}

std::string ExcerptAround(std::string_view text, std::size_t offset, std::size_t width) {
    offset = std::min(offset, text.size());
    if (text.size() <= width) {
        return std::string(text);
    }
    // The place sits a third of the way in: what led to it matters more than what follows.
    const std::size_t before = width / 3;
    std::size_t from = offset > before ? offset - before : 0;
    from = BackToBoundary(text, std::min(from, text.size() - width));
    const std::size_t to = BackToBoundary(text, std::min(text.size(), from + width));
    std::string out;
    if (from > 0) out += "...";
    out.append(text.substr(from, to - from));
    if (to < text.size()) out += "...";
    return out;
}

}  // namespace engine
