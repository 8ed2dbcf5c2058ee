#pragma once
// The networks' events, as their SDKs offer them: a Signal that handlers subscribe to, each
// subscription held by a Connection that ends it when it goes. A component keeps the connections
// of the handlers it subscribed and lets them go with itself, so no event ever reaches a handler
// whose component is gone, whichever of the two (the component or the network) goes first.
//
//   std::vector<ads::Connection> subscriptions_;                      // a component's field
//   subscriptions_.push_back(max.OnInterstitialHiddenEvent.Add(
//       [this](const std::string& unit, const MaxSdk::AdInfo&) { Load(unit); }));
//   ...
//   subscriptions_.clear();                                           // OnDestroy: all gone
//
// Raise calls the handlers in the order they were added. A handler may add or end subscriptions
// while it is called: ones added then are not called by this raise, ones ended are not called
// any more. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ads {

namespace detail {
// What a connection ends: one subscription of one signal.
class SignalCore {
public:
    virtual ~SignalCore() = default;
    virtual void Disconnect(std::uint64_t id) = 0;
};
}  // namespace detail

// One subscription; ends it when destroyed or reset. Move-only.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::SignalCore> core, std::uint64_t id)
        : core_(std::move(core)), id_(id) {}
    Connection(Connection&& other) noexcept { *this = std::move(other); }
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Reset();
            core_ = std::move(other.core_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Reset(); }

    void Reset() {
        if (id_ == 0) return;
        if (auto core = core_.lock()) core->Disconnect(id_);
        id_ = 0;
        core_.reset();
    }
    bool Connected() const { return id_ != 0 && !core_.expired(); }

private:
    std::weak_ptr<detail::SignalCore> core_;
    std::uint64_t id_ = 0;
};

template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    Signal() : core_(std::make_shared<Core>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Connection Add(Handler handler) {
        const std::uint64_t id = core_->nextId++;
        core_->handlers.push_back({id, std::move(handler)});
        return Connection(core_, id);
    }

    void Raise(Args... args) {
        // Keeps the core alive should a handler destroy the signal's owner.
        std::shared_ptr<Core> core = core_;
        ++core->raising;
        const std::size_t count = core->handlers.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (core->handlers[i].id == 0) continue;
            // A copy: the handler may end its own subscription while it runs.
            Handler handler = core->handlers[i].handler;
            handler(args...);
        }
        if (--core->raising == 0) core->Compact();
    }

    // Handlers subscribed now.
    std::size_t Count() const {
        std::size_t n = 0;
        for (const auto& entry : core_->handlers)
            n += entry.id != 0 ? 1 : 0;
        return n;
    }

private:
    struct Entry {
        std::uint64_t id = 0;  // 0: ended while a raise ran
        Handler handler;
    };
    struct Core : detail::SignalCore {
        std::vector<Entry> handlers;
        std::uint64_t nextId = 1;
        int raising = 0;
        void Disconnect(std::uint64_t id) override {
            for (auto& entry : handlers) {
                if (entry.id == id) {
                    entry.id = 0;
                    entry.handler = nullptr;
                }
            }
            if (raising == 0) Compact();
        }
        void Compact() {
            std::erase_if(handlers, [](const Entry& e) { return e.id == 0; });
        }
    };
    std::shared_ptr<Core> core_;
};

}  // namespace ads
