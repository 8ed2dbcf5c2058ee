#pragma once
// The mixing of MixerAudio, without SDL: up to kVoices voices of mono clips, each resampled to the
// output rate at its own pitch, scaled by its volume and its group's gain, summed into 16-bit
// frames of any number of channels. MixerAudio keeps one behind a lock and calls Mix from
// SDL_mixer's music hook on the audio thread; everything else is called on the main thread.
//
//   engine::VoiceMixer mixer(44100);
//   engine::VoiceId v = mixer.Play(clip, {.pitch = 2.0f, .loop = true});
//   mixer.Mix(out, frames, /*channels=*/2);   // out: frames × 2 samples
//
// Resampling: each voice keeps a fractional read position in its clip and steps it by pitch ×
// clip rate / output rate per output frame, reading between two samples linearly (a loop reads
// across its seam into its first sample). A change of pitch changes the step from the next
// frame, so the voice goes on from where it is. A change of gain (volume, group, mute) is ramped
// over the next kBlock frames (about 6 ms) instead of jumping, which would click. While paused,
// Mix writes silence and no position moves.
//
// Not thread-safe: the caller serialises every call. Mix allocates nothing; Play converts a clip
// the first time it sees its name and keeps it until the mixer goes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"

namespace engine {

class VoiceMixer {
public:
    static constexpr int kVoices = 16;
    // Frames mixed per pass over the voices; a gain change is ramped over one.
    static constexpr std::size_t kBlock = 256;

    explicit VoiceMixer(int outputRate);
    VoiceMixer(const VoiceMixer&) = delete;
    VoiceMixer& operator=(const VoiceMixer&) = delete;

    int OutputRate() const { return outputRate_; }

    // The AudioDevice calls, with the same meanings (audio_device.h). Play returns kNoVoice
    // (without a log line: the caller words it) when every voice is busy or the clip is invalid.
    VoiceId Play(const AudioClip& clip, const VoiceSettings& settings);
    void Stop(VoiceId voice);
    void SetVolume(VoiceId voice, float volume);
    void SetPitch(VoiceId voice, float pitch);
    void SetGroup(VoiceId voice, AudioGroup group);
    bool IsPlaying(VoiceId voice) const;
    void StopAll();
    void SetGroupGain(AudioGroup group, float gain);
    void SetPaused(bool paused) { paused_ = paused; }
    bool IsPaused() const { return paused_; }

    // Writes `frames` frames of `channels` interleaved samples (every channel the same) and lets
    // the voices move on by as much.
    void Mix(std::int16_t* out, int frames, int channels);

    // Voices that have ended, by themselves or stopped.
    std::uint64_t FinishedCount() const { return finished_; }
    // Frames written by Mix, silent ones included.
    std::uint64_t FramesMixed() const { return framesMixed_; }

private:
    struct Sound {
        int rate = 0;
        std::vector<float> samples;  // -1..1
    };
    struct Voice {
        std::uint32_t serial = 0;  // 0: free
        const Sound* sound = nullptr;
        double position = 0.0;  // in the clip's samples
        VoiceSettings settings;
        float gain = 0.0f;  // heard at the end of the last Mix: volume × group gain
    };

    const Sound* SoundFor(const AudioClip& clip);
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    float TargetGain(const Voice& voice) const;
    void End(Voice& voice);
    // Adds `voice` into block_[0, frames), ramping its gain from where it was to its target.
    void MixVoice(Voice& voice, std::size_t frames);

    int outputRate_;
    std::array<Voice, kVoices> voices_{};
    std::array<float, kAudioGroupCount> gains_{1.0f, 1.0f, 1.0f};
    std::map<std::string, Sound, std::less<>> sounds_;
    std::array<float, kBlock> block_{};
    std::uint32_t nextSerial_ = 1;
    std::uint64_t finished_ = 0;
    std::uint64_t framesMixed_ = 0;
    bool paused_ = false;
};

}  // namespace engine
