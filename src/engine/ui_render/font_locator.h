#pragma once
// Where the UI's font comes from: the game draws its text in DejaVu Sans, the system's copy.
//
//   std::filesystem::path file = FindFontFile(settings.fontFile);
//
// In order, the first that names an existing file:
//   1. `setting` (the game's setting or command line), when not empty
//   2. the HS_FONT environment variable, when set
//   3. what fontconfig's `fc-match` picks for "DejaVu Sans" (run without a shell)
//   4. /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf, where Debian's fonts-dejavu-core puts it
// A setting or HS_FONT that names no file is logged and passed over, so a stale setting costs
// the player nothing but the log line. An empty path comes back when nothing was found.

#include <filesystem>
#include <string_view>

namespace engine {

std::filesystem::path FindFontFile(const std::filesystem::path& setting = {});

// The file fontconfig matches for `pattern` (as `fc-match -f %{file} PATTERN` prints it); empty
// when fc-match is missing or fails.
std::filesystem::path FontconfigMatch(std::string_view pattern);

inline constexpr const char* kFallbackFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace engine
