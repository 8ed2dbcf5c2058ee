/*
 * Mixes a fixed set of voices into interleaved 16-bit output. Play claims a free slot and returns
 * an id that Find later resolves; the setters only store new values, which the next unpaused Mix
 * turns into sound. Mix works in blocks of at most kBlock frames, summing the voices as mono
 * floats in block_, then clamping the sum and copying it to each channel. Nothing here locks, so a
 * caller that mixes on another thread must hold its own lock around these calls.
 */
#include "engine/audio/voice_mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A voice id is its serial number shifted past the voice it plays on.
constexpr int kSlotBits = 8;
static_assert(VoiceMixer::kVoices <= (1 << kSlotBits), "a voice's slot must fit its bits");

// Serial 3 on slot 2 gives 3 * 256 + 2 = 770, which Find takes apart again. A reused slot gets a
// new serial, so an old id no longer matches it.
VoiceId MakeVoice(std::uint32_t serial, std::size_t slot) {
    return (static_cast<VoiceId>(serial) << kSlotBits) | static_cast<VoiceId>(slot);
}

}  // namespace

VoiceMixer::VoiceMixer(int outputRate) : outputRate_(outputRate > 0 ? outputRate : 44100) {}

// Converts a clip on first use and caches it by name, so a later clip of the same name gets the
// first one's samples. Voices hold the returned pointer while they play, so the entry must stay in
// place.
const VoiceMixer::Sound* VoiceMixer::SoundFor(const AudioClip& clip) {
    if (!clip.IsValid()) return nullptr;
    if (auto it = sounds_.find(clip.name); it != sounds_.end()) return &it->second;
    Sound sound;
    sound.rate = clip.sampleRate;
    sound.samples.reserve(clip.samples.size());
    for (std::int16_t s : clip.samples)
        sound.samples.push_back(static_cast<float>(s) / 32768.0f);
    return &sounds_.emplace(clip.name, std::move(sound)).first->second;
}

VoiceMixer::Voice* VoiceMixer::Find(VoiceId voice) {
    const auto slot = static_cast<std::size_t>(voice & ((VoiceId{1} << kSlotBits) - 1));
    const auto serial = static_cast<std::uint32_t>(voice >> kSlotBits);
    // Serial 0 is refused first, as it would otherwise match a free slot.
    if (serial == 0 || slot >= voices_.size() || voices_[slot].serial != serial) return nullptr;
    return &voices_[slot];
}

const VoiceMixer::Voice* VoiceMixer::Find(VoiceId voice) const {
    return const_cast<VoiceMixer*>(this)->Find(voice);
}

float VoiceMixer::TargetGain(const Voice& voice) const {
    return voice.settings.volume * gains_[IndexOf(voice.settings.group)];
}

VoiceId VoiceMixer::Play(const AudioClip& clip, const VoiceSettings& settings) {
    auto free =
        std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.serial == 0; });
    if (free == voices_.end()) return kNoVoice;
    const Sound* sound = SoundFor(clip);
    if (sound == nullptr) return kNoVoice;
    std::uint32_t serial = nextSerial_++;
    if (serial == 0) serial = nextSerial_++;  // 0 marks a free voice
    Voice& v = *free;
    v.serial = serial;
    v.sound = sound;
    v.position = 0.0;
    v.settings = VoiceSettings{ClampVolume(settings.volume), ClampPitch(settings.pitch),
                               settings.group, settings.loop};
    v.gain = TargetGain(v);  // a clip starts at silence: no ramp needed
    return MakeVoice(serial, static_cast<std::size_t>(free - voices_.begin()));
}

void VoiceMixer::End(Voice& voice) {
    voice.serial = 0;
    voice.sound = nullptr;
    ++finished_;
}

void VoiceMixer::Stop(VoiceId voice) {
    if (Voice* v = Find(voice)) End(*v);
}

void VoiceMixer::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = Find(voice)) v->settings.volume = ClampVolume(volume);
}

void VoiceMixer::SetPitch(VoiceId voice, float pitch) {
    if (Voice* v = Find(voice)) v->settings.pitch = ClampPitch(pitch);
}

void VoiceMixer::SetGroup(VoiceId voice, AudioGroup group) {
    if (Voice* v = Find(voice)) v->settings.group = group;
}

bool VoiceMixer::IsPlaying(VoiceId voice) const {
    return Find(voice) != nullptr;
}

void VoiceMixer::StopAll() {
    for (Voice& v : voices_) {
        if (v.serial != 0) End(v);
    }
}

void VoiceMixer::SetGroupGain(AudioGroup group, float gain) {
    gains_[IndexOf(group)] = ClampVolume(gain);
}

void VoiceMixer::MixVoice(Voice& voice, std::size_t frames) {
    const std::vector<float>& samples = voice.sound->samples;
    const std::size_t count = samples.size();
    const double length = static_cast<double>(count);
    // Source samples per output frame: a 22050 Hz clip on a 44100 Hz device steps by 0.5 at pitch
    // 1 and by 1 at pitch 2.
    const double step = static_cast<double>(voice.settings.pitch) * voice.sound->rate / outputRate_;
    const float from = voice.gain;
    const float to = TargetGain(voice);
    // The gain moves evenly and lands on its target at the last frame: from 1 to 0.5 over 4 frames
    // it is 0.875, 0.75, 0.625, 0.5. A sudden jump could be heard as a click.
    const float slope = (to - from) / static_cast<float>(frames);
    const bool loop = voice.settings.loop;
    for (std::size_t i = 0; i < frames; ++i) {
        const auto index = static_cast<std::size_t>(voice.position);
        const auto between = static_cast<float>(voice.position - static_cast<double>(index));
        const float a = samples[index];
        // Position 2.5 gives the midpoint of samples 2 and 3. After the last sample a loop blends
        // into its first one, a one-shot into silence.
        const float b = index + 1 < count ? samples[index + 1] : (loop ? samples[0] : 0.0f);
        block_[i] += (a + (b - a) * between) * (from + slope * static_cast<float>(i + 1));
        voice.position += step;
        if (voice.position >= length) {
            if (!loop) {
                End(voice);
                return;
            }
            // Keeping the overshoot stops the loop's timing from drifting, and fmod also copes
            // with a step longer than the whole clip.
            voice.position = std::fmod(voice.position, length);
        }
    }
    voice.gain = to;
}

void VoiceMixer::Mix(std::int16_t* out, int frames, int channels) {
    if (frames <= 0 || channels <= 0) return;
    framesMixed_ += static_cast<std::uint64_t>(frames);
    const auto width = static_cast<std::size_t>(channels);
    // Returning before MixVoice leaves positions and gains untouched, so each voice resumes where
    // it was.
    if (paused_) {
        std::fill(out, out + static_cast<std::size_t>(frames) * width, std::int16_t{0});
        return;
    }
    std::size_t done = 0;
    const auto total = static_cast<std::size_t>(frames);
    while (done < total) {
        const std::size_t n = std::min(kBlock, total - done);
        std::fill(block_.begin(), block_.begin() + static_cast<std::ptrdiff_t>(n), 0.0f);
        for (Voice& v : voices_) {
            if (v.serial != 0) MixVoice(v, n);
        }
        std::int16_t* frame = out + done * width;
        for (std::size_t i = 0; i < n; ++i, frame += width) {
            // Several loud voices can add up past full scale, and without the clamp the result
            // would not fit 16 bits.
            const float level = std::clamp(block_[i], -1.0f, 1.0f);
            const auto sample = static_cast<std::int16_t>(std::lrint(level * 32767.0f));
            std::fill(frame, frame + width, sample);
        }
        done += n;
    }
}

}  // namespace engine
