#include "engine/input/key.h"

#include <array>

#include "engine/core/ascii.h"

namespace engine {
namespace {

// Indexed by the enum value, so the order here must follow the enum; the check below catches a
// key added to the enum without a name.
constexpr std::array<const char*, kKeyCount> kCanonicalNames = {
    "None",
    // clang-format off
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4",
    "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Space", "Return", "Escape", "Backspace", "Tab",
    "LeftArrow", "RightArrow", "UpArrow", "DownArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    // clang-format on
};

constexpr bool EveryKeyNamed() {
    for (const char* name : kCanonicalNames) {
        if (name == nullptr) return false;
    }
    return true;
}
static_assert(EveryKeyNamed(), "a key was added to the enum without a canonical name");

struct Alias {
    std::string_view name;
    Key key;
};

constexpr Alias kAliases[] = {
    {"left", Key::LeftArrow},  {"right", Key::RightArrow}, {"up", Key::UpArrow},
    {"down", Key::DownArrow},  {"esc", Key::Escape},       {"enter", Key::Return},
    {"shift", Key::LeftShift}, {"ctrl", Key::LeftControl}, {"control", Key::LeftControl},
    {"alt", Key::LeftAlt},     {"0", Key::Alpha0},         {"1", Key::Alpha1},
    {"2", Key::Alpha2},        {"3", Key::Alpha3},         {"4", Key::Alpha4},
    {"5", Key::Alpha5},        {"6", Key::Alpha6},         {"7", Key::Alpha7},
    {"8", Key::Alpha8},        {"9", Key::Alpha9},
};

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    // Start after None: it names the absence of a key, not one a script could press.
    for (std::size_t i = 1; i < kCanonicalNames.size(); ++i) {
        if (EqualsIgnoreCase(name, kCanonicalNames[i])) return static_cast<Key>(i);
    }
    for (const Alias& alias : kAliases) {
        if (EqualsIgnoreCase(name, alias.name)) return alias.key;
    }
    return std::nullopt;
}

const char* KeyName(Key key) {
    const auto index = static_cast<std::size_t>(key);
    return index < kCanonicalNames.size() ? kCanonicalNames[index] : "?";
}

}  // namespace engine
