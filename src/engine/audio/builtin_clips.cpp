#include "engine/audio/builtin_clips.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/xorshift.h"

namespace engine {
namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kRate = static_cast<float>(kBuiltInSampleRate);
// -2 dB of full scale: loud enough, with room for the mixer to add two sounds without clipping.
constexpr float kPeak = 0.8f;

constexpr std::array<std::string_view, 9> kNames = {"click", "engine", "groan", "hit",   "coin",
                                                    "music", "bite",   "alarm", "battle"};

// Repeatable white noise in -1..1: every run makes the same clips.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : random_(seed) {}
    float Next() { return static_cast<float>(random_.Next()) / 2147483647.5f - 1.0f; }

private:
    Xorshift32 random_;
};

std::vector<float> Silence(double seconds) {
    return std::vector<float>(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0f);
}

float Time(std::size_t i) {
    return static_cast<float>(i) / kRate;
}

// Rises linearly from 0 to 1 over `seconds`, then stays at 1.
float Attack(float t, float seconds) {
    return t < seconds ? t / seconds : 1.0f;
}

float MidiToHertz(int note) {
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

// A bright tick: two sine partials that die within a few tens of milliseconds, with a crack of
// noise at the very start.
std::vector<float> Click() {
    std::vector<float> out = Silence(0.1);
    Noise noise(0x1234567u);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Time(i);
        const float ring = std::exp(-t / 0.012f) *
                           (std::sin(kTwoPi * 1800.0f * t) + 0.4f * std::sin(kTwoPi * 3600.0f * t));
        const float crack = 0.5f * std::exp(-t / 0.002f) * noise.Next();
        out[i] = Attack(t, 0.001f) * (ring + crack);
    }
    return out;
}

// A buzzing 50 Hz hum, throbbing at 25 Hz like cylinders firing. Every partial and the throb fit
// a whole number of times into the clip, so its end joins its start without a seam.
std::vector<float> Engine() {
    std::vector<float> out = Silence(0.6);
    constexpr float kFundamental = 50.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Time(i);
        float buzz = 0.0f;
        for (int k = 1; k <= 8; ++k) {
            buzz += std::sin(kTwoPi * kFundamental * static_cast<float>(k) * t +
                             0.7f * static_cast<float>(k)) /
                    static_cast<float>(k);
        }
        out[i] = buzz * (0.75f + 0.25f * std::sin(kTwoPi * 25.0f * t));
    }
    return out;
}

// A throat's groan: a pitch that sags from 110 to 70 Hz with a slow wobble, its third partial
// pushed up like a vowel, and a breath of low noise.
std::vector<float> Groan() {
    std::vector<float> out = Silence(0.8);
    Noise noise(0xBADC0DEu);
    const float length = Time(out.size());
    float phase = 0.0f;
    float breath = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Time(i);
        const float pitch = 110.0f - 40.0f * (t / length) + 4.0f * std::sin(kTwoPi * 5.0f * t);
        phase += pitch / kRate;
        phase -= std::floor(phase);
        float voice = 0.0f;
        for (int k = 1; k <= 10; ++k) {
            const float fk = static_cast<float>(k);
            const float weight = (1.0f + 1.5f * std::exp(-(fk - 3.0f) * (fk - 3.0f) / 2.0f)) / fk;
            voice += weight * std::sin(kTwoPi * fk * phase);
        }
        breath += 0.1f * (noise.Next() - breath);  // one-pole low-pass
        const float envelope = Attack(t, 0.12f) * std::pow(1.0f - t / length, 0.7f);
        out[i] = envelope * (voice + 1.5f * breath);
    }
    return out;
}

// A blow: a sine that drops from 150 to 50 Hz as it dies, under a short burst of dull noise.
std::vector<float> Hit() {
    std::vector<float> out = Silence(0.25);
    Noise noise(0xC0FFEEu);
    float phase = 0.0f;
    float dull = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Time(i);
        const float pitch = 50.0f + 100.0f * std::exp(-t / 0.03f);
        phase += pitch / kRate;
        phase -= std::floor(phase);
        dull += 0.3f * (noise.Next() - dull);
        const float thump = std::exp(-t / 0.06f) * std::sin(kTwoPi * phase);
        const float crack = 1.6f * std::exp(-t / 0.02f) * dull;
        out[i] = Attack(t, 0.001f) * (thump + crack);
    }
    return out;
}

// A square wave made of its odd partials below 10 kHz, so it does not alias at this rate.
float SoftSquare(float frequency, float t) {
    float sum = 0.0f;
    for (int k = 1; static_cast<float>(k) * frequency < 10000.0f; k += 2) {
        sum += std::sin(kTwoPi * static_cast<float>(k) * frequency * t) / static_cast<float>(k);
    }
    return sum;
}

// The reward chime: B5 for 80 ms, then a ringing E6.
std::vector<float> Coin() {
    std::vector<float> out = Silence(0.35);
    constexpr float kSwitch = 0.08f;
    constexpr float kCrossfade = 0.003f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Time(i);
        const float first =
            Attack(t, 0.002f) * std::clamp(1.0f - (t - kSwitch) / kCrossfade, 0.0f, 1.0f);
        float second = 0.0f;
        if (t >= kSwitch) {
            const float since = t - kSwitch;
            second = Attack(since, kCrossfade) * std::exp(-since / 0.1f);
        }
        out[i] = first * SoftSquare(MidiToHertz(83), t) + second * SoftSquare(MidiToHertz(88), t);
    }
    return out;
}

// Adds one note: a quick attack, an exponential decay and a release that reaches silence at
// the note's end, so that notes never click and the music's loop point is silent.
void AddNote(std::vector<float>& out, float start, float length, float frequency, float level,
             float decay, const std::function<float(float)>& timbre) {
    const auto first = static_cast<std::size_t>(std::lround(start * kRate));
    const auto count = static_cast<std::size_t>(std::lround(length * kRate));
    constexpr float kRelease = 0.01f;
    for (std::size_t n = 0; n < count && first + n < out.size(); ++n) {
        const float t = Time(n);
        const float release = std::clamp((length - t) / kRelease, 0.0f, 1.0f);
        const float envelope = Attack(t, 0.005f) * std::exp(-t / decay) * release;
        out[first + n] += level * envelope * timbre(kTwoPi * frequency * t);
    }
}

// Four chords (A minor, F, C, G), one a second at 120 beats a minute: a bass note on each beat
// and an arpeggio in eighth notes above it. The last note dies before the end, so the loop
// joins silence to silence.
std::vector<float> Music() {
    std::vector<float> out = Silence(4.0);
    struct Chord {
        int bass;
        std::array<int, 4> arpeggio;
    };
    constexpr std::array<Chord, 4> kChords = {{
        {45, {69, 72, 76, 81}},  // A minor
        {41, {65, 69, 72, 77}},  // F
        {48, {72, 76, 79, 84}},  // C
        {43, {67, 71, 74, 79}},  // G
    }};
    constexpr float kBeat = 0.5f;
    constexpr float kEighth = kBeat / 2.0f;
    const auto bass = [](float x) { return std::sin(x) + 0.3f * std::sin(2.0f * x); };
    const auto lead = [](float x) { return std::sin(x) + 0.2f * std::sin(3.0f * x); };
    for (std::size_t c = 0; c < kChords.size(); ++c) {
        const float chordStart = static_cast<float>(c) * 2.0f * kBeat;
        for (int beat = 0; beat < 2; ++beat) {
            AddNote(out, chordStart + static_cast<float>(beat) * kBeat, kBeat,
                    MidiToHertz(kChords[c].bass), 0.5f, 0.3f, bass);
        }
        for (std::size_t step = 0; step < kChords[c].arpeggio.size(); ++step) {
            AddNote(out, chordStart + static_cast<float>(step) * kEighth, kEighth,
                    MidiToHertz(kChords[c].arpeggio[step]), 0.35f, 0.15f, lead);
        }
    }
    return out;
}

// A bite: two snaps of bright noise 70 ms apart, the second the harder, over a short wet crunch
// of low noise.
std::vector<float> Bite() {
    std::vector<float> out = Silence(0.22);
    Noise noise(0xB17Eu);
    float bright = 0.0f;
    float low = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Time(i);
        const float white = noise.Next();
        bright += 0.7f * (white - bright);
        low += 0.08f * (white - low);
        const float second = t >= 0.07f ? std::exp(-(t - 0.07f) / 0.015f) : 0.0f;
        const float snaps = 0.6f * std::exp(-t / 0.012f) + second;
        const float crunch = 3.0f * std::exp(-t / 0.06f) * low;
        out[i] = Attack(t, 0.001f) * (snaps * (white - bright) + crunch);
    }
    return out;
}

// The low-health warning: a heartbeat of two dull 60 Hz beats, the second softer.
std::vector<float> Alarm() {
    std::vector<float> out = Silence(0.6);
    const auto thud = [](float x) { return std::sin(x) + 0.25f * std::sin(2.0f * x); };
    AddNote(out, 0.0f, 0.18f, 60.0f, 1.0f, 0.06f, thud);
    AddNote(out, 0.22f, 0.18f, 55.0f, 0.7f, 0.06f, thud);
    return out;
}

// A driving loop for play, at 140 beats a minute in D minor: a kick on every beat, a pulsing
// eighth-note bass and a short stab on the off-beats, over eight beats. Every note and drum ends
// before the loop does, so it joins silence to silence.
std::vector<float> Battle() {
    constexpr float kBeat = 60.0f / 140.0f;
    constexpr int kBeats = 8;
    std::vector<float> out = Silence(kBeat * kBeats);
    constexpr std::array<int, kBeats> kBassNotes = {38, 38, 41, 41, 36, 36, 33, 36};
    constexpr std::array<int, kBeats> kStabNotes = {62, 62, 65, 65, 60, 60, 57, 60};
    const auto kick = [](float x) { return std::sin(x); };
    const auto bass = [](float x) { return std::sin(x) + 0.5f * std::sin(2.0f * x); };
    const auto stab = [](float x) { return std::sin(x) + 0.3f * std::sin(3.0f * x); };
    for (int beat = 0; beat < kBeats; ++beat) {
        const float start = static_cast<float>(beat) * kBeat;
        // The kick is a short low sine; its quick decay does the work of a falling pitch.
        AddNote(out, start, 0.15f, 55.0f, 0.9f, 0.05f, kick);
        for (int half = 0; half < 2; ++half) {
            AddNote(out, start + static_cast<float>(half) * kBeat / 2.0f, kBeat / 2.0f,
                    MidiToHertz(kBassNotes[static_cast<std::size_t>(beat)]), 0.45f, 0.12f, bass);
        }
        AddNote(out, start + kBeat / 2.0f, kBeat / 2.0f,
                MidiToHertz(kStabNotes[static_cast<std::size_t>(beat)]), 0.25f, 0.06f, stab);
    }
    return out;
}

// Fades a one-shot's last 5 ms to silence, scales the whole to kPeak and rounds to 16 bits.
AudioClip Finish(std::string_view name, std::vector<float> wave, bool oneShot) {
    if (oneShot) {
        const auto fade = std::min(wave.size(), static_cast<std::size_t>(0.005f * kRate));
        for (std::size_t n = 0; n < fade; ++n) {
            wave[wave.size() - 1 - n] *= static_cast<float>(n) / static_cast<float>(fade);
        }
    }
    float loudest = 0.0f;
    for (float x : wave)
        loudest = std::max(loudest, std::abs(x));
    const float scale = loudest > 0.0f ? kPeak / loudest : 0.0f;

    AudioClip clip;
    clip.name = std::string(name);
    clip.sampleRate = kBuiltInSampleRate;
    clip.samples.reserve(wave.size());
    for (float x : wave) {
        clip.samples.push_back(static_cast<std::int16_t>(std::lround(x * scale * 32767.0f)));
    }
    return clip;
}

}  // namespace

std::span<const std::string_view> BuiltInClipNames() {
    return kNames;
}

bool IsLoopingClip(std::string_view name) {
    return name == "engine" || name == "music" || name == "battle";
}

AudioClip SynthesizeClip(std::string_view name) {
    std::vector<float> wave;
    if (name == "click") {
        wave = Click();
    } else if (name == "engine") {
        wave = Engine();
    } else if (name == "groan") {
        wave = Groan();
    } else if (name == "hit") {
        wave = Hit();
    } else if (name == "coin") {
        wave = Coin();
    } else if (name == "music") {
        wave = Music();
    } else if (name == "bite") {
        wave = Bite();
    } else if (name == "alarm") {
        wave = Alarm();
    } else if (name == "battle") {
        wave = Battle();
    } else {
        return AudioClip{std::string(name), kBuiltInSampleRate, {}};
    }
    return Finish(name, std::move(wave), !IsLoopingClip(name));
}

const AudioClip* FindClip(std::string_view name) {
    static std::map<std::string, AudioClip, std::less<>> made;
    if (auto it = made.find(name); it != made.end()) return &it->second;
    if (std::find(kNames.begin(), kNames.end(), name) == kNames.end()) return nullptr;
    return &made.emplace(std::string(name), SynthesizeClip(name)).first->second;
}

}  // namespace engine
