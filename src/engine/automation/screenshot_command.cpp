// A picture of the run as it stands, from a window or a hidden window:
//   screenshot FILE.png

#include <memory>

#include "engine/automation/arguments.h"
#include "engine/automation/automation_table.h"
#include "engine/automation/script_context.h"
#include "engine/render/screenshot_source.h"

namespace engine::automation {
namespace {

// The world's ScreenshotSource decides whether pictures are possible. Run dereferences it
// unchecked and relies on Validate having found it; failures while taking the picture come back
// through the source's own error text.
class ScreenshotCommand : public ScriptCommand {
public:
    explicit ScreenshotCommand(std::string file) : file_(std::move(file)) {}

    bool Validate(ScriptContext& context, std::string& error) const override {
        if (context.Find<ScreenshotSource>()) return true;
        return error = "screenshot needs a window: run without --headless (or with --offscreen)",
               false;
    }
    bool Run(ScriptContext& context, std::string& error) const override {
        return context.Find<ScreenshotSource>()->Screenshot(file_, error);
    }
    std::string Describe() const override { return "screenshot " + Quoted(file_); }

private:
    std::string file_;
};

std::unique_ptr<ScriptCommand> ParseScreenshot(Arguments& args) {
    constexpr std::string_view kWhat = "a file name ending in .png";
    constexpr std::string_view kExtension = ".png";
    const Token* file = nullptr;
    if (!args.Take(kWhat, file)) return nullptr;
    const std::string& name = file->text;
    // The length test comes first because the subtraction below would wrap for a name shorter than
    // the extension. It also refuses a bare ".png". For "a.png" the comparison starts at 5 - 4 = 1
    // and matches; it is case-sensitive, so "a.PNG" is refused.
    if (name.size() <= kExtension.size() ||
        name.compare(name.size() - kExtension.size(), kExtension.size(), kExtension) != 0) {
        // The refusal is given the token itself, so it concerns the file name rather than the line
        // as a whole.
        args.Refuse(*file, kWhat);
        return nullptr;
    }
    if (!args.Finish()) return nullptr;
    // The name is copied into the command, which therefore does not depend on the token after
    // parsing.
    return std::make_unique<ScreenshotCommand>(name);
}

}  // namespace

HS_REGISTER_AUTOMATION(Screenshot) {
    table.Add(CommandDefinition{"screenshot", "screenshot FILE.png", &ParseScreenshot});
}

}  // namespace engine::automation
