#pragma once
// The audio device of headless runs: nothing is heard, everything is written down, so tests and
// scripts can check what would have played, in which group, at what volume and pitch, and when
// the game's audio was paused.
//
// Implements (AudioDevice):
//   [x] Play, Stop, StopAll, SetVolume, SetPitch, SetGroup, IsPlaying
//   [x] the groups' gains and pause, as the listener sets them; what each voice is heard at
//   [x] a record of every play, stop and change, with the clip's name, group, volume and pitch
//   [x] clips that end: Advance(seconds) lets time pass; a one-shot ends when its clip has, at its
//       pitch (twice as soon at 2), and not while paused
//   [ ] sound
//
//   engine::NullAudio audio;
//   engine::VoiceId v = audio.Play(*engine::FindClip("click"), {.volume = 0.5f});
//   audio.Records().back();   // {Play, "click", 0.5, loop false, v, effects, pitch 1}
//   audio.SetGroupGain(engine::AudioGroup::Effects, 0.5f);
//   audio.Heard(v);           // 0.25
//   audio.Advance(1.0);       // the click is over: IsPlaying(v) is false
//
// Without Advance nothing ends on its own; the engine advances its recorder by each frame's
// unscaled time, so that a headless run's one-shots end as they would be heard. The record keeps
// the latest kKeptRecords entries or more (older ones go half at a time, so that an hour of an
// engine's pitch changes does not fill the memory); PlayCount counts every play of a clip since
// the device opened.

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_device.h"

namespace engine {

class NullAudio final : public AudioDevice {
public:
    enum class Action { Play, Stop, Volume, Pitch, Group, GroupGain, Pause, Resume };
    struct Record {
        Action action;
        std::string clip;  // empty for GroupGain, Pause and Resume
        // The voice's own volume: played at (Play), changed to (Volume), had (the others); for
        // GroupGain the group's new gain.
        float volume;
        bool loop;
        VoiceId voice;  // kNoVoice for GroupGain, Pause and Resume
        AudioGroup group;
        float pitch;
    };
    // A voice that is playing, as the device was last told.
    struct Voice {
        VoiceId id;
        std::string clip;
        float volume;
        float pitch;
        AudioGroup group;
        bool loop;
        double remaining;  // seconds of a one-shot's clip left, at pitch 1
    };

    std::string_view Name() const override { return "null"; }
    VoiceId Play(const AudioClip& clip, const VoiceSettings& settings) override;
    // Stopping a voice that is not playing records nothing; so do setters that change nothing.
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetGroup(VoiceId voice, AudioGroup group) override;
    bool IsPlaying(VoiceId voice) const override;
    void StopAll() override;
    void SetGroupGain(AudioGroup group, float gain) override;
    void SetPaused(bool paused) override;
    bool IsPaused() const override { return paused_; }

    // Lets `seconds` of sound go by: one-shots whose clip is over end (recorded as nothing: a
    // sound that ends by itself is not stopped). Paused, nothing moves.
    void Advance(double seconds);

    // The playing voice, or null.
    const Voice* Find(VoiceId voice) const;
    // What a playing voice is heard at: its volume × its group's gain (0 when it is not
    // playing). A pause silences it without changing this.
    float Heard(VoiceId voice) const;
    float GroupGain(AudioGroup group) const { return gains_[IndexOf(group)]; }

    static constexpr std::size_t kKeptRecords = 4096;
    const std::vector<Record>& Records() const { return records_; }
    // How many times `clip` was played since the device opened.
    std::size_t PlayCount(std::string_view clip) const;
    void ClearRecords() { records_.clear(); }
    std::size_t PlayingCount() const { return voices_.size(); }

private:
    Voice* FindPlaying(VoiceId voice);
    void Write(Action action, const Voice& voice);
    void WriteDevice(Action action, AudioGroup group, float gain);
    void MakeRoom();

    std::vector<Voice> voices_;  // the playing ones
    std::vector<Record> records_;
    std::map<std::string, std::size_t, std::less<>> plays_;
    std::array<float, kAudioGroupCount> gains_{1.0f, 1.0f, 1.0f};
    VoiceId nextVoice_ = 1;
    bool paused_ = false;
};

}  // namespace engine
