#pragma once
// Reading the JSON text of a data file: the build list, scenes, prefabs and sprites' sidecars
// all come through here, so that a damaged or hostile file is refused the same way everywhere.
//
//   nlohmann::json root;
//   std::string error;
//   if (!ParseJsonText(text, path.string(), root, error)) { Log::Error(error); return false; }
//
// Refused, each with "FILE: line L, column C: ..." in `error`:
//   - malformed JSON (the reason as the JSON library gives it);
//   - arrays and objects nested deeper than kMaxJsonDepth (found before the library builds
//     anything, so that no later walk over the value can run out of stack);
//   - numbers too large for a double (1e400), which the library would throw on.
// Nothing is thrown.

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Far deeper than any file of the game (a scene's button calls sit about 8 levels down).
inline constexpr int kMaxJsonDepth = 64;

bool ParseJsonText(std::string_view text, std::string_view file, nlohmann::json& out,
                   std::string& error);

// "line L, column C" of a byte offset into text (both 1-based).
std::string DescribeOffset(std::string_view text, std::size_t offset);

}  // namespace engine
