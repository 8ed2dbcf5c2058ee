#pragma once
// The audio device of headless runs: nothing is heard, everything is written down, so tests and
// scripts can check what would have played, at what volume, and when it stopped.
//
// Implements (AudioDevice):
//   [x] Play, Stop, StopAll, SetVolume, IsPlaying
//   [x] a record of every play, stop and volume change, with the clip's name and the volume
//   [x] clips that end: Advance(seconds) lets time pass; a one-shot ends when its clip has
//   [ ] sound
//
//   engine::NullAudio audio;
//   engine::VoiceId v = audio.Play(*engine::FindClip("click"), 0.5f, false);
//   audio.Records().back();   // {Play, "click", 0.5, loop false, v}
//   audio.Advance(1.0);       // the click is over: IsPlaying(v) is false
//
// Without Advance nothing ends on its own: a headless run has no clock of sound.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_device.h"

namespace engine {

class NullAudio final : public AudioDevice {
public:
    enum class Action { Play, Stop, Volume };
    struct Record {
        Action action;
        std::string clip;
        float volume;  // played at (Play), changed to (Volume), had (Stop)
        bool loop;
        VoiceId voice;
    };

    std::string_view Name() const override { return "null"; }
    VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
    // Stopping a voice that is not playing records nothing.
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    void StopAll() override;

    // Lets `seconds` of sound go by: one-shots whose clip is over end (recorded as nothing: a
    // sound that ends by itself is not stopped).
    void Advance(double seconds);

    const std::vector<Record>& Records() const { return records_; }
    void ClearRecords() { records_.clear(); }
    std::size_t PlayingCount() const { return voices_.size(); }

private:
    struct Voice {
        VoiceId id;
        std::string clip;
        float volume;
        bool loop;
        double remaining;  // seconds of a one-shot left
    };
    Voice* Find(VoiceId voice);

    std::vector<Voice> voices_;  // the playing ones
    std::vector<Record> records_;
    VoiceId nextVoice_ = 1;
};

}  // namespace engine
