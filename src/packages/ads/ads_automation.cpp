// The ad networks as scripts and the command line see them:
//   ads NETWORK fill 0..1 | latency S | error CODE|none | expiry S | seed N | offline on|off
//       | interstitial-seconds S | rewarded-seconds S          (a network's settings)
//   ads NETWORK close|skip                                      (the ad on the screen)
//   expect ad:NETWORK:FORMAT:loads|shows|hides|ready|visible == ...
//   --ads NETWORK.SETTING=VALUE[,NETWORK.SETTING=VALUE...]     (settings from the start)
//   dump: an "ads" section with each network's settings, record and journal

#include <memory>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/automation/arguments.h"
#include "engine/automation/automation_table.h"
#include "engine/automation/script_context.h"
#include "engine/automation/script_expression.h"
#include "packages/ads/ad_backend.h"

namespace ads {
namespace {

namespace automation = engine::automation;

constexpr const char* kUsage =
    "ads NETWORK fill|latency|error|expiry|seed|offline|interstitial-seconds|rewarded-seconds "
    "VALUE | ads NETWORK close|skip";

// A setting change held as text until the script reaches it. ParseAds has already run CheckSetting
// on the name and value, but the backend is changed only when Run is called, so requests made
// earlier in the script see the old setting.
class SettingCommand : public automation::ScriptCommand {
public:
    SettingCommand(Network network, std::string name, std::string value)
        : network_(network), name_(std::move(name)), value_(std::move(value)) {}
    bool Run(automation::ScriptContext& context, std::string& error) const override {
        // The backend's verdict is passed straight through, and error is left for ChangeSetting to
        // fill, so this command adds no prefix of its own, unlike EndCommand.
        return AdBackend::Of(context.GetWorld()).ChangeSetting(network_, name_, value_, error);
    }
    std::string Describe() const override {
        return fmt::format("ads {} {} {}", ToString(network_), name_, value_);
    }

private:
    Network network_;
    std::string name_;
    std::string value_;
};

// Ends the ad that the network has on the screen. Both words lead to the same EndFullScreen call;
// skip_ only selects the word shown in the description and in the error.
class EndCommand : public automation::ScriptCommand {
public:
    EndCommand(Network network, bool skip) : network_(network), skip_(skip) {}
    bool Run(automation::ScriptContext& context, std::string& error) const override {
        AdBackend& backend = AdBackend::Of(context.GetWorld());
        if (!backend.EndFullScreen(network_, error)) {
            // The backend's reason is both read and replaced here. That works because fmt::format
            // builds the complete new string before the assignment touches error.
            error =
                fmt::format("ads {} {}: {}", ToString(network_), skip_ ? "skip" : "close", error);
            return false;
        }
        return true;
    }
    std::string Describe() const override {
        return fmt::format("ads {} {}", ToString(network_), skip_ ? "skip" : "close");
    }

private:
    Network network_;
    bool skip_;
};

// Reads the words after "ads" from left to right and builds a command, or returns nullptr once a
// word is missing or refused. No world is at hand here, so only the form of the words and the
// setting can be judged; whether an ad is on the screen is found out when the command runs.
std::unique_ptr<automation::ScriptCommand> ParseAds(automation::Arguments& args) {
    const automation::Token* word = nullptr;
    if (!args.Take("a network (quendra, admob, applovin, chartboost, adcolony)", word))
        return nullptr;
    const auto network = ParseNetwork(word->text);
    if (!network) {
        args.Refuse(*word, "a network (quendra, admob, applovin, chartboost, adcolony)");
        return nullptr;
    }
    const automation::Token* what = nullptr;
    if (!args.Take("a setting, close or skip", what)) return nullptr;
    // These two words take no value, so they are tested before one is asked for. For the same
    // reason a setting could not be named close or skip: it would never reach CheckSetting.
    if (what->text == "close" || what->text == "skip") {
        if (!args.Finish()) return nullptr;
        return std::make_unique<EndCommand>(*network, what->text == "skip");
    }
    const automation::Token* value = nullptr;
    if (!args.Take("the setting's value", value)) return nullptr;
    std::string error;
    // Checking now makes a bad setting fail while the script is read rather than halfway through
    // its run. The refusal is attached to the value's token, whatever CheckSetting objected to.
    if (!CheckSetting(what->text, value->text, error)) {
        args.Refuse(*value, error);
        return nullptr;
    }
    // Left-over words are looked for last, so a line with both a bad value and an extra word is
    // refused for the value.
    if (!args.Finish()) return nullptr;
    return std::make_unique<SettingCommand>(*network, what->text, value->text);
}

// ad:NETWORK:FORMAT:WHAT
class AdExpression : public automation::Expression {
public:
    // The order is shared with the two kWords arrays, in Describe and in ParseAdExpression, which
    // convert between this enum and an index. "ready" is at index 3 and so becomes What::Ready; a
    // new value must go into the same place in all three, and the parser's loop bound of 5 must
    // grow with it.
    enum class What { Loads, Shows, Hides, Ready, Visible };
    AdExpression(Network network, Format format, What what)
        : network_(network), format_(format), what_(what) {}
    // Reads the backend at the moment of evaluation and answers as text: counts in decimal, ready
    // and visible as the words true and false. A script therefore compares ready with true, not
    // with 1.
    std::optional<std::string> Evaluate(automation::ScriptContext& context,
                                        std::string&) const override {
        const AdBackend& backend = AdBackend::Of(context.GetWorld());
        const AdBackend::Activity& activity = backend.ActivityOf(network_, format_);
        switch (what_) {
            case What::Loads:
                return std::to_string(activity.loads);
            case What::Shows:
                return std::to_string(activity.shows);
            case What::Hides:
                return std::to_string(activity.hides);
            case What::Ready:
                return backend.AnyReady(network_, format_) ? "true" : "false";
            case What::Visible:
                return backend.AnyVisible(network_, format_) ? "true" : "false";
        }
        // The switch returns for all five values, so this is reached only by a number outside the
        // enum.
        return std::nullopt;
    }
    std::string Describe() const override {
        static constexpr const char* kWords[] = {"loads", "shows", "hides", "ready", "visible"};
        return fmt::format("{} {} {}", ToString(network_), ToString(format_),
                           kWords[static_cast<int>(what_)]);
    }

private:
    Network network_;
    Format format_;
    What what_;
};

// Splits the text at its first two colons. For "admob:banner:shows" first is 5 and second is 12,
// which gives "admob", then 12 - 5 - 1 = 6 characters for "banner", then "shows" from position 13,
// at index 1 in kWords.
std::unique_ptr<automation::Expression> ParseAdExpression(std::string_view rest, std::string& why) {
    const std::size_t first = rest.find(':');
    // Without a first colon, second takes over npos, so the single test below covers both a
    // missing first and a missing second colon.
    const std::size_t second = first == std::string_view::npos ? first : rest.find(':', first + 1);
    // Filled in before anything is tested so that both failing returns carry the same message;
    // success has to clear it again.
    why = "expected ad:NETWORK:interstitial|banner|rewarded:loads|shows|hides|ready|visible";
    if (second == std::string_view::npos) return nullptr;
    const auto network = ParseNetwork(rest.substr(0, first));
    const auto format = ParseFormat(rest.substr(first + 1, second - first - 1));
    // The rest of the text is taken whole, further colons included, so a fourth part makes the
    // word match nothing and the expression is refused.
    const std::string_view word = rest.substr(second + 1);
    static constexpr std::string_view kWords[] = {"loads", "shows", "hides", "ready", "visible"};
    int what = -1;
    for (int i = 0; i < 5; ++i) {
        if (word == kWords[i]) what = i;
    }
    if (!network || !format || what < 0) return nullptr;
    why.clear();
    return std::make_unique<AdExpression>(*network, *format, static_cast<AdExpression::What>(what));
}

// --ads applovin.fill=0,admob.latency=3
template <class Each>
bool ForEachFlagSetting(std::string_view value, std::string& error, Each each) {
    // Takes one item off the front per round. An empty value passes without calling each, and so
    // does the empty remainder after a trailing comma; a leading or doubled comma yields an empty
    // item, which is refused below.
    while (!value.empty()) {
        const std::size_t comma = value.find(',');
        const std::string_view item = value.substr(0, comma);
        value = comma == std::string_view::npos ? std::string_view{} : value.substr(comma + 1);
        // Only the first dot and the first equals sign count, so values may contain dots:
        // "admob.latency=0.5" has them at 5 and 13, giving "latency" and "0.5". In "latency=0.5"
        // the equals sign comes before the dot, which means that the network is missing.
        const std::size_t dot = item.find('.');
        const std::size_t equals = item.find('=');
        if (dot == std::string_view::npos || equals == std::string_view::npos || equals < dot) {
            error = fmt::format("--ads: expected NETWORK.SETTING=VALUE, got \"{}\"", item);
            return false;
        }
        const auto network = ParseNetwork(item.substr(0, dot));
        if (!network) {
            error = fmt::format("--ads: unknown network \"{}\"", item.substr(0, dot));
            return false;
        }
        // Items are handed over as they are read, and the first failure ends the walk. Those
        // before it have already gone through each, so under ApplyFlag their settings stay
        // changed.
        if (!each(*network, item.substr(dot + 1, equals - dot - 1), item.substr(equals + 1),
                  error)) {
            error = "--ads: " + error;
            return false;
        }
    }
    return true;
}

// Walks the flag without a world, testing the settings and changing nothing. It shares the
// splitter with ApplyFlag, so both read the text in the same way.
bool CheckFlag(std::string_view value, std::string& error) {
    return ForEachFlagSetting(
        value, error, [](Network, std::string_view name, std::string_view v, std::string& e) {
            return CheckSetting(name, v, e);
        });
}

// Has no result to report with, and its error string is local, so complaints about the flag have
// to come from CheckFlag.
void ApplyFlag(engine::World& world, std::string_view value) {
    std::string error;
    ForEachFlagSetting(
        value, error,
        [&](Network network, std::string_view name, std::string_view v, std::string& e) {
            return AdBackend::Of(world).ChangeSetting(network, name, v, e);
        });
}

// Looks the backend up with Find, which may give null; the section is then left as it was passed
// in.
void WriteDump(engine::World& world, nlohmann::json& out) {
    AdBackend* backend = AdBackend::Find(world);
    if (!backend) return;
    out["time"] = backend->Now();
    for (const Network network : kNetworks) {
        const NetworkSettings& s = backend->Settings(network);
        nlohmann::json n;
        // The error key is written even when no error is forced, with JSON null as its value, so
        // readers of the dump can count on its presence.
        n["settings"] = {{"fill", s.fill},
                         {"latency", s.latency},
                         {"expiry", s.expiry},
                         {"seed", s.seed},
                         {"offline", s.offline},
                         {"error", s.error ? nlohmann::json(*s.error) : nlohmann::json()}};
        for (const Format format : kFormats) {
            const AdBackend::Activity& a = backend->ActivityOf(network, format);
            n[ToString(format)] = {{"loads", a.loads},
                                   {"shows", a.shows},
                                   {"hides", a.hides},
                                   {"ready", backend->AnyReady(network, format)},
                                   {"visible", backend->AnyVisible(network, format)},
                                   {"pendingRequests", backend->PendingRequests(network, format)}};
        }
        out["networks"][ToString(network)] = std::move(n);
    }
    // Declared as an array from the start because a default json value is null: with no timers the
    // dump then shows an empty list. The journal below does the same.
    nlohmann::json timers = nlohmann::json::array();
    for (const auto& t : backend->PendingTimers())
        timers.push_back({{"what", t.what}, {"in", t.secondsLeft}});
    out["pending"] = std::move(timers);
    nlohmann::json journal = nlohmann::json::array();
    for (const auto& e : backend->Journal()) {
        journal.push_back({{"time", e.time},
                           {"network", ToString(e.network)},
                           {"format", ToString(e.format)},
                           {"what", e.what}});
    }
    out["journal"] = std::move(journal);
}

}  // namespace

HS_REGISTER_AUTOMATION(Ads) {
    table.Add(automation::CommandDefinition{"ads", kUsage, &ParseAds});
    table.Add(automation::ExpressionDefinition{
        "ad", true, "ad:NETWORK:interstitial|banner|rewarded:loads|shows|hides|ready|visible",
        &ParseAdExpression});
    table.Add(automation::FlagDefinition{"--ads", "NETWORK.SETTING=VALUE[,...]",
                                         "a simulated ad network's setting from the start "
                                         "(fill, latency, error, expiry, seed, offline, ...)",
                                         &CheckFlag, &ApplyFlag});
    table.Add(automation::DumpSection{"ads", &WriteDump});
}

}  // namespace ads
