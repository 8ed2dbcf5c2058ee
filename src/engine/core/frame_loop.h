#pragma once
// The frame's phases, in their fixed order, and the systems that modules and packages add to
// them. The same loop runs headless and in a window; only the systems differ (a window adds the
// drawing).
//
//   Input         poll input: the keys, buttons, pointer and fingers of this frame
//   Interface     interface events: pointer, fingers and keys that the interface owns, hit-tested
//                 once on the frame's one layout (scripted clicks go through the same hit test);
//                 an overlay that holds something takes every input from here on
//   Start         Start of the components enabled since the last frame
//   Fixed         the fixed steps that this frame's scaled time owes (50 Hz; none at time scale
//                 0): in each, FixedUpdate, then physics with its trigger callbacks
//   Update        per-frame calls (Update), and systems that feed them (an event pump)
//   DelayedCalls  Invoke(..., seconds) that fell due, in scaled time
//   Routines      frame waits and conditions first, then second waits that are due
//   LateUpdate    after-frame calls (LateUpdate)
//   Loads         scene-load progress, activation of the loads that are ready and allowed
//   Destroys      Destroy(...) of this frame and delayed destroys that fell due
//   Draw          render layers: world, canvases by sort order, overlay, debug
//   EndFrame      bookkeeping after the picture: the prefs' own saving
//
//   loop.Add(engine::FramePhase::Update, "ads: event pump", [this](float) { PumpEvents(); });
//
// Within a phase, systems run in the order they were added. A system of the Fixed phase runs once
// per fixed step and is given the step's length in seconds; the others are given the frame's
// unscaled length. A removed system never runs again, even later in the same phase; one added
// while a phase runs joins once that phase is over. Running a phase allocates nothing.
//
// For benchmarks the loop can time its systems: with SetTiming(true) each run of a system adds
// its wall time to the system's total, read by name with SecondsIn.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class FramePhase {
    Input,
    Interface,
    Start,
    Fixed,
    Update,
    DelayedCalls,
    Routines,
    LateUpdate,
    Loads,
    Destroys,
    Draw,
    EndFrame,
};
inline constexpr std::size_t kFramePhaseCount = static_cast<std::size_t>(FramePhase::EndFrame) + 1;

const char* ToString(FramePhase phase);

class FrameLoop {
public:
    using System = std::function<void(float seconds)>;
    // Names one added system, to remove it; 0 is never given out.
    using SystemId = std::uint64_t;

    SystemId Add(FramePhase phase, std::string name, System system);
    // The same, ahead of the phase's other systems (a window's events before the input is
    // polled).
    SystemId AddFirst(FramePhase phase, std::string name, System system);
    // Unknown ids are ignored.
    void Remove(SystemId id);

    // Runs every system of `phase`, in order.
    void Run(FramePhase phase, float seconds);

    // The names of a phase's systems in running order (for tests and the documentation).
    std::vector<std::string_view> Names(FramePhase phase) const;

    // Timing of the systems (off to begin with); turning it on starts every total at 0.
    void SetTiming(bool timing);
    // The wall time the systems of this name have taken since timing was turned on.
    double SecondsIn(std::string_view name) const;

private:
    struct Entry {
        SystemId id = 0;
        FramePhase phase = FramePhase::Input;
        std::string name;
        System run;
        bool removed = false;
        bool first = false;    // added with AddFirst: ahead of the phase's others
        double seconds = 0.0;  // its wall time while timing is on
    };
    // Puts a new system in its phase, or keeps it for later while a phase runs.
    SystemId Insert(Entry entry);
    // Applies the additions and removals asked for while systems ran.
    void Settle();

    std::array<std::vector<Entry>, kFramePhaseCount> phases_;
    std::vector<Entry> added_;  // waiting for the running phase to end
    bool removals_ = false;
    bool timing_ = false;
    int running_ = 0;
    SystemId nextId_ = 1;
};

}  // namespace engine
