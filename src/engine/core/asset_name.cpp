/*
 * Accepts or refuses a name in one pass, cutting it at each '/' and testing every part by itself.
 */
#include "engine/core/asset_name.h"

#include <algorithm>

namespace engine {
namespace {

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '_' || c == '-' || c == '.';
}

}  // namespace

bool IsAssetName(std::string_view name) {
    if (name.empty() || name.size() > kLongestAssetName) return false;
    std::size_t start = 0;
    // With <=, "ui/" gets a last round at start 3, where the empty part is refused; "ui" leaves
    // the loop at start 3.
    while (start <= name.size()) {
        const std::size_t slash = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, slash - start);
        if (part.empty() || part.front() == '.') return false;
        if (!std::all_of(part.begin(), part.end(), IsNameChar)) return false;
        start = slash + 1;
    }
    return true;
}

}  // namespace engine
