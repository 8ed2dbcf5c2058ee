// The prefs and the network as a script sets them up:
//   prefs clear | prefs set int|float|string KEY VALUE | prefs delete KEY
//   network none|carrier|lan

#include <memory>

#include <fmt/format.h>

#include "engine/app/app.h"
#include "engine/automation/arguments.h"
#include "engine/automation/automation_table.h"
#include "engine/automation/script_context.h"
#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"

namespace engine::automation {
namespace {

// In the order of PrefStore::Kind.
constexpr std::array<std::string_view, 3> kKindWords = {"int", "float", "string"};

// Sets up the stored prefs and the network state a script wants to run with. ParsePrefs branches
// on the word after `prefs` and builds one of three commands; numbers are checked and converted
// there, so Run has only to store them. The commands find the PrefStore or the App through the
// context at each call, and Run uses it without a test, so it needs Validate to have passed.
// HavePrefs is that check for the three prefs commands.
bool HavePrefs(ScriptContext& context, std::string& error) {
    return context.Require<PrefStore>("prefs", "prefs store", error);
}

class PrefsClear : public ScriptCommand {
public:
    bool Validate(ScriptContext& context, std::string& error) const override {
        return HavePrefs(context, error);
    }
    bool Run(ScriptContext& context, std::string& error) const override {
        PrefStore& prefs = *context.Find<PrefStore>();
        prefs.DeleteAll();
        // Only clear saves at once; set and delete below change the store and do not call Save.
        // IsPersistent is asked after a failed Save, as that is what tells a store that is not
        // written this run from one whose write went wrong.
        if (prefs.Save()) return true;
        // A store that cannot write its file this run (it said why at its start) is cleared
        // where the run reads it, in memory, as `prefs set` and `prefs delete` change it: the
        // script gets the empty store it asked for.
        if (!prefs.IsPersistent()) {
            Log::Info(fmt::format("prefs clear: cleared in memory; {} is not written this run",
                                  prefs.File().string()));
            return true;
        }
        error = fmt::format("prefs clear: cannot save the cleared prefs to {}: {}",
                            Quoted(prefs.File().string()), prefs.LastError());
        return false;
    }
    std::string Describe() const override { return "prefs clear"; }
};

class PrefsSet : public ScriptCommand {
public:
    // `value` as written; `number` is what it reads as, for an int or a float.
    PrefsSet(PrefStore::Kind kind, std::string key, std::string value, double number)
        : kind_(kind), key_(std::move(key)), value_(std::move(value)), number_(number) {}
    bool Validate(ScriptContext& context, std::string& error) const override {
        return HavePrefs(context, error);
    }
    bool Run(ScriptContext& context, std::string&) const override {
        PrefStore& prefs = *context.Find<PrefStore>();
        // Only one of number_ and value_ is stored: the string kind takes the text as written, and
        // number_ is then 0.
        switch (kind_) {
            case PrefStore::Kind::Int:
                // Gives back the exact int: ParsePrefs widened a checked int to double, so `7`
                // became 7.0 and returns as 7, without rounding or overflow.
                prefs.SetInt(key_, static_cast<int>(number_));
                break;
            case PrefStore::Kind::Float:
                prefs.SetFloat(key_, static_cast<float>(number_));
                break;
            case PrefStore::Kind::String:
                prefs.SetString(key_, value_);
                break;
        }
        return true;
    }
    std::string Describe() const override {
        // Shows value_ and not number_, so a float appears as the script wrote it, 0.10 and not
        // 0.1.
        return fmt::format("prefs set {} {} {}", ToString(kind_), Quoted(key_), Quoted(value_));
    }

private:
    PrefStore::Kind kind_;
    std::string key_, value_;
    double number_;
};

class PrefsDelete : public ScriptCommand {
public:
    explicit PrefsDelete(std::string key) : key_(std::move(key)) {}
    bool Validate(ScriptContext& context, std::string& error) const override {
        return HavePrefs(context, error);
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
    // sub is the index into the array above: 0 clear, 1 set, 2 delete. Clear and delete return
    // from their branches, so the code after them is for set alone.
    if (sub == 0) {
        if (!args.Finish()) return nullptr;
        return std::make_unique<PrefsClear>();
    }
    if (sub == 2) {
        // Set before the key is taken, so that a complaint about it can name the whole `prefs
        // delete`.
        args.SetContext("prefs delete");
        std::string key;
        if (!args.TakeName("a key", key) || !args.Finish()) return nullptr;
        return std::make_unique<PrefsDelete>(std::move(key));
    }
    args.SetContext("prefs set");
    std::size_t kindIndex = 0;
    if (!args.TakeChoice(kKindWords, kindIndex)) return nullptr;
    static constexpr std::string_view kWhat[] = {"a 32-bit integer", "a finite float", "a value"};
    // The index doubles as the enumerator, which holds only while kKindWords, kWhat and
    // PrefStore::Kind keep the same order: index 1 is "float", "a finite float" and Kind::Float.
    const auto kind = static_cast<PrefStore::Kind>(kindIndex);
    std::string key;
    if (!args.TakeName("a key", key)) return nullptr;
    const Token* value = nullptr;
    if (!args.Take(kWhat[kindIndex], value)) return nullptr;
    // A double holds every int and every float exactly, so the value is read once, here.
    double number = 0;
    // Starts as Ok because a string goes through neither branch below and any text will do for it.
    NumberResult result = NumberResult::Ok;
    if (kind == PrefStore::Kind::Int) {
        int parsed = 0;
        result = ParseInt(value->text, parsed);
        number = parsed;
    } else if (kind == PrefStore::Kind::Float) {
        float parsed = 0;
        result = ParseFinite(value->text, parsed);
        number = parsed;
    }
    if (result != NumberResult::Ok) {
        args.Refuse(*value, kWhat[kindIndex], result);
        return nullptr;
    }
    if (!args.Finish()) return nullptr;
    return std::make_unique<PrefsSet>(kind, std::move(key), value->text, number);
}

class NetworkCommand : public ScriptCommand {
public:
    explicit NetworkCommand(NetworkReachability state) : state_(state) {}
    bool Validate(ScriptContext& context, std::string& error) const override {
        return context.Require<App>("network", "app to pretend for", error);
    }
    bool Run(ScriptContext& context, std::string&) const override {
        context.Find<App>()->SetReachabilityOverride(state_);
        return true;
    }
    std::string Describe() const override { return std::string("network ") + ToString(state_); }

private:
    NetworkReachability state_;
};

std::unique_ptr<ScriptCommand> ParseNetwork(Arguments& args) {
    static constexpr std::array<std::string_view, 3> kStates = {"none", "carrier", "lan"};
    std::size_t state = 0;
    // TakeChoice leaves the index of the word it matched, which is then turned back into the word
    // for ParseReachability, so the enumeration's order does not matter here, unlike the kinds of
    // prefs.
    if (!args.TakeChoice(kStates, state) || !args.Finish()) return nullptr;
    // Every word of kStates names a state.
    return std::make_unique<NetworkCommand>(*ParseReachability(kStates[state]));
}

}  // namespace

HS_REGISTER_AUTOMATION(Prefs) {
    table.Add(CommandDefinition{
        "prefs", "prefs clear | prefs set int|float|string KEY VALUE | prefs delete KEY",
        &ParsePrefs});
    table.Add(CommandDefinition{"network", "network none|carrier|lan", &ParseNetwork});
}

}  // namespace engine::automation
