#pragma once
// The names that data files use for the files of a folder (prefabs, sprites): "ui/button",
// "Car Bull". A name is parts of letters, digits, spaces, '_', '-' and '.', joined by '/', none
// empty and none starting with '.', so that a name read from scene data never leaves its folder
// ("..", "/etc", "ui//x" and "a\b" are not names). A name has at most kLongestAssetName bytes,
// so that a file made from it (a folder, the name, ".json") stays within what a file system
// takes.

#include <cstddef>
#include <string_view>

namespace engine {

inline constexpr std::size_t kLongestAssetName = 200;

bool IsAssetName(std::string_view name);

}  // namespace engine
