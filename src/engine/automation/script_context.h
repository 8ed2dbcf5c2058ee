#pragma once
// What a script's commands and expressions act on: the world that runs (with its services: prefs,
// scenes, input, the interface...), a way to advance it frame by frame, and where reports go.
//
// The host is whoever owns the frame loop: the Engine is one. Automation knows nothing above the
// world, so any runner can be driven by a script.

#include <iosfwd>
#include <string>
#include <string_view>

#include "engine/core/services.h"
#include "engine/core/world.h"

namespace engine::automation {

class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual World& GetWorld() = 0;
    // One frame of FrameTime().
    virtual void Step() = 0;
    virtual double FrameTime() const = 0;
    virtual void SetFrameTime(double seconds) = 0;
};

class ScriptContext {
public:
    ScriptContext(ScriptHost& host, std::ostream& out) : host_(host), out_(out) {}

    ScriptHost& Host() { return host_; }
    World& GetWorld() { return host_.GetWorld(); }
    std::ostream& Out() { return out_; }

    // A service of the world, or null.
    template <class S>
    S* Find() {
        return GetWorld().GetServices().Find<S>();
    }

    // Whether the world has every service S...; false with "`command`: this run has no
    // `missing`" (no prefix for an empty `command`) when it lacks one.
    template <class... S>
    bool Require(std::string_view command, std::string_view missing, std::string& error) {
        if ((... && (Find<S>() != nullptr))) return true;
        error = command.empty() ? std::string() : std::string(command) + ": ";
        error += "this run has no ";
        error += missing;
        return false;
    }

    // Runs `count` frames.
    void RunFrames(long count) {
        for (long i = 0; i < count; ++i)
            host_.Step();
    }

    // How many expectations the script has checked so far.
    int expectations = 0;

private:
    ScriptHost& host_;
    std::ostream& out_;
};

}  // namespace engine::automation
