#pragma once
// The three groups every sound belongs to, so that a menu can switch the music off without
// silencing the buttons, or turn the game's effects down under the interface:
//
//   music      the menus' and the levels' music
//   effects    the game's sounds: engines, blows, groans, coins (an AudioSource's default)
//   interface  clicks of buttons and toggles
//
//   source.group = engine::AudioGroup::Music;
//   Service<engine::AudioListener>().SetMuted(engine::AudioGroup::Music, true);
//
// Each group has its own volume and mute under the listener's volume (audio_listener.h). Scene
// data and the automation name a group by the words above: "group": "music".

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/field_codec.h"

namespace engine {

enum class AudioGroup { Music, Effects, Interface };
inline constexpr std::size_t kAudioGroupCount = 3;

// "music", "effects", "interface".
std::string_view ToString(AudioGroup group);
// The group a word names (exactly as above); nothing for any other text.
std::optional<AudioGroup> ParseAudioGroup(std::string_view text);
// The groups in the order above, for loops over all of them.
const std::array<AudioGroup, kAudioGroupCount>& AllAudioGroups();

inline std::size_t IndexOf(AudioGroup group) {
    return static_cast<std::size_t>(group);
}

// Scene data and the automation read and show a group as its word, not as a number.
template <>
struct FieldCodec<AudioGroup> {
    static constexpr const char* kName = "audio group";
    static bool FromJson(AudioGroup& out, const Json& j, LoadContext&, std::string& error) {
        std::string word;
        if (!detail::ReadString(j, word, error)) {
            error = "expected \"music\", \"effects\" or \"interface\", got " + detail::JsonKind(j);
            return false;
        }
        return FromText(out, word, error);
    }
    static std::string ToText(AudioGroup v) { return std::string(ToString(v)); }
    static bool FromText(AudioGroup& out, std::string_view text, std::string& error) {
        if (const std::optional<AudioGroup> group = ParseAudioGroup(text)) {
            out = *group;
            return true;
        }
        return error = "expected \"music\", \"effects\" or \"interface\", got \"" +
                       std::string(text) + "\"",
               false;
    }
};

}  // namespace engine
