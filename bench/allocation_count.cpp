#include "allocation_count.h"

#include <cstdlib>
#include <new>

namespace bench {

std::atomic<long> allocations{0};
std::atomic<bool> counting{false};

}  // namespace bench

// GCC takes the operator new below for its built-in one and warns that free() does not match it;
// here they are one pair of malloc and free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (bench::counting.load(std::memory_order_relaxed)) bench::allocations.fetch_add(1);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
