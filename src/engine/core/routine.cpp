/*
 * Runs coroutines as tasks that pause on a wait and are resumed by a per-frame step. Start runs a
 * routine up to its first wait; a wait records in the current task which handle to resume and
 * when, and RunFrame later checks those records and calls Resume. Routines that await each other
 * form a chain within one task, entered at its leaf. Ended tasks stay in the list, skipped, until
 * Sweep removes them.
 */
#include "engine/core/routine.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, Until };

struct RoutineTask {
    std::uint64_t id = 0;
    ObjectId owner;
    Routine root;
    std::coroutine_handle<> leaf;  // the innermost routine, the one that waits
    WaitKind wait = WaitKind::None;
    double wakeTime = 0.0;
    std::int64_t issuedFrame = 0;
    // Points at the condition inside the awaiter, which lives in the suspended routine's frame, so
    // it is valid only while that wait lasts.
    const std::function<bool()>* until = nullptr;
    bool running = false;
    bool cancelled = false;
    bool finished = false;
};

namespace {

// The task whose routine is running right now, and the clock its waits read. Routines only run
// on the main thread, from the scheduler.
thread_local RoutineTask* currentTask = nullptr;
thread_local const Time* currentTime = nullptr;

RoutineTask& Current() {
    assert(currentTask && "a routine wait was awaited outside a running routine");
    return *currentTask;
}

void Wait(std::coroutine_handle<> h, WaitKind kind) {
    RoutineTask& task = Current();
    task.leaf = h;
    task.wait = kind;
    // RunFrame skips the task until FrameCount has passed this value: a wait issued in frame 10 is
    // first looked at in frame 11.
    task.issuedFrame = currentTime->FrameCount();
}

}  // namespace

// ----- Routine ---------------------------------------------------------------------------------

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

// Destroying a suspended frame also destroys its locals, so a nested Routine held there goes with
// it. This is how clearing a task's root frees the chain below it.
Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// Returning the child's handle starts it at once in place of the awaiting routine, without a
// nested resume call on the stack.
std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<> awaiting) noexcept {
    handle_.promise().continuation = awaiting;
    Current().leaf = handle_;
    return handle_;
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    // A root routine has no continuation, so control goes back to Resume, which then sees it as
    // done.
    std::coroutine_handle<> next = h.promise().continuation;
    // A routine that failed takes the routines awaiting it down with it.
    if (next && currentTask && !currentTask->cancelled) {
        currentTask->leaf = next;
        return next;
    }
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("a routine stopped on an error: ") + e.what());
    } catch (...) {
        Log::Error("a routine stopped on an unknown error");
    }
    // Set before the final suspend, where FinalAwaiter reads it; Resume then destroys the whole
    // chain.
    if (currentTask) currentTask->cancelled = true;
}

void NextFrame::await_suspend(std::coroutine_handle<> h) const noexcept {
    Wait(h, WaitKind::NextFrame);
}

void Seconds::await_suspend(std::coroutine_handle<> h) const noexcept {
    Wait(h, WaitKind::Seconds);
    // At game time 10.0, a wait of 2.5 seconds gives a wake time of 12.5.
    currentTask->wakeTime = currentTime->GameTime() + seconds;
}

void RealSeconds::await_suspend(std::coroutine_handle<> h) const noexcept {
    Wait(h, WaitKind::RealSeconds);
    currentTask->wakeTime = currentTime->UnscaledGameTime() + seconds;
}

void Until::await_suspend(std::coroutine_handle<> h) const noexcept {
    Wait(h, WaitKind::Until);
    currentTask->until = &condition;
}

// ----- RoutineScheduler ------------------------------------------------------------------------

RoutineScheduler::RoutineScheduler(const Time& time) : time_(time) {}

// Defined after RoutineTask because deleting through unique_ptr needs the complete type.
RoutineScheduler::~RoutineScheduler() = default;

std::uint64_t RoutineScheduler::Start(ObjectId owner, Routine routine) {
    if (!routine.Valid() || routine.Done()) return 0;
    auto task = std::make_unique<RoutineTask>();
    task->id = nextId_++;
    task->owner = owner;
    // The handle is read before the move below, which takes it out of routine.
    task->leaf = routine.handle_;
    task->root = std::move(routine);
    RoutineTask& ref = *task;
    tasks_.push_back(std::move(task));
    // The first step runs inside this call. It may start further routines and grow tasks_, but ref
    // stays valid because the task itself is on the heap.
    Resume(ref);
    return ref.id;
}

void RoutineScheduler::Resume(RoutineTask& task) {
    // A running routine may call Start, which enters Resume again, so the outer task and clock are
    // saved and put back.
    RoutineTask* previousTask = currentTask;
    const Time* previousTime = currentTime;
    currentTask = &task;
    currentTime = &time_;
    task.running = true;
    task.wait = WaitKind::None;
    task.leaf.resume();
    task.running = false;
    currentTask = previousTask;
    currentTime = previousTime;
    if (task.root.Done()) task.finished = true;
    // A routine stopped while it ran (by itself or by a routine it started) goes now.
    if (task.cancelled || task.finished) task.root = Routine();
}

void RoutineScheduler::Stop(std::uint64_t id) {
    for (auto& task : tasks_) {
        if (task->id != id || task->finished) continue;
        task->cancelled = true;
        // A frame must not be destroyed while it executes. For a running task the flag alone is
        // set, and Resume clears the root once control returns to it.
        if (!task->running) task->root = Routine();
        return;
    }
}

void RoutineScheduler::StopAllOwnedBy(ObjectId owner) {
    for (auto& task : tasks_) {
        if (task->owner != owner || task->finished || task->cancelled) continue;
        task->cancelled = true;
        if (!task->running) task->root = Routine();
    }
}

void RoutineScheduler::RunFrame() {
    const std::int64_t frame = time_.FrameCount();
    // Routines started during this step took their first step already; they wait for a later
    // frame, so only the tasks present at the start are looked at.
    const std::size_t count = tasks_.size();
    // A task resumed in this pass that then begins a timed wait has issuedFrame equal to frame, so
    // the second pass leaves it for a later frame.
    for (std::size_t i = 0; i < count; ++i) {
        RoutineTask& t = *tasks_[i];
        if (t.finished || t.cancelled || t.issuedFrame >= frame) continue;
        if (t.wait == WaitKind::NextFrame || (t.wait == WaitKind::Until && (*t.until)())) {
            Resume(t);
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        RoutineTask& t = *tasks_[i];
        if (t.finished || t.cancelled || t.issuedFrame >= frame) continue;
        // The epsilon ends a wait on the frame where summed frame times fall just short of
        // wakeTime, instead of one frame later.
        const bool due =
            (t.wait == WaitKind::Seconds && time_.GameTime() + kTimeEpsilon >= t.wakeTime) ||
            (t.wait == WaitKind::RealSeconds &&
             time_.UnscaledGameTime() + kTimeEpsilon >= t.wakeTime);
        if (due) Resume(t);
    }
    Sweep();
}

// A running task is kept because Resume still writes to it after the routine suspends.
void RoutineScheduler::Sweep() {
    std::erase_if(tasks_, [](const std::unique_ptr<RoutineTask>& t) {
        return (t->finished || t->cancelled) && !t->running;
    });
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(
        tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->finished && !t->cancelled; }));
}

}  // namespace engine
