#include "engine/audio/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace engine {
namespace {

// Channel bookkeeping shared with SDL_mixer's finished callback, which runs on the audio thread
// (or inside Mix_HaltChannel on ours) and is a plain function, hence file-wide. A voice id is
// its serial number shifted past the channel it plays on.
std::array<std::atomic<std::uint32_t>, MixerAudio::kChannels> startedSerial{};
std::array<std::atomic<std::uint32_t>, MixerAudio::kChannels> finishedSerial{};
std::atomic<std::uint64_t> finishedCount{0};
bool deviceOpen = false;  // main thread only

constexpr int kChannelBits = 8;
static_assert(MixerAudio::kChannels <= (1 << kChannelBits), "a channel must fit its bits");

void SDLCALL OnChannelFinished(int channel) {
    if (channel < 0 || channel >= MixerAudio::kChannels) return;
    const auto index = static_cast<std::size_t>(channel);
    finishedSerial[index].store(startedSerial[index].load());
    finishedCount.fetch_add(1);
}

VoiceId MakeVoice(std::uint32_t serial, int channel) {
    return (static_cast<VoiceId>(serial) << kChannelBits) | static_cast<VoiceId>(channel);
}

int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void PutLittleEndian(std::vector<Uint8>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<Uint8>((value >> (8 * i)) & 0xffu));
}

// The clip as a WAV file in memory, so SDL_mixer converts it to whatever format the device
// opened with (rate, channels, sample type may all differ from what was asked for).
std::vector<Uint8> WavFile(const AudioClip& clip) {
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate);
    std::vector<Uint8> out;
    out.reserve(44 + dataBytes);
    const auto tag = [&](const char* fourCc) { out.insert(out.end(), fourCc, fourCc + 4); };
    tag("RIFF");
    PutLittleEndian(out, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    PutLittleEndian(out, 16, 4);        // size of the format block
    PutLittleEndian(out, 1, 2);         // PCM
    PutLittleEndian(out, 1, 2);         // mono
    PutLittleEndian(out, rate, 4);      // samples per second
    PutLittleEndian(out, rate * 2, 4);  // bytes per second
    PutLittleEndian(out, 2, 2);         // bytes per sample frame
    PutLittleEndian(out, 16, 2);        // bits per sample
    tag("data");
    PutLittleEndian(out, dataBytes, 4);
    for (std::int16_t sample : clip.samples)
        PutLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
    return out;
}

// Starts SDL's audio and the mixer on whatever driver SDL picks now. False with `failure`.
bool OpenMixer(std::string& driver, std::string& failure) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        driver = "none";
        failure = SDL_GetError();
        return false;
    }
    const char* current = SDL_GetCurrentAudioDriver();
    driver = current != nullptr ? current : "none";
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        failure = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::Open() {
    if (deviceOpen) {
        Log::Error("audio: SDL_mixer is already open; a second MixerAudio was refused");
        return nullptr;
    }
    std::string driver;
    std::string failure;
    if (!OpenMixer(driver, failure)) {
        Log::Warning(fmt::format(
            "audio: the sound device did not open ({}: {}); falling back to SDL's dummy driver, "
            "so the game runs silent",
            driver, failure));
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

    Mix_AllocateChannels(kChannels);
    for (std::size_t i = 0; i < startedSerial.size(); ++i) {
        startedSerial[i].store(0);
        finishedSerial[i].store(0);
    }
    finishedCount.store(0);
    Mix_ChannelFinished(OnChannelFinished);
    deviceOpen = true;

    int frequency = 0;
    int channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    Log::Info(fmt::format("audio: SDL_mixer on the '{}' driver, {} Hz, {} output channels", driver,
                          frequency, channels));
    return std::unique_ptr<MixerAudio>(new MixerAudio(driver));
}

MixerAudio::MixerAudio(std::string driver)
    : driver_(std::move(driver)), name_("SDL_mixer (" + driver_ + ")") {}

MixerAudio::~MixerAudio() {
    Mix_HaltChannel(-1);
    Mix_ChannelFinished(nullptr);
    for (auto& [name, chunk] : chunks_)
        Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

Mix_Chunk* MixerAudio::ChunkFor(const AudioClip& clip) {
    if (auto it = chunks_.find(clip.name); it != chunks_.end()) return it->second;
    const std::vector<Uint8> wav = WavFile(clip);
    Mix_Chunk* chunk =
        Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (chunk == nullptr) {
        Log::Warning(fmt::format("audio: cannot convert '{}' for the device: {}", clip.name,
                                 Mix_GetError()));
        return nullptr;
    }
    chunks_.emplace(clip.name, chunk);
    return chunk;
}

VoiceId MixerAudio::Play(const AudioClip& clip, float volume, bool loop) {
    if (!clip.IsValid()) {
        Log::Warning(fmt::format("audio: cannot play '{}': the clip has no sound", clip.name));
        return kNoVoice;
    }
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk == nullptr) return kNoVoice;

    // Our own choice of channel, so its serial is in place before the sound can end.
    int channel = -1;
    for (int c = 0; c < kChannels; ++c) {
        if (Mix_Playing(c) == 0) {
            channel = c;
            break;
        }
    }
    if (channel < 0) {
        if (!warnedBusy_) {
            warnedBusy_ = true;
            Log::Warning(fmt::format(
                "audio: all {} channels are busy; '{}' and further sounds are dropped until one "
                "ends",
                kChannels, clip.name));
        }
        return kNoVoice;
    }
    std::uint32_t serial = nextSerial_++;
    if (serial == 0) serial = nextSerial_++;  // 0 marks "never started"
    const auto index = static_cast<std::size_t>(channel);
    startedSerial[index].store(serial);
    Mix_Volume(channel, MixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        finishedSerial[index].store(serial);
        Log::Warning(fmt::format("audio: cannot play '{}': {}", clip.name, Mix_GetError()));
        return kNoVoice;
    }
    warnedBusy_ = false;
    return MakeVoice(serial, channel);
}

int MixerAudio::ChannelOf(VoiceId voice) const {
    const auto channel = static_cast<int>(voice & ((1u << kChannelBits) - 1));
    const auto serial = static_cast<std::uint32_t>(voice >> kChannelBits);
    if (serial == 0 || channel >= kChannels) return -1;
    if (startedSerial[static_cast<std::size_t>(channel)].load() != serial) return -1;
    return channel;
}

void MixerAudio::Stop(VoiceId voice) {
    if (!IsPlaying(voice)) return;
    Mix_HaltChannel(ChannelOf(voice));
}

void MixerAudio::SetVolume(VoiceId voice, float volume) {
    if (!IsPlaying(voice)) return;
    Mix_Volume(ChannelOf(voice), MixVolume(volume));
}

bool MixerAudio::IsPlaying(VoiceId voice) const {
    const int channel = ChannelOf(voice);
    if (channel < 0) return false;
    const auto serial = static_cast<std::uint32_t>(voice >> kChannelBits);
    return finishedSerial[static_cast<std::size_t>(channel)].load() != serial;
}

void MixerAudio::StopAll() {
    Mix_HaltChannel(-1);
}

std::uint64_t MixerAudio::FinishedCount() const {
    return finishedCount.load();
}

}  // namespace engine
