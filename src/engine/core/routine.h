#pragma once
// Routines: resumable functions on C++20 coroutines, run by the frame loop and owned by the
// component that started them.
//
//   engine::Routine Blink(engine::Ref<engine::SceneObject> lamp) {
//       for (;;) {
//           if (lamp) lamp->SetActive(!lamp->ActiveSelf());
//           co_await engine::Seconds(0.5);          // game time: stands still at time scale 0
//       }
//   }
//   StartRoutine(Blink(lamp));                       // runs at once up to its first wait
//
// Waits: NextFrame() (the next frame's routine step), Seconds(s) (scaled seconds, at least one
// frame), RealSeconds(s) (unscaled), Until(condition) (checked each frame; no wait when it already
// holds). A routine may co_await another Routine, which then runs in its place until it ends.
// A routine ends when its body returns, when it is stopped, or when its component's object is
// deactivated or destroyed: its coroutine frame is then destroyed, so its locals go with it.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include "engine/core/std_compat.h"  // <coroutine>

#include "engine/core/object_id.h"

namespace engine {

class Time;
struct RoutineTask;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }

    // Awaiting a routine runs it inside the awaiting one.
    bool await_ready() const noexcept { return Done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept;
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const noexcept;
    void await_resume() const noexcept {}
};

struct Seconds {
    explicit Seconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const noexcept;
    void await_resume() const noexcept {}
};

struct RealSeconds {
    explicit RealSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const noexcept;
    void await_resume() const noexcept {}
};

struct Until {
    explicit Until(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(std::coroutine_handle<> h) const noexcept;
    void await_resume() const noexcept {}
};

// Runs the routines of one world. The World owns it; components reach it through StartRoutine.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time);
    ~RoutineScheduler();

    std::uint64_t Start(ObjectId owner, Routine routine);
    void Stop(std::uint64_t id);
    void StopAllOwnedBy(ObjectId owner);
    // The routine step of a frame: first every frame wait and condition, then every second wait
    // that is due, each in the order the routines were started.
    void RunFrame();
    std::size_t Count() const;

private:
    void Resume(RoutineTask& task);
    void Sweep();

    const Time& time_;
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    std::uint64_t nextId_ = 1;
};

}  // namespace engine
