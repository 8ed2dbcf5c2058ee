// Advancing the run:
//   frames N | seconds S | dt SECONDS
// `seconds` runs as many whole frames of the frame time as cover S unscaled seconds.

#include <cmath>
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
    bool Run(ScriptContext& context, std::string&) const override {
        context.RunFrames(std::lround(std::ceil(seconds_ / context.Host().FrameTime() - 1e-9)));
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

std::unique_ptr<ScriptCommand> ParseSeconds(Arguments& args) {
    double seconds = 0;
    if (!args.TakeReal(
            "a number of seconds >= 0", [](double v) { return v >= 0; }, seconds) ||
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
