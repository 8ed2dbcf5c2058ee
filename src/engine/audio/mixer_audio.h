#pragma once
// The audio device of windowed runs: SDL_mixer on SDL's default sound device, with the voices
// mixed by our own VoiceMixer (voice_mixer.h).
//
// Implements (AudioDevice):
//   [x] Play, Stop, StopAll, SetVolume, SetPitch, SetGroup, IsPlaying on kVoices voices
//   [x] pitch 0.25..4, changed on a playing voice from where it is
//   [x] the groups' gains, applied to playing voices within a few milliseconds, ramped
//   [x] pause: silence with every voice held in place; a Play during it waits at its start
//   [x] clips converted once (first play), kept until the device closes
//   [x] a machine without a sound card: falls back to SDL's dummy driver (silent, but it plays
//       in real time, so sounds still end when they should), and logs which driver it got
//   [ ] streamed music (the game's music is a short clip that loops), 3D positioning
//
//   std::unique_ptr<engine::MixerAudio> audio = engine::MixerAudio::Open();
//   if (!audio) ...;   // not even the dummy driver: logged; use NullAudio
//
// Why our own mixing: SDL_mixer plays its chunks at their own rate and has no pitch control, and
// changing the pitch of a sound that is playing cannot be done by swapping in a resampled chunk
// (a chunk cannot be started part-way). So SDL_mixer opens the device, converts to whatever it
// opened with and runs the audio thread, and its music hook (Mix_HookMusic) hands us the whole
// output buffer, which VoiceMixer fills: every voice resampled at its pitch, scaled by its volume
// and its group's gain. SDL_mixer's own channels and music stay unused. The main thread and the
// hook share the VoiceMixer under one mutex; a call from the main thread waits at most for one
// buffer's mixing (a fraction of a millisecond).
//
// SDL_mixer is one per process, so only one MixerAudio may be open at a time. It starts SDL's
// audio subsystem itself and shuts it down when it closes.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/audio/audio_device.h"
#include "engine/audio/voice_mixer.h"

namespace engine {

class MixerAudio final : public AudioDevice {
public:
    static constexpr int kVoices = VoiceMixer::kVoices;

    // The default device, else the dummy driver; nullptr (logged) when neither opens or another
    // MixerAudio is open.
    static std::unique_ptr<MixerAudio> Open();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    std::string_view Name() const override { return name_; }
    // SDL's audio driver in use: "pulseaudio", "alsa", "dummy", "disk", ...
    std::string_view Driver() const { return driver_; }
    // The device's frames per second and channels per frame, as it opened.
    int OutputRate() const { return mixer_.OutputRate(); }
    int OutputChannels() const { return channels_; }

    // Plays on a free voice; kNoVoice (warned once) when all kVoices are busy.
    VoiceId Play(const AudioClip& clip, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetGroup(VoiceId voice, AudioGroup group) override;
    bool IsPlaying(VoiceId voice) const override;
    void StopAll() override;
    void SetGroupGain(AudioGroup group, float gain) override;
    void SetPaused(bool paused) override;
    bool IsPaused() const override;

    // Sounds that have ended, by themselves or stopped, since the device opened.
    std::uint64_t FinishedCount() const;
    // Frames handed to the device since it opened, silent ones included: where in the output
    // stream the next change takes effect.
    std::uint64_t FramesMixed() const;

private:
    friend struct MixerHook;  // SDL_mixer's music hook, on the audio thread
    MixerAudio(std::string driver, int rate, int channels);
    void Fill(std::uint8_t* stream, int bytes);

    std::string driver_;
    std::string name_;
    int channels_;
    mutable std::mutex lock_;  // guards mixer_ between the main thread and the audio thread
    VoiceMixer mixer_;
    bool warnedBusy_ = false;
};

// Splits what the audio back-end printed on standard error while the device opened into ALSA's
// complaints, counted (a machine without a sound card gets eight of them), and anything else,
// appended to `others` as it was.
int FoldAlsaComplaints(std::string_view printed, std::string& others);

}  // namespace engine
