/*
 * Fills a Census from two sources, the process's memory figures and the engine's own bookkeeping,
 * then formats it or compares it with another. The memory fields are handled one by one because
 * each has its own bound, while the plain counts go through one table of member pointers that
 * LowestOf and CensusGrowth both walk. A count missing from that table would stay 0 in LowestOf
 * and go unchecked in CensusGrowth. TakeCensus and FormatCensus name the fields themselves, so a
 * new count has to be added there as well.
 */
#include "engine/runtime/census.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>

#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include "engine/runtime/services_all.h"
#include "engine/ui/tweener.h"

#if defined(__SANITIZE_ADDRESS__)
#define HS_CENSUS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Asked in an #if of its own, inside the defined() test: a preprocessor without __has_feature
// could not parse the call, even behind an &&.
#define HS_CENSUS_ASAN 1
#endif
#endif

#ifdef HS_CENSUS_ASAN
// The sanitizer runtime's own count (sanitizer/allocator_interface.h, which gcc does not ship).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace engine {
namespace {

std::size_t ResidentBytes() {
    // statm: total and resident size, in pages.
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    // 0 stands for "no figure": with no statm to read, both censuses hold 0 and no growth shows.
    if (!file) return 0;
    unsigned long total = 0, resident = 0;
    const int read = std::fscanf(file, "%lu %lu", &total, &resident);
    std::fclose(file);
    if (read != 2) return 0;
    // Pages into bytes: 10000 resident pages of 4096 bytes are 40960000 bytes, printed as 39.1 MB.
    return static_cast<std::size_t>(resident) * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

std::size_t HeapBytes() {
#if defined(HS_CENSUS_ASAN)
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__EMSCRIPTEN__)
    const struct mallinfo info = ::mallinfo();  // the browser build's libc has no mallinfo2
    return info.uordblks + info.hblkhd;
#else
    const struct mallinfo2 info = ::mallinfo2();
    // Large blocks that malloc maps on their own are counted in hblkhd, not in uordblks, so the
    // sum is needed to see them.
    return info.uordblks + info.hblkhd;
#endif
}

double Megabytes(std::size_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

}  // namespace

bool UnderAddressSanitizer() {
#ifdef HS_CENSUS_ASAN
    return true;
#else
    return false;
#endif
}

Census TakeCensus(Engine& game) {
    World& world = game.GetWorld();
    Census c;
    c.residentBytes = ResidentBytes();
    c.heapBytes = HeapBytes();
    for (const auto& object : world.Objects()) {
        // An object still listed whose id no longer leads back to it is not counted, and neither
        // are its components.
        if (world.Resolve(object->Id()) != object.get()) continue;
        ++c.objects;
        for (const auto& component : object->Components()) {
            if (world.ResolveComponent(component->Id()) == component.get()) ++c.components;
        }
    }
    c.routines = world.Routines().Count();
    c.delayedCalls = world.Invokes().Count();
    for (std::size_t i = 0; i < kFramePhaseCount; ++i)
        c.frameSystems += game.Loop().Names(static_cast<FramePhase>(i)).size();
    c.focusListeners = game.GetApp().FocusListenerCount();
    c.screenControls = game.Interface().ScreenControlCount();
    c.audioPauseHolds = game.Audio().PauseHolds();
    // Without a Tweener among the services the count stays at 0.
    if (const Tweener* tweens = world.GetServices().Find<Tweener>())
        c.tweens = tweens->PlayingCount();
    // A yes or no rather than a number: three waiting loads count as 1.
    c.pendingLoads = game.Scenes().HasPendingLoads() ? 1 : 0;
    c.physicsObjects = static_cast<std::size_t>(game.Physics().Dynamics().getNumCollisionObjects());
    return c;
}

std::string FormatCensus(const Census& c) {
    return fmt::format(
        "rss {:.1f} MB, heap {:.1f} MB, objects {}, components {}, routines {}, delayed calls {}, "
        "frame systems {}, focus listeners {}, screen controls {}, audio pause holds {}, tweens "
        "{}, pending loads {}, physics objects {}",
        Megabytes(c.residentBytes), Megabytes(c.heapBytes), c.objects, c.components, c.routines,
        c.delayedCalls, c.frameSystems, c.focusListeners, c.screenControls, c.audioPauseHolds,
        c.tweens, c.pendingLoads, c.physicsObjects);
}

namespace {

// The counts of a census, by name, for what compares them field by field.
constexpr struct {
    const char* what;
    std::size_t Census::*count;
} kCounts[] = {
    {"objects", &Census::objects},
    {"components", &Census::components},
    {"routines", &Census::routines},
    {"delayed calls", &Census::delayedCalls},
    {"frame systems", &Census::frameSystems},
    {"focus listeners", &Census::focusListeners},
    {"screen controls", &Census::screenControls},
    {"audio pause holds", &Census::audioPauseHolds},
    {"tweens", &Census::tweens},
    {"pending loads", &Census::pendingLoads},
    {"physics objects", &Census::physicsObjects},
};

}  // namespace

// The fields are picked independently, so the result may match no single moment: objects 210 and
// routines 12 against objects 212 and routines 9 give 210 and 9.
Census LowestOf(const Census& a, const Census& b) {
    Census low;
    low.residentBytes = std::min(a.residentBytes, b.residentBytes);
    low.heapBytes = std::min(a.heapBytes, b.heapBytes);
    for (const auto& k : kCounts)
        low.*k.count = std::min(a.*k.count, b.*k.count);
    return low;
}

std::vector<std::string> CensusGrowth(const Census& before, const Census& after,
                                      const CensusBounds& bounds) {
    std::vector<std::string> grew;
    const auto memory = [&](const char* what, std::size_t from, std::size_t to, std::size_t bound) {
        // The sizes are unsigned, so the first test must come before the subtraction: a shrinking
        // heap would otherwise wrap round to a huge growth. Growing by exactly the bound still
        // passes.
        if (to > from && to - from > bound) {
            grew.push_back(fmt::format("{} grew from {:.1f} MB to {:.1f} MB (more than {:.1f} MB)",
                                       what, Megabytes(from), Megabytes(to), Megabytes(bound)));
        }
    };
    memory("the heap in use", before.heapBytes, after.heapBytes, bounds.heapBytes);
    if (!UnderAddressSanitizer()) {
        memory("resident memory", before.residentBytes, after.residentBytes, bounds.residentBytes);
    }
    for (const auto& k : kCounts) {
        const std::size_t from = before.*k.count;
        const std::size_t to = after.*k.count;
        // With the default bound of 0, going from 12 to 13 is reported, while 12 to 12 or 12 to 9
        // is not.
        if (to > from && to - from > bounds.counts) {
            grew.push_back(fmt::format("{} grew from {} to {}", k.what, from, to));
        }
    }
    return grew;
}

}  // namespace engine
