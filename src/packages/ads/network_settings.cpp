/*
 * Turns text into ad network settings, either a whole JSON file or one name and value at a time.
 * Both routes end in Apply, so a number in the file and the same number typed in a command meet
 * the same ranges and messages. The file route first rewrites each JSON value and key into the
 * scripts' form; placements, the default placement and rewarded zones have no script form and are
 * handled on the JSON side. Changes are made on a copy and moved into the caller's settings only
 * when everything was accepted.
 */
#include "packages/ads/network_settings.h"

#include <cmath>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/field_codec.h"
#include "engine/core/json_text.h"

namespace ads {
namespace {

using Json = nlohmann::json;

// Always returns false, so a caller can set the message and fail in one statement.
bool Refuse(std::string& error, std::string why) {
    error = std::move(why);
    return false;
}

// The number is read as a float and then widened, so "0.1" is stored as about 0.1000000015. The
// finite check is needed besides the sign check, because NaN is not below zero and infinity is a
// valid positive float. `out` is written only on success.
bool ParseSeconds(std::string_view text, double& out, std::string& error) {
    float value = 0.0f;
    if (!engine::detail::ParseFloat(text, value) || !std::isfinite(value) || value < 0.0f) {
        return Refuse(error,
                      "expected a number of seconds >= 0, got \"" + std::string(text) + "\"");
    }
    out = value;
    return true;
}

// Applies one setting to `s`; the text forms are the scripts' own.
bool Apply(NetworkSettings& s, std::string_view name, std::string_view value, std::string& error) {
    if (name == "fill") {
        float fill = 0.0f;
        // The range is tested as a negated "inside", because NaN fails every comparison: asking
        // for `fill < 0 || fill > 1` would let it through.
        if (!engine::detail::ParseFloat(value, fill) || !(fill >= 0.0f && fill <= 1.0f)) {
            return Refuse(error, "fill is a share from 0 to 1, got \"" + std::string(value) + "\"");
        }
        s.fill = fill;
        return true;
    }
    if (name == "latency") return ParseSeconds(value, s.latency, error);
    if (name == "expiry") return ParseSeconds(value, s.expiry, error);
    if (name == "interstitial-seconds") return ParseSeconds(value, s.interstitialSeconds, error);
    if (name == "rewarded-seconds") return ParseSeconds(value, s.rewardedSeconds, error);
    if (name == "error") {
        // Clearing the optional is what stops the forced failure. A code of 0 does not: it leaves
        // the optional holding 0, which is still a forced error.
        if (value == "none") {
            s.error.reset();
            return true;
        }
        std::int32_t code = 0;
        if (!engine::detail::ParseInt32(value, code)) {
            return Refuse(error, "error is the network's error code or none, got \"" +
                                     std::string(value) + "\"");
        }
        s.error = code;
        return true;
    }
    if (name == "seed") {
        std::int32_t seed = 0;
        // Negative numbers are refused before the cast, which would otherwise turn -1 into
        // 4294967295. Seeds therefore run from 0 to 2147483647.
        if (!engine::detail::ParseInt32(value, seed) || seed < 0) {
            return Refuse(error, "seed is a whole number >= 0, got \"" + std::string(value) + "\"");
        }
        s.seed = static_cast<std::uint32_t>(seed);
        return true;
    }
    if (name == "offline") {
        if (value != "on" && value != "off") {
            return Refuse(error, "offline is on or off, got \"" + std::string(value) + "\"");
        }
        s.offline = value == "on";
        return true;
    }
    return Refuse(error, "unknown ad network setting \"" + std::string(name) +
                             "\" (fill, latency, error, expiry, seed, offline, "
                             "interstitial-seconds, rewarded-seconds)");
}

// A JSON value as the text Apply reads.
bool ValueText(const Json& value, std::string& out) {
    if (value.is_boolean()) {
        // `offline` takes only the words on and off, so a JSON true has to become "on" here.
        out = value.get<bool>() ? "on" : "off";
    } else if (value.is_number()) {
        out = value.dump();
    } else if (value.is_string()) {
        out = value.get<std::string>();
    } else if (value.is_null()) {
        // Lets `"error": null` in the file clear a forced error just as "none" does.
        out = "none";
    } else {
        return false;
    }
    return true;
}

// The JSON names of the file, which use camelCase, to the scripts' words.
std::string_view ScriptName(std::string_view jsonName) {
    if (jsonName == "interstitialSeconds") return "interstitial-seconds";
    if (jsonName == "rewardedSeconds") return "rewarded-seconds";
    // Names that are the same in both forms pass straight through, and so do the hyphenated ones,
    // which the file may therefore use too. The result can point into `jsonName`, so it is good
    // only as long as that text lives.
    return jsonName;
}

// Writes into `s` as it goes, so a refusal halfway leaves the earlier keys applied. The caller has
// to pass settings it can throw away.
bool ReadNetwork(const Json& j, NetworkSettings& s, const std::string& where, std::string& error) {
    if (!j.is_object()) return Refuse(error, where + ": expected an object of settings");
    for (const auto& [key, value] : j.items()) {
        const std::string at = where + "." + key;
        if (key == "comment") continue;
        if (key == "placements") {
            if (!value.is_object()) return Refuse(error, at + ": expected an object of placements");
            // The file's list replaces the old one instead of adding to it: a file naming only
            // "banner" drops the built-in "video" and "rewardedVideo". `defaultPlacement` is a key
            // of its own and keeps its value.
            s.placements.clear();
            for (const auto& [placement, format] : value.items()) {
                // A value that is not a string becomes nullopt before `get` is tried, which would
                // throw on it, and so shares the refusal of an unknown format word.
                const auto parsed =
                    format.is_string() ? ParseFormat(format.get<std::string>()) : std::nullopt;
                if (!parsed) {
                    return Refuse(error, at + "." + placement +
                                             ": expected interstitial, banner or rewarded");
                }
                s.placements[placement] = *parsed;
            }
            continue;
        }
        if (key == "defaultPlacement") {
            if (!value.is_string()) return Refuse(error, at + ": expected a placement id");
            s.defaultPlacement = value.get<std::string>();
            continue;
        }
        if (key == "rewardedZones") {
            if (!value.is_array()) return Refuse(error, at + ": expected an array of zone ids");
            s.rewardedZones.clear();
            for (const Json& zone : value) {
                if (!zone.is_string()) return Refuse(error, at + ": expected zone ids as strings");
                s.rewardedZones.push_back(zone.get<std::string>());
            }
            continue;
        }
        std::string text;
        std::string why;
        if (!ValueText(value, text) || !Apply(s, ScriptName(key), text, why)) {
            // `why` is still empty when ValueText gave up on an array or object, since Apply never
            // ran; the general message is for that case.
            return Refuse(error,
                          at + ": " + (why.empty() ? "expected a number, string or bool" : why));
        }
    }
    return true;
}

}  // namespace

AllNetworkSettings DefaultNetworkSettings() {
    AllNetworkSettings all{};
    NetworkSettings& quendra = all[IndexOf(Network::Quendra)];
    quendra.placements = {{"video", Format::Interstitial},
                          {"rewardedVideo", Format::Rewarded},
                          {"banner", Format::Banner}};
    quendra.defaultPlacement = "video";
    return all;
}

bool ReadNetworkSettings(std::string_view text, std::string_view file, AllNetworkSettings& into,
                         std::string& error) {
    Json root;
    if (!engine::ParseJsonText(text, file, root, error)) return false;
    const std::string name(file);
    // The order matters: `contains` has to succeed before `root["networks"]`, which on a non-const
    // object would insert a null entry for a missing key.
    if (!root.is_object() || !root.contains("networks") || !root["networks"].is_object()) {
        return Refuse(error, name + ": expected an object with \"networks\"");
    }
    // Starting from a copy of `into` does two jobs: networks the file does not name keep their
    // present settings, and an error in the third network does not leave the first two changed.
    AllNetworkSettings read = into;
    for (const auto& [key, value] : root["networks"].items()) {
        const auto network = ParseNetwork(key);
        if (!network) {
            return Refuse(error, name + ": networks." + key +
                                     ": unknown network (quendra, admob, applovin, chartboost, "
                                     "adcolony)");
        }
        if (!ReadNetwork(value, read[IndexOf(*network)], name + ": networks." + key, error)) {
            return false;
        }
    }
    into = std::move(read);
    return true;
}

bool ApplySetting(NetworkSettings& settings, std::string_view name, std::string_view value,
                  std::string& error) {
    NetworkSettings changed = settings;
    if (!Apply(changed, name, value, error)) return false;
    settings = std::move(changed);
    return true;
}

// Runs the real parser on settings that are then dropped. This is enough because Apply's verdict
// depends on the name and value alone, never on what the settings held before.
bool CheckSetting(std::string_view name, std::string_view value, std::string& error) {
    NetworkSettings scratch;
    return Apply(scratch, name, value, error);
}

}  // namespace ads
