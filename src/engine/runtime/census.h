#pragma once
// A census of a running engine: the process's memory and the counts of what the engine keeps
// for the game (objects, components, routines, delayed calls, the frame loop's systems, the
// listeners and holds that services hand out). Soak runs take one at comparable moments and
// compare: in steady play nothing here grows, so growth after a warm-up is a leak (an object
// nobody destroys, a listener nobody removes, a routine that never ends).
//
//   const engine::Census warm = engine::TakeCensus(game);
//   ... hours of play ...
//   const engine::Census now = engine::TakeCensus(game);
//   for (const std::string& p : engine::CensusGrowth(warm, now, {})) std::cerr << p << "\n";
//
// Taking a census walks the world and allocates: it is for the moments between frames that ask
// for one, never for every frame.

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class Engine;

struct Census {
    // The process's resident memory, and the bytes its heap has handed out and not taken back
    // (under AddressSanitizer its own count, which leaves out the freed memory it quarantines).
    std::size_t residentBytes = 0;
    std::size_t heapBytes = 0;
    // The world's live objects and components, persistent ones included.
    std::size_t objects = 0;
    std::size_t components = 0;
    std::size_t routines = 0;
    std::size_t delayedCalls = 0;
    // Systems in every phase of the frame loop.
    std::size_t frameSystems = 0;
    // Subscriptions to the services: the app's focus listeners, the interface's screen controls,
    // the audio's pause holds, the tweens playing and the scene loads not yet done.
    std::size_t focusListeners = 0;
    std::size_t screenControls = 0;
    std::size_t audioPauseHolds = 0;
    std::size_t tweens = 0;
    std::size_t pendingLoads = 0;
    // Bodies, colliders and ghosts in the physics world.
    std::size_t physicsObjects = 0;
};

// How much growth between two censuses is still steady. Memory wobbles with what the allocator
// keeps for itself; the counts, taken at comparable moments, do not.
struct CensusBounds {
    std::size_t heapBytes = 1u << 20;
    // Resident memory is checked only without AddressSanitizer, whose quarantine of freed memory
    // makes it grow for a long while in a healthy run.
    std::size_t residentBytes = 32u << 20;
    std::size_t counts = 0;
};

Census TakeCensus(Engine& game);

// One line: "rss 41.2 MB, heap 12.0 MB, objects 212, components 640, ...".
std::string FormatCensus(const Census& census);

// Field by field, the lower of two censuses. A soak compares its first census with the lowest of
// the last few taken at the same kind of moment: what leaks stays up in every one of them, while
// what only happened to be under way at one of them (an ad's load retried in two seconds) does
// not.
Census LowestOf(const Census& a, const Census& b);

// What grew from `before` to `after` beyond `bounds`, one line each ("routines grew from 12 to
// 40"); empty when nothing did.
std::vector<std::string> CensusGrowth(const Census& before, const Census& after,
                                      const CensusBounds& bounds);

// True in a build with AddressSanitizer.
bool UnderAddressSanitizer();

}  // namespace engine
