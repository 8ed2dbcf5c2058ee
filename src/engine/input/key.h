#pragma once
// The keyboard keys the engine knows, and the names scripts and bindings write them with.
//
//   std::optional<engine::Key> key = engine::KeyFromName("left");  // Key::LeftArrow
//   engine::KeyName(engine::Key::LeftArrow);                      // "LeftArrow"
//
// Names are matched without regard to case. Every key has one canonical name (what KeyName
// returns, and what logs and dumps print); a few keys also answer to the short names people type
// in scripts: "left" "right" "up" "down" for the arrows, "esc" for Escape, "enter" for Return,
// "0".."9" for Alpha0..Alpha9, and "shift" "ctrl" "control" "alt" for the left-hand modifiers.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class Key : std::uint8_t {
    None = 0,  // no key: what an unbound slot holds; never reported as held
    // clang-format off
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    // clang-format on
    Count  // not a key: the number of values above, for tables indexed by key
};

// How many values Key has, None included; a table indexed by key has this many slots.
inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

// The key called `name` (canonical name or alias, any case), or nothing when no key is called
// that. "None" is not a key you can press, so it is not found either.
std::optional<Key> KeyFromName(std::string_view name);

// The canonical name: "N", "Space", "LeftArrow", "F12", "Alpha0"; "None" for Key::None and "?"
// for a value outside the enum.
const char* KeyName(Key key);

}  // namespace engine
