/*
 * Advances both clocks by one frame: 0.02 s at scale 0.5 adds 0.01 to time_, 0.02 to
 * unscaledTime_.
 */
#include "engine/core/time.h"

namespace engine {

void Time::BeginFrame(double unscaledSeconds) {
    if (unscaledSeconds < 0.0) unscaledSeconds = 0.0;
    ++frameCount_;
    unscaledDeltaTime_ = static_cast<float>(unscaledSeconds);
    deltaTime_ = static_cast<float>(unscaledSeconds * timeScale_);
    unscaledTime_ += unscaledSeconds;
    time_ += unscaledSeconds * timeScale_;
}

}  // namespace engine
