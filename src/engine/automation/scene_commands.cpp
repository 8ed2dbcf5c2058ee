// Loading a scene at once, as the engine does between frames:
//   load SCENE_NAME | load-index N

#include <memory>

#include <fmt/format.h>

#include "engine/automation/arguments.h"
#include "engine/automation/automation_table.h"
#include "engine/automation/script_context.h"
#include "engine/scene/asset_store.h"
#include "engine/scene/scene_manager.h"

namespace engine::automation {
namespace {

// Load commands share this gate so both refuse in the same form, such as "load: this run has no
// scenes to load". Both services are required because Validate reads the AssetStore's build list
// while Run goes through the SceneManager.
bool HaveScenes(ScriptContext& context, const char* command, std::string& error) {
    return context.Require<AssetStore, SceneManager>(command, "scenes to load", error);
}

// Run uses the SceneManager pointer without a null check, so Validate must have succeeded on the
// same context first. The two steps also report different problems: a name outside the build list
// stops the script before it starts, a failed load stops it midway.
class LoadCommand : public ScriptCommand {
public:
    explicit LoadCommand(std::string scene) : scene_(std::move(scene)) {}
    bool Validate(ScriptContext& context, std::string& error) const override {
        if (!HaveScenes(context, "load", error)) return false;
        if (context.Find<AssetStore>()->BuildIndexOf(scene_)) return true;
        // The comma operator fills the error first and then makes the returned value false; the
        // same idiom is used by the other failure paths here.
        return error = fmt::format("scene \"{}\" is not in the build list", scene_), false;
    }
    bool Run(ScriptContext& context, std::string& error) const override {
        if (context.Find<SceneManager>()->LoadNow(scene_)) return true;
        return error = fmt::format("scene \"{}\" could not be loaded (see the log)", scene_), false;
    }
    std::string Describe() const override { return "load " + Quoted(scene_); }

private:
    std::string scene_;
};

class LoadIndexCommand : public ScriptCommand {
public:
    explicit LoadIndexCommand(int index) : index_(index) {}
    bool Validate(ScriptContext& context, std::string& error) const override {
        if (!HaveScenes(context, "load-index", error)) return false;
        const std::size_t count = context.Find<AssetStore>()->BuildList().size();
        // Valid indices run from 0 to count - 1: with 3 scenes, 2 passes and 3 is refused. The
        // cast turns a negative index into a huge number, so this one comparison refuses it too.
        if (static_cast<std::size_t>(index_) < count) return true;
        return error = fmt::format("there is no scene at build index {} (the build has {})", index_,
                                   count),
               false;
    }
    bool Run(ScriptContext& context, std::string& error) const override {
        if (context.Find<SceneManager>()->LoadNow(index_)) return true;
        return error = fmt::format("build index {} could not be loaded", index_), false;
    }
    std::string Describe() const override { return fmt::format("load-index {}", index_); }

private:
    int index_;
};

std::unique_ptr<ScriptCommand> ParseLoad(Arguments& args) {
    std::string scene;
    // Finish comes after the name is taken, so the command is built only once the whole line has
    // been accepted.
    if (!args.TakeName("a scene name", scene) || !args.Finish()) return nullptr;
    return std::make_unique<LoadCommand>(std::move(scene));
}

std::unique_ptr<ScriptCommand> ParseLoadIndex(Arguments& args) {
    int index = 0;
    // Only the form of the number is settled here; the upper bound depends on the running world
    // and waits for Validate.
    if (!args.TakeInt("a scene index >= 0", 0, index) || !args.Finish()) return nullptr;
    return std::make_unique<LoadIndexCommand>(index);
}

}  // namespace

HS_REGISTER_AUTOMATION(Scenes) {
    table.Add(CommandDefinition{"load", "load SCENE_NAME", &ParseLoad});
    table.Add(CommandDefinition{"load-index", "load-index N", &ParseLoadIndex});
}

}  // namespace engine::automation
