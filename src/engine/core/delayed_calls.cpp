/*
 * Keeps pending calls in one vector sorted by due time, then by order number: Schedule inserts at
 * the right place and RunFrame fires from the front. Targets are held by id and looked up only
 * when a call fires.
 */
#include "engine/core/delayed_calls.h"

#include "engine/core/ref.h"

#include <algorithm>

#include "engine/core/registry.h"
#include "engine/core/time.h"

namespace engine {

void DelayedCalls::Schedule(ObjectId target, const MethodInfo& method, double seconds) {
    if (seconds < 0.0) seconds = 0.0;
    const Call call{target, &method, time_.GameTime() + seconds, nextOrder_++};
    auto at =
        std::upper_bound(calls_.begin(), calls_.end(), call, [](const Call& a, const Call& b) {
            // With equal due times the newer call lands behind: orders 3 and 5, both due at 2.0,
            // fire as 3, then 5.
            return a.due < b.due || (a.due == b.due && a.order < b.order);
        });
    calls_.insert(at, call);
}

void DelayedCalls::Cancel(ObjectId target) {
    std::erase_if(calls_, [&](const Call& c) { return c.target == target; });
}

void DelayedCalls::Cancel(ObjectId target, std::string_view method) {
    std::erase_if(calls_,
                  [&](const Call& c) { return c.target == target && c.method->name == method; });
}

bool DelayedCalls::IsPending(ObjectId target, std::string_view method) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return c.target == target && c.method->name == method;
    });
}

void DelayedCalls::ForEachPending(
    const std::function<void(ObjectId, const MethodInfo&, double)>& each) const {
    const double now = time_.GameTime();
    for (const Call& call : calls_)
        each(call.target, *call.method, std::max(0.0, call.due - now));
}

void DelayedCalls::RunFrame() {
    const double now = time_.GameTime() + kTimeEpsilon;
    // Calls made during this run get orders from here on. With nextOrder_ at 8, a method that
    // schedules itself again after 0 seconds gets order 8 and is passed over, so the loop ends.
    const std::uint64_t lastOrder = nextOrder_;
    // A call may schedule or cancel others, so the list is searched afresh after each one.
    for (;;) {
        auto it = std::find_if(calls_.begin(), calls_.end(),
                               [&](const Call& c) { return c.order < lastOrder; });
        if (it == calls_.end() || it->due > now) return;
        // Copied and erased before the call, since the method may change calls_ and invalidate the
        // iterator.
        const Call call = *it;
        calls_.erase(it);
        if (Component* target = ResolveComponent(call.target)) {
            call.method->invoke(*target, MethodArg{});
        }
    }
}

}  // namespace engine
