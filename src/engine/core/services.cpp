/*
 * Numbers service types and tears down the services a table owns.
 */
#include "engine/core/services.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace detail {

std::size_t NextServiceSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

void MissingService(const char* typeName) {
    std::fprintf(stderr,
                 "engine: this world has no service of type %s; whoever made the world (the "
                 "Engine, a test) must provide it\n",
                 typeName);
    std::abort();
}

}  // namespace detail

Services::~Services() {
    // Popped from the back because a vector's own destruction order is unspecified, and a later
    // service may use an earlier one.
    while (!owned_.empty())
        owned_.pop_back();
}

}  // namespace engine
