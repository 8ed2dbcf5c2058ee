#include "engine/audio/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/stderr_capture.h"

namespace engine {
namespace {

bool deviceOpen = false;  // SDL_mixer is the process's; main thread only

// Starts SDL's audio and the mixer on whatever driver SDL picks now. False with `failure`.
bool OpenMixer(std::string& driver, std::string& failure) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        driver = "none";
        failure = SDL_GetError();
        return false;
    }
    const char* current = SDL_GetCurrentAudioDriver();
    driver = current != nullptr ? current : "none";
    // 16-bit samples exactly (the hook writes them); the rate and the channels may be what the
    // device prefers.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        failure = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

struct MixerHook {
    static void SDLCALL Fill(void* self, Uint8* stream, int bytes) {
        static_cast<MixerAudio*>(self)->Fill(stream, bytes);
    }
};

int FoldAlsaComplaints(std::string_view printed, std::string& others) {
    int complaints = 0;
    while (!printed.empty()) {
        const std::size_t end = printed.find('\n');
        const std::string_view line =
            printed.substr(0, end == std::string_view::npos ? printed.size() : end + 1);
        printed.remove_prefix(line.size());
        if (line.rfind("ALSA lib ", 0) == 0) {
            ++complaints;
        } else {
            others.append(line);
        }
    }
    return complaints;
}

std::unique_ptr<MixerAudio> MixerAudio::Open() {
    if (deviceOpen) {
        Log::Error("audio: SDL_mixer is already open; a second MixerAudio was refused");
        return nullptr;
    }
    std::string driver;
    std::string failure;
    // A machine without a sound card makes ALSA print its complaints on standard error, eight
    // lines of them: they are counted into the one warning below instead.
    StderrCapture capture;
    const bool opened = OpenMixer(driver, failure);
    const std::string printed = capture.Release();
    if (opened) StderrCapture::Print(printed);
    if (!opened) {
        std::string others;
        const int complaints = FoldAlsaComplaints(printed, others);
        StderrCapture::Print(others);
        Log::Warning(fmt::format(
            "audio: the sound device did not open ({}: {}{}); falling back to SDL's dummy driver, "
            "so the game runs silent",
            driver, failure,
            complaints > 0
                ? fmt::format("; the sound library printed {} lines of complaints", complaints)
                : std::string()));
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        // Someone else may hold the audio subsystem open, which our init would only count:
        // switch its driver directly then.
        if (SDL_WasInit(SDL_INIT_AUDIO) != 0) SDL_AudioInit("dummy");
        const bool opened = OpenMixer(driver, failure);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!opened) {
            Log::Error(fmt::format(
                "audio: not even SDL's dummy driver opened ({}); nothing will play", failure));
            return nullptr;
        }
    }

    int frequency = 0;
    int channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    if (format != AUDIO_S16SYS || frequency <= 0 || channels <= 0) {
        Log::Error(fmt::format(
            "audio: SDL_mixer opened with format {:#x}, {} Hz, {} channels, which we cannot mix "
            "into; nothing will play",
            format, frequency, channels));
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    deviceOpen = true;
    std::unique_ptr<MixerAudio> audio(new MixerAudio(driver, frequency, channels));
    Mix_HookMusic(&MixerHook::Fill, audio.get());
    Log::Info(fmt::format("audio: SDL_mixer on the '{}' driver, {} Hz, {} output channels", driver,
                          frequency, channels));
    return audio;
}

MixerAudio::MixerAudio(std::string driver, int rate, int channels)
    : driver_(std::move(driver)),
      name_("SDL_mixer (" + driver_ + ")"),
      channels_(channels),
      mixer_(rate) {}

MixerAudio::~MixerAudio() {
    // Takes SDL's audio lock: once it returns, the hook is not running and will not again.
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

void MixerAudio::Fill(std::uint8_t* stream, int bytes) {
    const int frameBytes = channels_ * static_cast<int>(sizeof(std::int16_t));
    const int frames = bytes / frameBytes;
    // The stream is 16-bit aligned (SDL allocates it); copy-free writing is fine.
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    std::lock_guard<std::mutex> hold(lock_);
    mixer_.Mix(out, frames, channels_);
    // A partial frame cannot happen with a 16-bit format, but never leave noise behind.
    std::memset(stream + frames * frameBytes, 0, static_cast<std::size_t>(bytes % frameBytes));
}

VoiceId MixerAudio::Play(const AudioClip& clip, const VoiceSettings& settings) {
    if (!clip.IsValid()) {
        Log::Warning(fmt::format("audio: cannot play '{}': the clip has no sound", clip.name));
        return kNoVoice;
    }
    VoiceId voice = kNoVoice;
    {
        std::lock_guard<std::mutex> hold(lock_);
        voice = mixer_.Play(clip, settings);
    }
    if (voice == kNoVoice) {
        if (!warnedBusy_) {
            warnedBusy_ = true;
            Log::Warning(fmt::format(
                "audio: all {} voices are busy; '{}' and further sounds are dropped until one "
                "ends",
                kVoices, clip.name));
        }
        return kNoVoice;
    }
    warnedBusy_ = false;
    return voice;
}

void MixerAudio::Stop(VoiceId voice) {
    std::lock_guard<std::mutex> hold(lock_);
    mixer_.Stop(voice);
}

void MixerAudio::SetVolume(VoiceId voice, float volume) {
    std::lock_guard<std::mutex> hold(lock_);
    mixer_.SetVolume(voice, volume);
}

void MixerAudio::SetPitch(VoiceId voice, float pitch) {
    std::lock_guard<std::mutex> hold(lock_);
    mixer_.SetPitch(voice, pitch);
}

void MixerAudio::SetGroup(VoiceId voice, AudioGroup group) {
    std::lock_guard<std::mutex> hold(lock_);
    mixer_.SetGroup(voice, group);
}

bool MixerAudio::IsPlaying(VoiceId voice) const {
    std::lock_guard<std::mutex> hold(lock_);
    return mixer_.IsPlaying(voice);
}

void MixerAudio::StopAll() {
    std::lock_guard<std::mutex> hold(lock_);
    mixer_.StopAll();
}

void MixerAudio::SetGroupGain(AudioGroup group, float gain) {
    std::lock_guard<std::mutex> hold(lock_);
    mixer_.SetGroupGain(group, gain);
}

void MixerAudio::SetPaused(bool paused) {
    std::lock_guard<std::mutex> hold(lock_);
    mixer_.SetPaused(paused);
}

bool MixerAudio::IsPaused() const {
    std::lock_guard<std::mutex> hold(lock_);
    return mixer_.IsPaused();
}

std::uint64_t MixerAudio::FinishedCount() const {
    std::lock_guard<std::mutex> hold(lock_);
    return mixer_.FinishedCount();
}

std::uint64_t MixerAudio::FramesMixed() const {
    std::lock_guard<std::mutex> hold(lock_);
    return mixer_.FramesMixed();
}

}  // namespace engine
