// Expressions on the state of the run:
//   pref:int:KEY pref:float:KEY pref:string:KEY haskey:KEY
//   volume timescale scene sceneindex frame time
//   audio:GROUP:volume audio:GROUP:muted audio:paused   (GROUP: music, effects or interface)
//   log (with contains) logcount:TEXT

#include <memory>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/null_audio.h"
#include "engine/automation/automation_table.h"
#include "engine/automation/script_context.h"
#include "engine/automation/tokenizer.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/scene_manager.h"

namespace engine::automation {
namespace {

// A value with nothing to say but its name.
class WordExpression : public Expression {
public:
    using Read = std::optional<std::string> (*)(ScriptContext& context, std::string& error);
    // Keeps the pointer, not a copy, so the word must outlive the expression; the constants passed
    // by ParseWord have static storage.
    WordExpression(const char* word, Read read) : word_(word), read_(read) {}
    // The reader does the whole job, so a service it needs but cannot get shows up here, as an
    // empty optional.
    std::optional<std::string> Evaluate(ScriptContext& context, std::string& error) const override {
        return read_(context, error);
    }
    std::string Describe() const override { return word_; }

private:
    const char* word_;
    Read read_;
};

// Asks Require first and looks the service up only when that succeeds. Callers must test for null;
// `error` is handed on so that Require can say what was missing.
template <class S>
S* Need(ScriptContext& context, const char* what, std::string& error) {
    return context.Require<S>("", what, error) ? context.Find<S>() : nullptr;
}

// An empty optional means there is no value to compare, which is different from a volume of 0.
std::optional<std::string> ReadVolume(ScriptContext& context, std::string& error) {
    const AudioListener* ears = Need<AudioListener>(context, "audio listener", error);
    if (!ears) return std::nullopt;
    return detail::FloatText(ears->Volume());
}

// The time readers go straight to the world's clock and need no service, so they leave the error
// unnamed and have no failing path.
std::optional<std::string> ReadTimeScale(ScriptContext& context, std::string&) {
    return detail::FloatText(context.GetWorld().GetTime().TimeScale());
}

// Reads the scene that is active at the moment of evaluation, so the same expression can give
// another name after a scene change.
std::optional<std::string> ReadScene(ScriptContext& context, std::string& error) {
    const SceneManager* scenes = Need<SceneManager>(context, "scenes", error);
    if (!scenes) return std::nullopt;
    return scenes->ActiveScene().name;
}

// The same lookup as ReadScene, but gives the build index as decimal text, which lets ordered
// comparisons work on it.
std::optional<std::string> ReadSceneIndex(ScriptContext& context, std::string& error) {
    const SceneManager* scenes = Need<SceneManager>(context, "scenes", error);
    if (!scenes) return std::nullopt;
    return std::to_string(scenes->ActiveScene().buildIndex);
}

std::optional<std::string> ReadFrame(ScriptContext& context, std::string&) {
    return std::to_string(context.GetWorld().GetTime().FrameCount());
}

// Formatted by fmt directly, while volume, time scale and float prefs go through
// detail::FloatText.
std::optional<std::string> ReadTime(ScriptContext& context, std::string&) {
    return fmt::format("{}", context.GetWorld().GetTime().GameTime());
}

// The table's entry for a bare word read by `read`.
template <const char* Word, WordExpression::Read Read>
std::unique_ptr<Expression> ParseWord(std::string_view, std::string&) {
    // The word and reader are template arguments, so each pair becomes a plain function whose
    // address fits the table's parser slot. The text argument is ignored, as a bare word has
    // nothing after it.
    return std::make_unique<WordExpression>(Word, Read);
}

// Named arrays rather than literals, because a string literal cannot be a template argument. Each
// one serves as the table name, the usage text and the word WordExpression describes itself with.
constexpr char kVolume[] = "volume";
constexpr char kTimeScale[] = "timescale";
constexpr char kScene[] = "scene";
constexpr char kSceneIndex[] = "sceneindex";
constexpr char kFrame[] = "frame";
constexpr char kTime[] = "time";

// Reads one pref as text through the getter of the kind the script named. Evaluate uses the store
// without a null test, so Validate must have succeeded on the same context first.
class PrefExpression : public Expression {
public:
    PrefExpression(PrefStore::Kind kind, std::string key) : kind_(kind), key_(std::move(key)) {}
    bool Validate(ScriptContext& context, std::string& error) const override {
        return Need<PrefStore>(context, "prefs store", error) != nullptr;
    }
    std::optional<std::string> Evaluate(ScriptContext& context, std::string&) const override {
        PrefStore& prefs = *context.Find<PrefStore>();
        // The kind comes from the script, not from the store: the same key can be asked for as any
        // of the three. There is no default case; the return after the switch is reached only by a
        // value outside the three kinds.
        switch (kind_) {
            case PrefStore::Kind::Int:
                return std::to_string(prefs.GetInt(key_));
            case PrefStore::Kind::Float:
                return detail::FloatText(prefs.GetFloat(key_));
            case PrefStore::Kind::String:
                return prefs.GetString(key_);
        }
        return std::nullopt;
    }
    std::string Describe() const override {
        return fmt::format("pref {} {}", ToString(kind_), Quoted(key_));
    }

private:
    PrefStore::Kind kind_;
    std::string key_;
};

std::unique_ptr<Expression> ParsePref(std::string_view rest, std::string& why) {
    // `int:best:score` splits at the first colon into kind "int" and key "best:score". Without a
    // colon, substr takes the whole text as the kind.
    const std::size_t split = rest.find(':');
    const std::string_view kindWord = rest.substr(0, split);
    std::optional<PrefStore::Kind> kind;
    // Matches against ToString of each kind, so the words a script may write are the same ones
    // Describe prints.
    for (const auto k : {PrefStore::Kind::Int, PrefStore::Kind::Float, PrefStore::Kind::String}) {
        if (kindWord == ToString(k)) kind = k;
    }
    // A bare `pref:int` names a valid kind but has no colon, so the split must be tested too. This
    // also has to come before `split + 1` is used below, which would wrap to 0 for npos.
    if (!kind || split == std::string_view::npos) {
        why = "expected pref:int:KEY, pref:float:KEY or pref:string:KEY";
        return nullptr;
    }
    // Everything after the kind is the key, so keys may themselves contain ':'.
    if (split + 1 == rest.size()) {
        why = "expected a key after pref:KIND:";
        return nullptr;
    }
    return std::make_unique<PrefExpression>(*kind, std::string(rest.substr(split + 1)));
}

// Answers with the text "true" or "false", so a script compares it as a word. As with
// PrefExpression, Validate has to succeed before Evaluate, which dereferences the store directly.
class HasKeyExpression : public Expression {
public:
    explicit HasKeyExpression(std::string key) : key_(std::move(key)) {}
    bool Validate(ScriptContext& context, std::string& error) const override {
        return Need<PrefStore>(context, "prefs store", error) != nullptr;
    }
    std::optional<std::string> Evaluate(ScriptContext& context, std::string&) const override {
        return context.Find<PrefStore>()->HasKey(key_) ? "true" : "false";
    }
    std::string Describe() const override { return "haskey " + Quoted(key_); }

private:
    std::string key_;
};

std::unique_ptr<Expression> ParseHasKey(std::string_view rest, std::string& why) {
    // An empty key is refused while parsing, before any store is asked.
    if (rest.empty()) {
        why = "expected a key after haskey:";
        return nullptr;
    }
    return std::make_unique<HasKeyExpression>(std::string(rest));
}

// audio:music:volume, audio:effects:muted, audio:paused: the audio groups and the pause.
class AudioExpression : public Expression {
public:
    // Covers three questions with two fields: no group asks for the pause, a group with `volume`
    // set asks for its volume, and a group without it asks whether it is muted.
    AudioExpression(std::optional<AudioGroup> group, bool volume)
        : group_(group), volume_(volume) {}
    bool Validate(ScriptContext& context, std::string& error) const override {
        return Need<AudioListener>(context, "audio listener", error) != nullptr;
    }
    std::optional<std::string> Evaluate(ScriptContext& context, std::string&) const override {
        const AudioListener& ears = *context.Find<AudioListener>();
        // Must come first: the lines below dereference the group, which is empty for the pause.
        if (!group_) return ears.IsPaused() ? "true" : "false";
        if (volume_) return detail::FloatText(ears.GroupVolume(*group_));
        return ears.IsMuted(*group_) ? "true" : "false";
    }
    std::string Describe() const override {
        if (!group_) return "audio paused";
        return fmt::format("audio {} {}", ToString(*group_), volume_ ? "volume" : "muted");
    }

private:
    std::optional<AudioGroup> group_;  // none: the pause
    // Has no effect when there is no group.
    bool volume_;
};

// audio:played:CLIP: how many times a headless run played the clip so far.
class PlayedExpression : public Expression {
public:
    explicit PlayedExpression(std::string clip) : clip_(std::move(clip)) {}
    // Checks two things: that there is an audio device, and that it is the NullAudio kind, the one
    // whose PlayCount is read. Evaluate relies on both.
    bool Validate(ScriptContext& context, std::string& error) const override {
        const AudioDevice* device = Need<AudioDevice>(context, "audio device", error);
        if (device == nullptr) return false;
        if (dynamic_cast<const NullAudio*>(device) == nullptr) {
            error = "audio:played needs a headless run, whose audio device keeps a record";
            return false;
        }
        return true;
    }
    std::optional<std::string> Evaluate(ScriptContext& context, std::string&) const override {
        // Casting to a reference throws std::bad_cast on another kind of device instead of giving
        // null, so this depends on Validate having refused that case.
        const auto& recorder = dynamic_cast<const NullAudio&>(*context.Find<AudioDevice>());
        return std::to_string(recorder.PlayCount(clip_));
    }
    std::string Describe() const override { return fmt::format("plays of '{}'", clip_); }

private:
    std::string clip_;
};

// Tries the fixed forms before the group form, since `paused` has no second part and `played:` is
// followed by a clip name rather than volume or muted.
std::unique_ptr<Expression> ParseAudio(std::string_view rest, std::string& why) {
    if (rest == "paused") return std::make_unique<AudioExpression>(std::nullopt, false);
    // "played:" is 7 characters, so the size test demands at least one character of clip name. The
    // clip is all that follows, further colons included; an empty one goes on to the group parse.
    if (rest.starts_with("played:") && rest.size() > 7) {
        return std::make_unique<PlayedExpression>(std::string(rest.substr(7)));
    }
    const std::size_t colon = rest.find(':');
    const std::optional<AudioGroup> group = ParseAudioGroup(rest.substr(0, colon));
    // `music:volume` gives group text "music" and "volume" here. Without a colon this stays empty
    // and is refused below, as is `music:volume:x`, where it would be "volume:x".
    const std::string_view what =
        colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    if (!group || (what != "volume" && what != "muted")) {
        why =
            "expected audio:music|effects|interface:volume|muted, audio:paused or "
            "audio:played:CLIP";
        return nullptr;
    }
    return std::make_unique<AudioExpression>(group, what == "volume");
}

// Stands for the whole log, which is searched in place and not copied out as a value. OnlyContains
// marks that other comparisons make no sense for it, and Evaluate gives just a placeholder text.
class LogExpression : public Expression {
public:
    std::optional<std::string> Evaluate(ScriptContext&, std::string&) const override {
        return std::string("(the log)");
    }
    bool OnlyContains() const override { return true; }
    bool Contains(ScriptContext&, std::string_view text) const override {
        return Log::Contains(text);
    }
    std::string Describe() const override { return "log"; }
};

std::unique_ptr<Expression> ParseLog(std::string_view, std::string&) {
    return std::make_unique<LogExpression>();
}

// Gives the count at the moment of evaluation as decimal text, so unlike `log` it can be compared
// with == or <. It needs nothing from the context.
class LogCountExpression : public Expression {
public:
    explicit LogCountExpression(std::string text) : text_(std::move(text)) {}
    std::optional<std::string> Evaluate(ScriptContext&, std::string&) const override {
        return std::to_string(Log::Count(text_));
    }
    std::string Describe() const override { return "logcount " + Quoted(text_); }

private:
    std::string text_;
};

std::unique_ptr<Expression> ParseLogCount(std::string_view rest, std::string& why) {
    // Refused here because an empty text gives nothing meaningful to count.
    if (rest.empty()) {
        why = "expected a text after logcount:";
        return nullptr;
    }
    return std::make_unique<LogCountExpression>(std::string(rest));
}

}  // namespace

// The flag in each entry is true for the names followed by ':' and more text, which their parser
// receives, and false for the bare words, whose parsers ignore that argument. A new bare word
// needs a named constant, a reader and an entry here.
HS_REGISTER_AUTOMATION(StateExpressions) {
    table.Add(ExpressionDefinition{"pref", true, "pref:int|float|string:KEY", &ParsePref});
    table.Add(ExpressionDefinition{"haskey", true, "haskey:KEY", &ParseHasKey});
    table.Add(ExpressionDefinition{kVolume, false, kVolume, &ParseWord<kVolume, &ReadVolume>});
    table.Add(ExpressionDefinition{kTimeScale, false, kTimeScale,
                                   &ParseWord<kTimeScale, &ReadTimeScale>});
    table.Add(ExpressionDefinition{kScene, false, kScene, &ParseWord<kScene, &ReadScene>});
    table.Add(ExpressionDefinition{kSceneIndex, false, kSceneIndex,
                                   &ParseWord<kSceneIndex, &ReadSceneIndex>});
    table.Add(ExpressionDefinition{kFrame, false, kFrame, &ParseWord<kFrame, &ReadFrame>});
    table.Add(ExpressionDefinition{kTime, false, kTime, &ParseWord<kTime, &ReadTime>});
    table.Add(ExpressionDefinition{
        "audio", true, "audio:GROUP:volume|muted, audio:paused or audio:played:CLIP", &ParseAudio});
    table.Add(ExpressionDefinition{"log", false, "log", &ParseLog});
    table.Add(ExpressionDefinition{"logcount", true, "logcount:TEXT", &ParseLogCount});
}

}  // namespace engine::automation
