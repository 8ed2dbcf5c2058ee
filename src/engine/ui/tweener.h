#pragma once
// Tweens: a value animated from one value to another over a duration, after a delay, along an
// easing curve, written each frame through a setter: a panel sliding in, a dialog fading, a
// carousel's picture growing as it comes to the middle. Tweens run on unscaled time, so they play
// while the game's time scale is 0 (a menu animating over a paused game).
//
//   engine::Tweener& tweens = engine::Tweener::Of(GetWorld());
//   tweens.Start(*panel, Vector2(-1920, 0), Vector2(0, 0),
//                {.duration = 0.4f, .delay = 0.1f, .ease = engine::Ease::OutBack},
//                [](engine::RectTransform& r, Vector2 p) { r.SetAnchoredPosition(p); });
//   tweens.Start(*group, 0.0f, 1.0f, {.duration = 0.25f},
//                [](engine::CanvasGroup& g, float a) { g.alpha = a; });
//
// Values are a float, a Vector2, a Vector3 or a Color, eased per component (glm::mix of from and
// to by the eased progress; Back and Elastic go past `to` and come back).
//
// Target. Every tween is bound to a component, which its setter receives: the tween stops by
// itself, without completing, once that component is destroyed (the setter is never called on a
// dead target), so a setter needs no pointer of its own. An inactive target keeps playing.
//
// Timing. Start writes the `from` value at once, so an element that waits out its delay already
// shows where its animation begins. Each frame the world's Tweener advances every playing tween
// by the frame's unscaled time, in the Update phase, after the components' Update (the engine adds
// it in AddBuiltInSystems): a tween started before then in a frame has run one frame's time when
// that frame is drawn. A tween started while the tweens are being advanced (from a setter or a
// completion) waits for the next frame. When the delay and the duration have passed, the tween
// writes exactly `to`, ends, and then calls onComplete; a duration of 0 lands on `to` at its
// first advance. To play one animation after another, start the next one from onComplete.
//
// Cancel stops a tween where it is, without writing anything or completing; CancelAll stops every
// tween of a target (a panel told to leave while it is still arriving). Ids of ended tweens are
// never reused, so a stale id cancels nothing.
//
// Tweens live in a pool that grows to the most tweens ever playing at once and is reused after:
// advancing allocates nothing, and neither does starting a tween once the pool is large enough,
// as long as the setter and onComplete capture no more than two pointers' worth (std::function's
// own storage).

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/easing.h"

namespace engine {

class World;

struct TweenSettings {
    float duration = 0.25f;  // seconds of unscaled time, from `from` to `to`
    float delay = 0.0f;      // seconds before it starts moving
    Ease ease = Ease::OutQuad;
    std::function<void()> onComplete = nullptr;  // after the last write; not when cancelled
};

// Names one started tween.
struct TweenId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 names no tween
    bool Valid() const { return generation != 0; }
    friend bool operator==(TweenId, TweenId) = default;
};

class Tweener {
public:
    // The world's tweener, made on first use.
    static Tweener& Of(World& world);

    // Starts a tween of `target`: `setter(target, value)` is called with values from `from` to
    // `to`. V is float, Vector2, Vector3 or Color.
    template <class T, class V, class Setter>
    TweenId Start(T& target, V from, V to, TweenSettings settings, Setter setter);

    // Stops a tween without completing it; false when it is not playing.
    bool Cancel(TweenId id);
    // Stops every tween bound to `target`; returns how many.
    int CancelAll(const Component& target);
    bool IsPlaying(TweenId id) const;
    // Tweens playing now.
    std::size_t PlayingCount() const { return playing_; }

    // Advances every playing tween by `seconds` of unscaled time (what the frame loop calls once
    // a frame; tests call it directly).
    void Advance(float seconds);

private:
    using Writer = std::function<void(Component& target, const Vector4& value)>;

    struct Tween {
        Ref<Component> target;
        Writer write;
        std::function<void()> onComplete;
        Vector4 from{0.0f};
        Vector4 to{0.0f};
        float duration = 0.0f;
        float delay = 0.0f;
        float elapsed = 0.0f;
        Ease ease = Ease::Linear;
        std::uint64_t startedAt = 0;   // runs_ when it started: it joins the runs after that
        std::uint32_t generation = 1;  // bumped whenever the slot is freed
        bool playing = false;
    };

    template <class V>
    static Vector4 Widen(const V& v);
    template <class V>
    static V Narrow(const Vector4& v);

    TweenId Add(Component& target, const Vector4& from, const Vector4& to, TweenSettings settings,
                Writer write);
    void Free(std::size_t index);

    // A deque, so that a tween started from a setter leaves the running one where it is.
    std::deque<Tween> tweens_;
    std::vector<std::uint32_t> free_;        // slots to reuse
    std::vector<std::uint32_t> freedLater_;  // freed during an Advance: reused after it
    std::size_t playing_ = 0;
    std::uint64_t runs_ = 0;  // Advance calls begun
    bool advancing_ = false;
};

// ---------------------------------------------------------------------------------------------
// Implementation of the templates.

template <class V>
Vector4 Tweener::Widen(const V& v) {
    if constexpr (std::is_same_v<V, float>) {
        return Vector4(v, 0.0f, 0.0f, 0.0f);
    } else if constexpr (std::is_same_v<V, Vector2>) {
        return Vector4(v, 0.0f, 0.0f);
    } else if constexpr (std::is_same_v<V, Vector3>) {
        return Vector4(v, 0.0f);
    } else {
        static_assert(std::is_same_v<V, Vector4>, "tweens animate float, Vector2, Vector3, Color");
        return v;
    }
}

template <class V>
V Tweener::Narrow(const Vector4& v) {
    if constexpr (std::is_same_v<V, float>) {
        return v.x;
    } else {
        return V(v);
    }
}

template <class T, class V, class Setter>
TweenId Tweener::Start(T& target, V from, V to, TweenSettings settings, Setter setter) {
    static_assert(std::is_base_of_v<Component, T>, "a tween's target is a component");
    static_assert(std::is_invocable_v<Setter&, T&, V>, "the setter takes (T& target, V value)");
    Writer write = [setter = std::move(setter)](Component& c, const Vector4& value) mutable {
        setter(static_cast<T&>(c), Narrow<V>(value));
    };
    return Add(target, Widen(from), Widen(to), std::move(settings), std::move(write));
}

}  // namespace engine
