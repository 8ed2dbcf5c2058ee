#pragma once
// Game time. Each frame has an unscaled frame time (real, or fixed in headless runs) and a scaled
// one: unscaled × the global time scale. Second waits, delayed calls and delayed destroys count
// scaled time, so they stand still while the scale is 0; frame waits count frames.

#include <cstdint>

namespace engine {

class Time {
public:
    // Scaled frame time; inside a fixed step, the fixed step's length.
    float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    float FixedDeltaTime() const { return fixedDeltaTime_; }
    float TimeScale() const { return timeScale_; }
    // Negative scales are refused (kept at 0); the change applies from the next frame's times.
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    // Scaled and unscaled seconds since the world began, at the start of this frame.
    double GameTime() const { return time_; }
    double UnscaledGameTime() const { return unscaledTime_; }
    // Frames begun so far; the first frame is frame 1.
    std::int64_t FrameCount() const { return frameCount_; }
    bool InFixedStep() const { return inFixedStep_; }

    // Begins a frame of `unscaledSeconds`.
    void BeginFrame(double unscaledSeconds);
    void SetInFixedStep(bool inStep) { inFixedStep_ = inStep; }

    static constexpr float kFixedStep = 0.02f;  // 50 Hz

private:
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float timeScale_ = 1.0f;
    float fixedDeltaTime_ = kFixedStep;
    std::int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

// Waits compare times with this tolerance so that sums of frame times such as 120 × (1/60) count
// as the 2 seconds they stand for.
inline constexpr double kTimeEpsilon = 1e-6;

}  // namespace engine
