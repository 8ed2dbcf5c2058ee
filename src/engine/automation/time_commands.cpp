// Advancing the run:
//   frames N | seconds S | dt SECONDS
// `seconds` runs as many whole frames of the frame time as cover S unscaled seconds.

#include <cmath>
#include <limits>
#include <memory>

#include <fmt/format.h>

#include "engine/automation/arguments.h"
#include "engine/automation/automation_table.h"
#include "engine/automation/script_context.h"

namespace engine::automation {
namespace {

class FramesCommand : public ScriptCommand {
public:
    explicit FramesCommand(int count) : count_(count) {}
    bool Run(ScriptContext& context, std::string&) const override {
        context.RunFrames(count_);
        return true;
    }
    std::string Describe() const override { return fmt::format("frames {}", count_); }

private:
    int count_;
};

class SecondsCommand : public ScriptCommand {
public:
    explicit SecondsCommand(double seconds) : seconds_(seconds) {}
    bool Run(ScriptContext& context, std::string& error) const override {
        const double frameTime = context.Host().FrameTime();
        const double frames = std::ceil(seconds_ / frameTime - 1e-9);
        // A frame time set very small can still make a week too many frames to count.
        if (!(frames <= static_cast<double>(std::numeric_limits<int>::max()))) {
            error = fmt::format("seconds {}: at a frame time of {} s that is more than {} frames",
                                seconds_, frameTime, std::numeric_limits<int>::max());
            return false;
        }
        context.RunFrames(static_cast<int>(frames));
        return true;
    }
    std::string Describe() const override { return "seconds " + fmt::format("{}", seconds_); }

private:
    double seconds_;
};

class FrameTimeCommand : public ScriptCommand {
public:
    explicit FrameTimeCommand(double seconds) : seconds_(seconds) {}
    bool Run(ScriptContext& context, std::string&) const override {
        context.Host().SetFrameTime(seconds_);
        return true;
    }
    std::string Describe() const override { return "dt " + fmt::format("{}", seconds_); }

private:
    double seconds_;
};

std::unique_ptr<ScriptCommand> ParseFrames(Arguments& args) {
    int count = 0;
    if (!args.TakeInt("a whole number of frames >= 0", 0, count) || !args.Finish()) return nullptr;
    return std::make_unique<FramesCommand>(count);
}

// Longer than any soak; beyond it a number is a typing slip (1e300) that would run nothing.
constexpr double kLongestSeconds = 7 * 24 * 3600;

std::unique_ptr<ScriptCommand> ParseSeconds(Arguments& args) {
    double seconds = 0;
    if (!args.TakeReal(
            "a number of seconds from 0 to 604800 (a week)",
            [](double v) { return v >= 0 && v <= kLongestSeconds; }, seconds) ||
        !args.Finish()) {
        return nullptr;
    }
    return std::make_unique<SecondsCommand>(seconds);
}

// Frame times above a second would make a single step skip over most of what it drives.
std::unique_ptr<ScriptCommand> ParseFrameTime(Arguments& args) {
    double seconds = 0;
    if (!args.TakeReal(
            "a frame time in seconds, > 0 and <= 1", [](double v) { return v > 0 && v <= 1; },
            seconds) ||
        !args.Finish()) {
        return nullptr;
    }
    return std::make_unique<FrameTimeCommand>(seconds);
}

}  // namespace

HS_REGISTER_AUTOMATION(Time) {
    table.Add(CommandDefinition{"frames", "frames N", &ParseFrames});
    table.Add(CommandDefinition{"seconds", "seconds S", &ParseSeconds});
    table.Add(CommandDefinition{"dt", "dt SECONDS", &ParseFrameTime});
}

}  // namespace engine::automation
