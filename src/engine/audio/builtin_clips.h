#pragma once
// The game's sounds, made by code rather than loaded from files: simple oscillators, noise and
// envelopes, so that the game ships no audio assets and every run sounds the same.
//
//   "click"   a short tick for buttons                          about 0.1 s
//   "engine"  a car's engine hum, loops without a seam            0.6 s
//   "groan"   a creature's falling groan                          0.8 s
//   "hit"     a thump with a crack of noise, for blows            0.25 s
//   "coin"    the two-note chime of a reward                      0.35 s
//   "music"   a four-chord arpeggio at 120 beats a minute, loops  4 s   (the menus)
//   "bite"    two snaps over a crunch, for a creature's bite      0.22 s
//   "alarm"   a heartbeat of two thuds, the low-health warning    0.6 s
//   "battle"  kick, bass and stabs at 140 beats a minute, loops   3.4 s (play)
//
//   const engine::AudioClip* groan = engine::FindClip("groan");   // made on first use
//
// Every clip is mono 16-bit at kBuiltInSampleRate, peaks at about -2 dB of full scale (no
// clipping), and the one-shots start and end at silence, so none of them pops.

#include <span>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine {

inline constexpr int kBuiltInSampleRate = 22050;

// The names above, in that order.
std::span<const std::string_view> BuiltInClipNames();
// True for the clips that are made to loop ("engine", "music", "battle").
bool IsLoopingClip(std::string_view name);
// Makes the named clip afresh; an empty clip (IsValid false) for a name not above.
AudioClip SynthesizeClip(std::string_view name);
// The named clip, made on the first request and kept for the life of the program (the pointer
// stays valid); nullptr for a name not above. Main thread only.
const AudioClip* FindClip(std::string_view name);

}  // namespace engine
