// Fuzz target: automation scripts, from text to a checked script. The input is a script file;
// it is parsed against the game's own automation table (every command, expression and flag the
// binary knows) and, when it parses, validated against a headless game on the shipped scenes, as
// `hordesmash --script` does before anything runs. Nothing of the script is run: a script may
// ask for days of frames, and running is what the end-to-end tests and the soak are for.
//
// A bad script must come back as an error naming the file and the place, never as a crash, a
// sanitizer report or an exception.

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "engine/automation/script.h"
#include "engine/automation/script_runner.h"
#include "engine/runtime/engine.h"
#include "fuzz_game.h"

namespace {

// Validation reports nothing on its stream; a sink keeps anything that would from the console.
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Engine& game = fuzz::Game();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::automation::ScriptError error;
    auto script = engine::automation::ParseScript(text, "fuzz.script", error);
    if (script) {
        NullBuffer sink;
        std::ostream out(&sink);
        engine::automation::ScriptRunner runner(game, out);
        runner.Validate(*script, error);
        // The normal form of every command, as the runner's messages print it.
        for (const auto& line : script->commands)
            (void)line.command->Describe();
    }
    (void)error.Format();
    fuzz::Forget();
    return 0;
}
