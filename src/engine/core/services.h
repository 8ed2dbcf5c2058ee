#pragma once
// The services of a world: physics, assets, scenes, input, audio, prefs, the app, the screen and
// whatever a package keeps for the run (the vehicle's settings, the ad networks). A component
// reaches them through the world it lives in, never through a process-wide singleton, so two
// worlds (two tests, a tool and the game) never share one by accident.
//
//   world.GetServices().Provide<PrefStore>(prefs);              // the runner's own object
//   auto& settings = world.GetServices().Emplace<Settings>();   // owned by the world
//   PrefStore& prefs = Service<PrefStore>();                    // in a component; asserts
//   if (AudioDevice* out = world.GetServices().Find<AudioDevice>()) ...
//
// Services are keyed by their C++ type: core knows none of them. A provided service is not owned
// and must outlive its use here; an emplaced one is owned by the table and destroyed with it, the
// last emplaced first. Lookups are an index into a small array and allocate nothing, so they are
// fine in per-frame code.

#include <cstddef>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
// A number per service type, the same in every translation unit of the program.
std::size_t NextServiceSlot();
template <class S>
std::size_t ServiceSlot() {
    static const std::size_t slot = NextServiceSlot();
    return slot;
}
[[noreturn]] void MissingService(const char* typeName);
}  // namespace detail

class Services {
public:
    Services() = default;
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // Makes `service` (not owned; null withdraws it) the world's S.
    template <class S>
    void Provide(S* service) {
        const std::size_t slot = detail::ServiceSlot<S>();
        if (slot >= slots_.size()) slots_.resize(slot + 1, nullptr);
        slots_[slot] = service;
    }
    template <class S>
    void Provide(S& service) {
        Provide<S>(&service);
    }

    // Makes a new S owned by the table and provides it.
    template <class S, class... Args>
    S& Emplace(Args&&... args) {
        auto owned = std::make_shared<S>(std::forward<Args>(args)...);
        S& service = *owned;
        owned_.push_back(std::move(owned));
        Provide<S>(&service);
        return service;
    }

    // The world's S, or null when none was provided.
    template <class S>
    S* Find() const {
        const std::size_t slot = detail::ServiceSlot<S>();
        return slot < slots_.size() ? static_cast<S*>(slots_[slot]) : nullptr;
    }

    // The world's S; a world without one is a programming error, reported with the type's name
    // before the program stops.
    template <class S>
    S& Get() const {
        S* service = Find<S>();
        if (!service) detail::MissingService(typeid(S).name());
        return *service;
    }

    // The world's S, made (owned by the table) on first use from `args`: packages keep their
    // run-long settings this way.
    template <class S, class... Args>
    S& FindOrEmplace(Args&&... args) {
        if (S* service = Find<S>()) return *service;
        return Emplace<S>(std::forward<Args>(args)...);
    }

private:
    std::vector<void*> slots_;
    std::vector<std::shared_ptr<void>> owned_;  // destroyed last-made first
};

}  // namespace engine
