// The prefs and the network as a script sets them up:
//   prefs clear | prefs set int|float|string KEY VALUE | prefs delete KEY
//   network none|carrier|lan

#include <memory>

#include <fmt/format.h>

#include "engine/app/app.h"
#include "engine/automation/arguments.h"
#include "engine/automation/automation_table.h"
#include "engine/automation/script_context.h"
#include "engine/prefs/pref_store.h"

namespace engine::automation {
namespace {

enum class PrefKind { Int, Float, String };
constexpr std::array<std::string_view, 3> kKindWords = {"int", "float", "string"};

PrefStore* Prefs(ScriptContext& context, std::string& error) {
    PrefStore* prefs = context.Find<PrefStore>();
    if (!prefs) error = "prefs: this run has no prefs store";
    return prefs;
}

class PrefsClear : public ScriptCommand {
public:
    bool Validate(ScriptContext& context, std::string& error) const override {
        return Prefs(context, error) != nullptr;
    }
    bool Run(ScriptContext& context, std::string& error) const override {
        PrefStore& prefs = *context.Find<PrefStore>();
        prefs.DeleteAll();
        if (prefs.Save()) return true;
        return error = "prefs clear: the cleared prefs could not be saved (see the log)", false;
    }
    std::string Describe() const override { return "prefs clear"; }
};

class PrefsSet : public ScriptCommand {
public:
    PrefsSet(PrefKind kind, std::string key, std::string value)
        : kind_(kind), key_(std::move(key)), value_(std::move(value)) {}
    bool Validate(ScriptContext& context, std::string& error) const override {
        return Prefs(context, error) != nullptr;
    }
    bool Run(ScriptContext& context, std::string&) const override {
        PrefStore& prefs = *context.Find<PrefStore>();
        // The parser checked that the value reads as its kind.
        switch (kind_) {
            case PrefKind::Int: {
                int value = 0;
                ParseInt(value_, value);
                prefs.SetInt(key_, value);
                break;
            }
            case PrefKind::Float: {
                float value = 0;
                ParseFinite(value_, value);
                prefs.SetFloat(key_, value);
                break;
            }
            case PrefKind::String:
                prefs.SetString(key_, value_);
                break;
        }
        return true;
    }
    std::string Describe() const override {
        return fmt::format("prefs set {} {} {}", kKindWords[static_cast<std::size_t>(kind_)],
                           Quoted(key_), Quoted(value_));
    }

private:
    PrefKind kind_;
    std::string key_, value_;
};

class PrefsDelete : public ScriptCommand {
public:
    explicit PrefsDelete(std::string key) : key_(std::move(key)) {}
    bool Validate(ScriptContext& context, std::string& error) const override {
        return Prefs(context, error) != nullptr;
    }
    bool Run(ScriptContext& context, std::string&) const override {
        context.Find<PrefStore>()->DeleteKey(key_);
        return true;
    }
    std::string Describe() const override { return "prefs delete " + Quoted(key_); }

private:
    std::string key_;
};

std::unique_ptr<ScriptCommand> ParsePrefs(Arguments& args) {
    std::size_t sub = 0;
    if (!args.TakeChoice(std::array<std::string_view, 3>{"clear", "set", "delete"}, sub)) {
        return nullptr;
    }
    if (sub == 0) {
        if (!args.Finish()) return nullptr;
        return std::make_unique<PrefsClear>();
    }
    if (sub == 2) {
        args.SetContext("prefs delete");
        std::string key;
        if (!args.TakeName("a key", key) || !args.Finish()) return nullptr;
        return std::make_unique<PrefsDelete>(std::move(key));
    }
    args.SetContext("prefs set");
    std::size_t kindIndex = 0;
    if (!args.TakeChoice(kKindWords, kindIndex)) return nullptr;
    static constexpr std::string_view kWhat[] = {"a 32-bit integer", "a finite float", "a value"};
    const auto kind = static_cast<PrefKind>(kindIndex);
    std::string key;
    if (!args.TakeName("a key", key)) return nullptr;
    const Token* value = nullptr;
    if (!args.Take(kWhat[kindIndex], value)) return nullptr;
    NumberResult result = NumberResult::Ok;
    if (kind == PrefKind::Int) {
        int parsed = 0;
        result = ParseInt(value->text, parsed);
    } else if (kind == PrefKind::Float) {
        float parsed = 0;
        result = ParseFinite(value->text, parsed);
    }
    if (result != NumberResult::Ok) {
        args.Refuse(*value, kWhat[kindIndex], result);
        return nullptr;
    }
    if (!args.Finish()) return nullptr;
    return std::make_unique<PrefsSet>(kind, std::move(key), value->text);
}

class NetworkCommand : public ScriptCommand {
public:
    explicit NetworkCommand(std::string state) : state_(std::move(state)) {}
    bool Validate(ScriptContext& context, std::string& error) const override {
        if (context.Find<App>()) return true;
        return error = "network: this run has no app to pretend for", false;
    }
    bool Run(ScriptContext& context, std::string&) const override {
        context.Find<App>()->SetReachabilityOverride(ParseReachability(state_));
        return true;
    }
    std::string Describe() const override { return "network " + state_; }

private:
    std::string state_;
};

std::unique_ptr<ScriptCommand> ParseNetwork(Arguments& args) {
    static constexpr std::array<std::string_view, 3> kStates = {"none", "carrier", "lan"};
    std::size_t state = 0;
    if (!args.TakeChoice(kStates, state) || !args.Finish()) return nullptr;
    return std::make_unique<NetworkCommand>(std::string(kStates[state]));
}

}  // namespace

HS_REGISTER_AUTOMATION(Prefs) {
    table.Add(CommandDefinition{
        "prefs", "prefs clear | prefs set int|float|string KEY VALUE | prefs delete KEY",
        &ParsePrefs});
    table.Add(CommandDefinition{"network", "network none|carrier|lan", &ParseNetwork});
}

}  // namespace engine::automation
