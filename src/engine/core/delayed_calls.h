#pragma once
// Delayed calls by method name: a component's registered `void()` method called a number of
// seconds of game time later. They fire in the frame's delayed-call step, in the order they fall
// due (ties in the order they were asked for), and are dropped with their component.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/object_id.h"

namespace engine {

class Time;
struct MethodInfo;

class DelayedCalls {
public:
    explicit DelayedCalls(const Time& time) : time_(time) {}

    void Schedule(ObjectId target, const MethodInfo& method, double seconds);
    void Cancel(ObjectId target);
    void Cancel(ObjectId target, std::string_view method);
    bool IsPending(ObjectId target, std::string_view method) const;
    std::size_t Count() const { return calls_.size(); }
    // Each call still to fire, soonest first, with the seconds of game time left until it does
    // (a debug panel shows what is about to happen this way). Read-only: `each` must not
    // schedule or cancel.
    void ForEachPending(const std::function<void(ObjectId target, const MethodInfo& method,
                                                 double secondsLeft)>& each) const;

    // Fires every call that is due. Calls scheduled while this runs wait for a later frame.
    void RunFrame();

private:
    struct Call {
        ObjectId target;
        const MethodInfo* method;
        double due;
        std::uint64_t order;
    };
    const Time& time_;
    std::vector<Call> calls_;  // kept sorted by (due, order)
    std::uint64_t nextOrder_ = 1;
};

}  // namespace engine
