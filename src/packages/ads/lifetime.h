#pragma once
// How an SDK's queued answer finds out that the ad object it was for is gone: the object keeps
// a Lifetime, the answer watches it and does nothing once it has expired.
//
//   backend.Post([this, alive = lifetime_.Watch()] {
//       if (alive.expired()) return;
//       OnAdLoaded.Raise();
//   });

#include <memory>

namespace ads {

class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    std::weak_ptr<const int> Watch() const { return token_; }

private:
    std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

}  // namespace ads
