/*
 * Measures the synthesized clips sample by sample, since no test can listen to them. One table of
 * names, lengths and loop flags drives nearly all the tests, and small helpers reduce a clip to
 * its peak, average power, offset and largest jump. SynthesizeClip makes a new clip at each call,
 * while FindClip hands out a shared one, and the last test ties the two together.
 */
#include "engine/audio/builtin_clips.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

struct ClipCase {
    std::string_view name;
    double minSeconds;
    double maxSeconds;
    bool loops;
};

// What the game asks of each sound: short effects, a few seconds of music, two loops.
const std::vector<ClipCase>& Clips() {
    // The order counts: the first test compares these names with the engine's own list position by
    // position, so a new clip must be added at the same place in both.
    static const std::vector<ClipCase> clips = {
        {"click", 0.05, 0.3, false}, {"engine", 0.3, 1.5, true}, {"groan", 0.3, 1.5, false},
        {"hit", 0.1, 0.5, false},    {"coin", 0.2, 0.6, false},  {"music", 2.0, 8.0, true},
        {"bite", 0.1, 0.4, false},   {"alarm", 0.3, 1.0, false}, {"battle", 2.0, 8.0, true},
    };
    return clips;
}

// The largest positive 16-bit sample. The most negative one, -32768, comes out slightly above 1.
constexpr double kFullScale = 32767.0;

// Samples are widened to int before abs, so -32768 has a positive counterpart. A peak sample of
// 16384 gives just over 0.5.
double Peak(const AudioClip& clip) {
    int peak = 0;
    for (std::int16_t s : clip.samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak / kFullScale;
}

// Summed as double because a loud sample squared is about 1.07 billion, and three of those would
// overflow an int. An empty clip would divide 0 by 0, so check the clip first.
double Rms(const AudioClip& clip) {
    double sum = 0.0;
    for (std::int16_t s : clip.samples)
        sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(clip.samples.size())) / kFullScale;
}

// Signs are kept, so the halves of a centred wave cancel out and only a constant offset remains.
double Mean(const AudioClip& clip) {
    double sum = 0.0;
    for (std::int16_t s : clip.samples)
        sum += s;
    return sum / static_cast<double>(clip.samples.size()) / kFullScale;
}

// Looks at neighbours inside the clip only, never from the last sample back to the first; the loop
// test relies on that. Fewer than two samples give 0.
int LargestStep(const AudioClip& clip) {
    int step = 0;
    for (std::size_t i = 1; i < clip.samples.size(); ++i)
        step = std::max(step, std::abs(clip.samples[i] - clip.samples[i - 1]));
    return step;
}

TEST(BuiltInClips, TheListNamesEveryClipOnceAndKnowsWhichLoop) {
    std::vector<std::string_view> wanted;
    for (const ClipCase& c : Clips()) {
        wanted.push_back(c.name);
        EXPECT_EQ(IsLoopingClip(c.name), c.loops) << c.name;
    }
    const auto names = BuiltInClipNames();
    EXPECT_EQ(std::vector<std::string_view>(names.begin(), names.end()), wanted);
}

TEST(BuiltInClips, EveryClipIsAudibleCentredAndWithinFullScale) {
    for (const ClipCase& c : Clips()) {
        SCOPED_TRACE(std::string(c.name));
        const AudioClip clip = SynthesizeClip(c.name);
        ASSERT_TRUE(clip.IsValid());
        EXPECT_EQ(clip.name, c.name);
        EXPECT_EQ(clip.sampleRate, kBuiltInSampleRate);
        EXPECT_GE(clip.Duration(), c.minSeconds);
        EXPECT_LE(clip.Duration(), c.maxSeconds);
        // Loud enough to hear, with headroom: a sample on the rails means it was clipped.
        EXPECT_GE(Peak(clip), 0.5);
        EXPECT_LE(Peak(clip), 0.9);
        // The peak alone would pass a clip with one loud spike in near silence; the average power
        // rules that out.
        EXPECT_GE(Rms(clip), 0.03);
        // A sound that sits off zero thumps the speaker when it starts and stops.
        EXPECT_LT(std::abs(Mean(clip)), 0.05);
    }
}

TEST(BuiltInClips, OneShotsStartAndEndInSilenceSoTheyDoNotPop) {
    for (const ClipCase& c : Clips()) {
        // A loop may begin and end away from zero as long as its ends meet, which the next test
        // checks.
        if (c.loops) continue;
        SCOPED_TRACE(std::string(c.name));
        const AudioClip clip = SynthesizeClip(c.name);
        ASSERT_TRUE(clip.IsValid());
        // One percent of full scale is 327.67, so a first sample of 327 passes and 328 fails.
        EXPECT_LT(std::abs(clip.samples.front()) / kFullScale, 0.01);
        EXPECT_LT(std::abs(clip.samples.back()) / kFullScale, 0.01);
    }
}

TEST(BuiltInClips, LoopsJoinTheirEndToTheirStartWithoutAJump) {
    for (const ClipCase& c : Clips()) {
        if (!c.loops) continue;
        SCOPED_TRACE(std::string(c.name));
        const AudioClip clip = SynthesizeClip(c.name);
        ASSERT_TRUE(clip.IsValid());
        // Across the seam the wave moves no more than it does anywhere inside the clip.
        const int seam = std::abs(clip.samples.front() - clip.samples.back());
        // If the largest jump inside were 900, a seam of 900 would pass and 901 would fail.
        EXPECT_LE(seam, LargestStep(clip));
    }
}

TEST(BuiltInClips, EachNameMakesItsOwnSoundTheSameEveryTime) {
    std::vector<AudioClip> made;
    for (const ClipCase& c : Clips()) {
        made.push_back(SynthesizeClip(c.name));
        EXPECT_EQ(SynthesizeClip(c.name).samples, made.back().samples) << c.name;
    }
    for (std::size_t i = 0; i < made.size(); ++i) {
        // Starting at i + 1 compares each pair once and never a clip with itself: 36 comparisons
        // for the nine clips.
        for (std::size_t j = i + 1; j < made.size(); ++j) {
            EXPECT_NE(made[i].samples, made[j].samples) << made[i].name << " vs " << made[j].name;
        }
    }
}

TEST(BuiltInClips, FindClipMakesEachOnceAndKnowsOnlyTheBuiltIns) {
    const AudioClip* coin = FindClip("coin");
    ASSERT_NE(coin, nullptr);
    // Compares addresses, not contents: the second lookup must return the very same clip.
    EXPECT_EQ(FindClip("coin"), coin);
    EXPECT_EQ(coin->samples, SynthesizeClip("coin").samples);
    // Names are case-sensitive, so Click is unknown. FindClip answers with null, while
    // SynthesizeClip, which returns by value, gives a clip that is not valid.
    for (std::string_view unknown : {"", "Click", "laser"}) {
        EXPECT_EQ(FindClip(unknown), nullptr) << unknown;
        EXPECT_FALSE(SynthesizeClip(unknown).IsValid()) << unknown;
    }
}

}  // namespace
}  // namespace engine
