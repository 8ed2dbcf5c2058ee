/*
 * Turns groups into their words and back through two tables that run in parallel.
 */
#include "engine/audio/audio_group.h"

namespace engine {
namespace {

// Entry i names kGroups[i], and both follow the enum's order because ToString indexes by its
// value.
constexpr std::array<std::string_view, kAudioGroupCount> kNames = {"music", "effects", "interface"};
constexpr std::array<AudioGroup, kAudioGroupCount> kGroups = {
    AudioGroup::Music, AudioGroup::Effects, AudioGroup::Interface};

}  // namespace

std::string_view ToString(AudioGroup group) {
    const std::size_t i = IndexOf(group);
    // A value cast from outside the enum, such as 3, must not index the table.
    return i < kNames.size() ? kNames[i] : std::string_view("unknown");
}

std::optional<AudioGroup> ParseAudioGroup(std::string_view text) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == text) return kGroups[i];
    }
    return std::nullopt;
}

const std::array<AudioGroup, kAudioGroupCount>& AllAudioGroups() {
    return kGroups;
}

}  // namespace engine
