#include "engine/ui/tweener.h"

#include "engine/core/services.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {

Tweener& Tweener::Of(World& world) {
    return world.GetServices().FindOrEmplace<Tweener>();
}

TweenId Tweener::Add(Component& target, const Vector4& from, const Vector4& to,
                     TweenSettings settings, Writer write) {
    std::uint32_t index = 0;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(tweens_.size());
        tweens_.emplace_back();
        // Every slot can be freed in one Advance; the lists of freed slots never grow then.
        free_.reserve(tweens_.size());
        freedLater_.reserve(tweens_.size());
    }
    Tween& t = tweens_[index];
    t.target = &target;
    t.write = std::move(write);
    t.onComplete = std::move(settings.onComplete);
    t.from = from;
    t.to = to;
    t.duration = settings.duration > 0.0f ? settings.duration : 0.0f;
    t.delay = settings.delay > 0.0f ? settings.delay : 0.0f;
    t.elapsed = 0.0f;
    t.ease = settings.ease;
    t.startedAt = runs_;
    t.playing = true;
    ++playing_;
    const TweenId id{index, t.generation};
    // The setter may start or cancel tweens: nothing of `t` is used after it.
    t.write(target, from);
    return id;
}

void Tweener::Free(std::size_t index) {
    Tween& t = tweens_[index];
    t.playing = false;
    t.target.Reset();
    t.onComplete = nullptr;
    // `write` stays until the slot is reused: it may be the setter running right now.
    if (++t.generation == 0) t.generation = 1;
    --playing_;
    (advancing_ ? freedLater_ : free_).push_back(static_cast<std::uint32_t>(index));
}

bool Tweener::IsPlaying(TweenId id) const {
    return id.Valid() && id.index < tweens_.size() && tweens_[id.index].playing &&
           tweens_[id.index].generation == id.generation;
}

bool Tweener::Cancel(TweenId id) {
    if (!IsPlaying(id)) return false;
    Free(id.index);
    return true;
}

int Tweener::CancelAll(const Component& target) {
    int cancelled = 0;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        if (tweens_[i].playing && tweens_[i].target.Id() == target.Id()) {
            Free(i);
            ++cancelled;
        }
    }
    return cancelled;
}

void Tweener::Advance(float seconds) {
    if (playing_ == 0) return;
    ++runs_;
    advancing_ = true;
    // Tweens started from a setter or a completion join the deque's end and are skipped by
    // startedAt; the size is read afresh so that none is missed when they reuse nothing.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        Tween& t = tweens_[i];
        if (!t.playing || t.startedAt >= runs_) continue;
        Component* target = t.target.Get();
        if (!target) {
            Free(i);  // the target was destroyed: the tween goes with it
            continue;
        }
        t.elapsed += seconds;
        const float moving = t.elapsed - t.delay;
        if (moving < 0.0f) continue;
        const std::uint32_t generation = t.generation;
        // Sums of frame times such as 30 × (1/60) count as the 0.5 s they stand for.
        if (moving + kTimeEpsilon < t.duration) {
            t.write(*target, glm::mix(t.from, t.to, Eased(t.ease, moving / t.duration)));
            continue;
        }
        t.write(*target, t.to);
        // The setter may have cancelled this very tween.
        if (!t.playing || t.generation != generation) continue;
        std::function<void()> done = std::move(t.onComplete);
        Free(i);
        if (done) done();
    }
    advancing_ = false;
    free_.insert(free_.end(), freedLater_.begin(), freedLater_.end());
    freedLater_.clear();
}

}  // namespace engine
