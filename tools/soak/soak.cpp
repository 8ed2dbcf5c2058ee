// hs_soak: hours of play in minutes. A headless game on the shipped maps, played level after
// level by the soak's player (level_player.h: won with the autopilot, lost standing still,
// restarted, the other map loaded), as fast as the machine runs it. It prints a census of the
// engine (resident memory, the heap, objects, components, routines, delayed calls, the frame
// loop's systems, the services' listeners and holds) when play starts, at each map's first fresh
// load after the warm-up and at its last, and at the end; it fails when a map's latest censuses
// all grew beyond a small bound over its first (each field is compared at its lowest over the
// last three, so that what was only under way at one moment is not taken for a leak), or when the
// player could not do what a player does.
//
//   hs_soak [--minutes GAME_MINUTES] [--wall-seconds S] [--warm-up-minutes M]
//           [--data-dir DIR] [--assets DIR] [--verbose]
//
// Defaults: 120 minutes of game time, 10 of them warm-up (caches fill, the log tail fills), a
// fresh data folder removed afterwards, the assets of the repository it was built from. With
// --wall-seconds the run ends after that much real time if the game time has not run out first.
// Exit status: 0 steady, 1 growth or a failed press, 2 a bad command line or a game that does not
// start.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/runtime/census.h"
#include "engine/runtime/services_all.h"
#include "level_player.h"
#include "packages/ads/ad_backend.h"

namespace {

constexpr int kExitSteady = 0;
constexpr int kExitGrew = 1;
// How many of a map and round's latest censuses are compared with its first.
constexpr std::size_t kComparedLatest = 3;
constexpr int kExitBadStart = 2;
constexpr double kReportEveryMinutes = 10.0;

struct Options {
    double minutes = 120.0;
    std::optional<double> wallSeconds;
    double warmUpMinutes = 10.0;
    std::filesystem::path dataDir;
    std::filesystem::path assetsDir = HS_SOURCE_ASSETS;
    bool verbose = false;
    bool help = false;
};

bool ParseNumber(const std::string& text, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && out >= 0.0;
    } catch (const std::exception&) {
        return false;
    }
}

constexpr const char* kUsage =
    "usage: hs_soak [--minutes GAME_MINUTES] [--wall-seconds S] [--warm-up-minutes M]\n"
    "               [--data-dir DIR] [--assets DIR] [--verbose]\n"
    "Plays levels headless with the autopilot (120 minutes of game time, 10 of warm-up, by\n"
    "default) and fails when the engine's census grows after the warm-up.\n";

bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--help") {
            options.help = true;
            continue;
        }
        if (flag == "--verbose") {
            options.verbose = true;
            continue;
        }
        if (i + 1 >= argc) {
            error = flag + " needs a value";
            return false;
        }
        const std::string value = argv[++i];
        double number = 0.0;
        if (flag == "--minutes" && ParseNumber(value, number)) {
            options.minutes = number;
        } else if (flag == "--wall-seconds" && ParseNumber(value, number)) {
            options.wallSeconds = number;
        } else if (flag == "--warm-up-minutes" && ParseNumber(value, number)) {
            options.warmUpMinutes = number;
        } else if (flag == "--data-dir") {
            options.dataDir = value;
        } else if (flag == "--assets") {
            options.assetsDir = value;
        } else {
            error = fmt::format("unknown flag or bad value: {} {}", flag, value);
            return false;
        }
    }
    return true;
}

// A census with the game time it was taken at.
struct Sample {
    double minute = 0.0;
    int level = 0;
    engine::Census census;
};

// `where` is "MAP\", ROUND" or "MAP\"".
void Print(const char* what, const std::string& where, const Sample& s) {
    std::printf("soak: %s%s (game minute %.1f, level %d): %s\n", what,
                where.empty() ? "" : fmt::format(" on \"{}", where).c_str(), s.minute, s.level,
                engine::FormatCensus(s.census).c_str());
}

// A fresh folder for a run that was given none, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        path_ =
            std::filesystem::temp_directory_path() / fmt::format("hordesmash-soak-{}", ::getpid());
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "hs_soak: %s\n%s", error.c_str(), kUsage);
        return kExitBadStart;
    }
    if (options.help) {
        std::printf("%s", kUsage);
        return kExitSteady;
    }
    std::optional<ScratchFolder> scratch;
    if (options.dataDir.empty()) options.dataDir = scratch.emplace().Path();
    engine::Log::SetConsoleLevel(options.verbose ? engine::LogLevel::Info
                                                 : engine::LogLevel::Warning);

    engine::EngineSettings settings;
    settings.assetsDir = options.assetsDir;
    settings.dataDir = options.dataDir;
    engine::Engine game(settings);
    if (!game.Open(error)) {
        std::fprintf(stderr, "hs_soak: %s\n", error.c_str());
        return kExitBadStart;
    }
    soak::LevelPlayer player(game, {"Level Dry", "Level Snow"});
    if (!player.Begin()) {
        std::fprintf(stderr, "hs_soak: the first map does not load\n");
        return kExitBadStart;
    }

    const auto wallStart = std::chrono::steady_clock::now();
    const auto wallElapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    };
    const auto minute = [&] { return game.GetWorld().GetTime().UnscaledGameTime() / 60.0; };
    const auto sample = [&] {
        // The log's memory tail is bounded (Log::kRetainedLines); filling it is not growth.
        engine::Log::ClearMemory();
        // An interstitial that the last transition brought may still cover the fresh scene, and
        // holds the audio while it does: it is closed first, as the player would, so that the
        // census counts what the game keeps, not the ad of the moment.
        if (ads::AdBackend* backend = ads::AdBackend::Find(game.GetWorld())) backend->CloseButton();
        return Sample{minute(), player.Level(), engine::TakeCensus(game)};
    };

    std::optional<Sample> start;
    std::map<std::string, Sample> first;
    // The latest few after the first, so that a moment's business (an ad's load retried in two
    // seconds) is not read as growth: what leaks is up in every one of them.
    std::map<std::string, std::deque<Sample>> latest;
    double nextReport = kReportEveryMinutes;
    while (minute() < options.minutes &&
           (!options.wallSeconds || wallElapsed() < *options.wallSeconds)) {
        game.Step();
        player.Act();
        if (player.FreshScene()) {
            // Won and lost rounds differ at their start (the autopilot on the car), so each map
            // and round is compared with itself.
            const std::string key = fmt::format("{}\", {}", player.SceneName(), player.RoundName());
            const Sample s = sample();
            if (!start) {
                start = s;
                Print("start", key, s);
            }
            if (s.minute >= options.warmUpMinutes) {
                if (!first.count(key)) {
                    first[key] = s;
                    Print("first after the warm-up", key, s);
                } else {
                    std::deque<Sample>& kept = latest[key];
                    kept.push_back(s);
                    if (kept.size() > kComparedLatest) kept.pop_front();
                }
            }
        }
        if (minute() >= nextReport) {
            const auto& t = player.Totals();
            std::printf("soak: game minute %.0f (%.0f s of wall time): level %d, won %d, lost %d\n",
                        minute(), wallElapsed(), player.Level(), t.won, t.lost);
            std::fflush(stdout);
            nextReport += kReportEveryMinutes;
        }
    }
    Print("end", player.SceneName() + "\"", sample());

    const auto& t = player.Totals();
    std::printf(
        "soak: %.1f minutes of game time in %.0f s: %d levels, won %d, lost %d, restarts "
        "%d, map loads %d, pauses %d, fresh starts %d, visits %d, given up %d\n",
        minute(), wallElapsed(), player.Level(), t.won, t.lost, t.restarts, t.mapLoads, t.pauses,
        t.freshStarts, t.visits, t.stuck);
    if (const ads::AdBackend* backend = ads::AdBackend::Find(game.GetWorld())) {
        int shown[ads::kFormatCount] = {};
        for (const ads::Network network : ads::kNetworks) {
            for (const ads::Format format : ads::kFormats) {
                shown[ads::IndexOf(format)] += backend->ActivityOf(network, format).shows;
            }
        }
        std::printf("soak: ads shown: %d interstitials, %d banners, %d rewarded videos\n",
                    shown[ads::IndexOf(ads::Format::Interstitial)],
                    shown[ads::IndexOf(ads::Format::Banner)],
                    shown[ads::IndexOf(ads::Format::Rewarded)]);
    }
    std::vector<std::string> problems = t.problems;
    int compared = 0;
    for (const auto& [where, before] : first) {
        const std::deque<Sample>& kept = latest[where];
        if (kept.empty()) {
            std::printf("soak: \"%s was played only once after the warm-up: not compared\n",
                        where.c_str());
            continue;
        }
        ++compared;
        const Sample& after = kept.back();
        Print("last", where, after);
        engine::Census lowest = after.census;
        for (const Sample& s : kept)
            lowest = engine::LowestOf(lowest, s.census);
        for (const std::string& grew : engine::CensusGrowth(before.census, lowest, {}))
            problems.push_back(fmt::format("on \"{} from level {} to the last {} of {} to {}: {}",
                                           where, before.level, kept.size(), kept.front().level,
                                           after.level, grew));
    }
    if (compared == 0) {
        problems.push_back(
            "no map and round was played twice after the warm-up: nothing was compared (a longer "
            "run, or a shorter warm-up)");
    }
    for (const std::string& p : problems)
        std::printf("soak: FAILED: %s\n", p.c_str());
    if (!problems.empty()) return kExitGrew;
    std::printf("soak: steady\n");
    return kExitSteady;
}
