#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/automation/script.h"

namespace engine::automation {

namespace {

struct Token {
    std::string text;  // quotes removed, escapes resolved
    int column = 0;    // where the token starts (its opening quote when quoted)
};

struct Problem {
    int column = 0;
    std::string message;
};

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Columns count characters rather than bytes so that a column in a message matches what an editor
// shows on a line with non-ASCII text (UTF-8 continuation bytes do not start a character).
int ColumnAt(std::string_view line, std::size_t offset) {
    int column = 1;
    for (std::size_t i = 0; i < offset && i < line.size(); ++i) {
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++column;
    }
    return column;
}

// Quotes a token the way the script would have to write it, so a message shows empty and spaced
// arguments unambiguously.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

enum class NumberResult { Ok, Malformed, OutOfRange };

// The whole text must be the number: "10x" and " 10" are not 10.
NumberResult ParseInt(std::string_view text, int& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    auto [ptr, ec] = std::from_chars(first, last, out);
    if (ec == std::errc::result_out_of_range && ptr == last) return NumberResult::OutOfRange;
    if (text.empty() || ec != std::errc() || ptr != last) return NumberResult::Malformed;
    return NumberResult::Ok;
}

// Infinities and NaN are refused: no command or comparison has a use for them.
template <typename T>
NumberResult ParseFinite(std::string_view text, T& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    auto [ptr, ec] = std::from_chars(first, last, out, std::chars_format::general);
    if (ec == std::errc::result_out_of_range && ptr == last) return NumberResult::OutOfRange;
    if (text.empty() || ec != std::errc() || ptr != last || !std::isfinite(out)) {
        return NumberResult::Malformed;
    }
    return NumberResult::Ok;
}

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Ordered comparisons work on a number or on a vector written as 2 to 4 numbers ("1 2 3").
bool IsNumberOrVector(std::string_view text) {
    int count = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsSpace(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !IsSpace(text[end]))
            ++end;
        double value = 0;
        if (ParseFinite(text.substr(i, end - i), value) != NumberResult::Ok) return false;
        ++count;
        i = end;
    }
    return count >= 1 && count <= 4;
}

bool IsIdentifierStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsIdentifierChar(char c) {
    return IsIdentifierStart(c) || (c >= '0' && c <= '9');
}

// Takes [A-Za-z_][A-Za-z0-9_]* off the front of `s`; empty when `s` does not start with one.
std::string_view ReadIdentifier(std::string_view& s) {
    if (s.empty() || !IsIdentifierStart(s[0])) return {};
    std::size_t end = 1;
    while (end < s.size() && IsIdentifierChar(s[end]))
        ++end;
    std::string_view id = s.substr(0, end);
    s.remove_prefix(end);
    return id;
}

bool IsIdentifier(std::string_view s) {
    return !ReadIdentifier(s).empty() && s.empty();
}

// How a selector may be written where it is read. `form` names the expected shape in messages.
struct SelectorRules {
    std::string_view form;      // e.g. "TYPE[#N].METHOD"
    std::string_view nameWord;  // e.g. "method name"
    bool allowIndex = true;
    bool allowElement = false;
};

// Takes `TYPE` or `TYPE#N` off the front of `s`. Returns why it could not, or "" on success.
std::string ReadComponent(std::string_view& s, const SelectorRules& rules, ComponentSelector& out) {
    std::string_view type = ReadIdentifier(s);
    if (type.empty()) return "expected a type name";
    out.type = std::string(type);
    out.index = 0;
    if (s.empty() || s[0] != '#') return {};
    if (!rules.allowIndex) return std::string(rules.form) + " takes no #N";
    s.remove_prefix(1);
    std::string_view digits = s.substr(0, s.find('.'));
    if (!AllDigits(digits)) return "expected a whole number >= 0 after '#'";
    if (ParseInt(digits, out.index) != NumberResult::Ok) return "the number after '#' is too large";
    s.remove_prefix(digits.size());
    return {};
}

// Reads `TYPE[#N].NAME` and, where allowed, a trailing `[i]`. Returns why it could not, or "".
std::string ReadMember(std::string_view s, const SelectorRules& rules, MemberSelector& out) {
    if (std::string why = ReadComponent(s, rules, out.component); !why.empty()) return why;
    std::string nameWord(rules.nameWord);
    if (s.empty()) return "expected '.' and a " + nameWord + " after the type";
    if (s[0] != '.') return "unexpected " + Quoted(s.substr(0, 1)) + " after the type name";
    s.remove_prefix(1);
    std::string_view name = ReadIdentifier(s);
    if (name.empty()) return "expected a " + nameWord + " after '.'";
    out.name = std::string(name);
    out.element.reset();
    if (!s.empty() && s[0] == '[') {
        if (!rules.allowElement) return std::string(rules.form) + " takes no [i]";
        std::size_t close = s.find(']');
        if (close == std::string_view::npos) return "expected ']' after the element index";
        std::string_view digits = s.substr(1, close - 1);
        int element = 0;
        if (!AllDigits(digits)) return "expected a whole number >= 0 inside [ ]";
        if (ParseInt(digits, element) != NumberResult::Ok) return "the element index is too large";
        out.element = element;
        s.remove_prefix(close + 1);
    }
    if (!s.empty()) return "unexpected " + Quoted(s) + " after the " + nameWord;
    return {};
}

template <std::size_t N>
std::string ListChoices(const std::array<std::string_view, N>& options) {
    std::string out;
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) out += i + 1 == N ? " or " : ", ";
        out += options[i];
    }
    return out;
}

constexpr std::array<std::string_view, 2> kOnOff = {"on", "off"};

// Parses one line into at most one command. Every check reports the column of the token it
// refused, or of the end of the line when something is missing.
class LineParser {
public:
    explicit LineParser(std::string_view line) : line_(line) {}

    // False on a malformed line; true with `body` left empty on a blank or comment-only line.
    bool Parse(std::optional<CommandBody>& body, Problem& problem) {
        bool ok = Tokenize() && (tokens_.empty() || ParseCommand(body));
        if (!ok) problem = std::move(problem_);
        return ok;
    }

private:
    using Handler = bool (LineParser::*)(CommandBody&);

    bool Tokenize() {
        std::size_t i = 0;
        const std::size_t n = line_.size();
        while (true) {
            while (i < n && IsSpace(line_[i]))
                ++i;
            if (i == n || line_[i] == '#') {
                // A missing argument is reported where the command's text ends.
                endColumn_ = ColumnAt(line_, i);
                return true;
            }
            Token token;
            token.column = ColumnAt(line_, i);
            if (line_[i] == '"') {
                const std::size_t open = i++;
                bool closed = false;
                while (i < n) {
                    char c = line_[i];
                    if (c == '\\' && i + 1 < n && (line_[i + 1] == '"' || line_[i + 1] == '\\')) {
                        token.text += line_[i + 1];
                        i += 2;
                    } else if (c == '"') {
                        closed = true;
                        ++i;
                        break;
                    } else {
                        token.text += c;
                        ++i;
                    }
                }
                if (!closed) return Fail(ColumnAt(line_, open), "unterminated quote");
                if (i < n && !IsSpace(line_[i])) {
                    return Fail(ColumnAt(line_, i), "expected a space after the closing quote");
                }
            } else {
                while (i < n && !IsSpace(line_[i])) {
                    // A quote inside a word would be silently kept as text; quoting must cover
                    // the whole argument.
                    if (line_[i] == '"') {
                        return Fail(ColumnAt(line_, i),
                                    "a quote must start an argument; quote the whole argument");
                    }
                    token.text += line_[i++];
                }
            }
            tokens_.push_back(std::move(token));
        }
    }

    bool ParseCommand(std::optional<CommandBody>& body) {
        static constexpr std::pair<std::string_view, Handler> kCommands[] = {
            {"prefs", &LineParser::Prefs},
            {"network", &LineParser::Network},
            {"ads", &LineParser::Ads},
            {"load", &LineParser::Load},
            {"load-index", &LineParser::LoadIndex},
            {"frames", &LineParser::Frames},
            {"seconds", &LineParser::Seconds},
            {"dt", &LineParser::FrameTime},
            {"key-down", &LineParser::KeyDown},
            {"key-up", &LineParser::KeyUp},
            {"axis", &LineParser::Axis},
            {"button", &LineParser::Button},
            {"click", &LineParser::Click},
            {"toggle", &LineParser::Toggle},
            {"drag", &LineParser::Drag},
            {"call", &LineParser::Call},
            {"set", &LineParser::Set},
            {"autopilot", &LineParser::Autopilot},
            {"expect", &LineParser::Expect},
            {"dump", &LineParser::Dump},
            {"screenshot", &LineParser::Screenshot},
        };
        const Token& name = tokens_[next_++];
        for (const auto& [word, handler] : kCommands) {
            if (name.text != word) continue;
            context_ = std::string(word);
            CommandBody parsed;
            if (!(this->*handler)(parsed)) return false;
            body = std::move(parsed);
            return true;
        }
        return Fail(name.column, "unknown command " + Quoted(name.text));
    }

    // --- helpers -------------------------------------------------------------------------------

    bool Fail(int column, const std::string& message) {
        problem_.column = column;
        problem_.message = context_.empty() ? message : context_ + ": " + message;
        return false;
    }

    bool Refuse(const Token& token, std::string_view what, NumberResult result = {}) {
        std::string message = "expected " + std::string(what) + ", got " + Quoted(token.text);
        if (result == NumberResult::OutOfRange) message += " (out of range)";
        return Fail(token.column, message);
    }

    bool Take(std::string_view what, const Token*& out) {
        if (next_ >= tokens_.size()) return Fail(endColumn_, "expected " + std::string(what));
        out = &tokens_[next_++];
        return true;
    }

    // A name that identifies something (a key, a scene, an object) cannot be empty.
    bool TakeName(std::string_view what, std::string& out) {
        const Token* token = nullptr;
        if (!Take(what, token)) return false;
        if (token->text.empty()) return Refuse(*token, what);
        out = token->text;
        return true;
    }

    template <std::size_t N>
    bool TakeChoice(const std::array<std::string_view, N>& options, std::size_t& index) {
        const std::string what = ListChoices(options);
        const Token* token = nullptr;
        if (!Take(what, token)) return false;
        for (index = 0; index < N; ++index) {
            if (token->text == options[index]) return true;
        }
        return Refuse(*token, what);
    }

    // Reads a two-way word (on|off, down|up, begin|end): true for the first of the two.
    bool TakeSwitch(const std::array<std::string_view, 2>& options, bool& first) {
        std::size_t index = 0;
        if (!TakeChoice(options, index)) return false;
        first = index == 0;
        return true;
    }

    bool TakeInt(std::string_view what, int min, int& out) {
        const Token* token = nullptr;
        if (!Take(what, token)) return false;
        NumberResult result = ParseInt(token->text, out);
        if (result != NumberResult::Ok || out < min) return Refuse(*token, what, result);
        return true;
    }

    template <typename T, typename InRange>
    bool TakeReal(std::string_view what, InRange inRange, T& out) {
        const Token* token = nullptr;
        if (!Take(what, token)) return false;
        NumberResult result = ParseFinite(token->text, out);
        if (result != NumberResult::Ok || !inRange(out)) return Refuse(*token, what, result);
        return true;
    }

    bool Finish() {
        if (next_ >= tokens_.size()) return true;
        const Token& extra = tokens_[next_];
        return Fail(extra.column, "unexpected extra argument " + Quoted(extra.text));
    }

    bool TakeMember(const SelectorRules& rules, MemberSelector& out) {
        const Token* token = nullptr;
        if (!Take(rules.form, token)) return false;
        std::string why = ReadMember(token->text, rules, out);
        if (!why.empty()) return Fail(token->column, why + " in " + Quoted(token->text));
        return true;
    }

    // --- commands ------------------------------------------------------------------------------

    bool Prefs(CommandBody& body) {
        std::size_t sub = 0;
        if (!TakeChoice(std::array<std::string_view, 3>{"clear", "set", "delete"}, sub)) {
            return false;
        }
        if (sub == 0) {
            body = cmd::PrefsClear{};
            return Finish();
        }
        if (sub == 2) {
            context_ = "prefs delete";
            cmd::PrefsDelete del;
            if (!TakeName("a key", del.key)) return false;
            body = std::move(del);
            return Finish();
        }
        context_ = "prefs set";
        std::size_t kind = 0;
        if (!TakeChoice(std::array<std::string_view, 3>{"int", "float", "string"}, kind)) {
            return false;
        }
        static constexpr std::pair<PrefKind, std::string_view> kKinds[] = {
            {PrefKind::Int, "a 32-bit integer"},
            {PrefKind::Float, "a finite float"},
            {PrefKind::String, "a value"},
        };
        const auto& [prefKind, what] = kKinds[kind];
        cmd::PrefsSet set{prefKind, {}, {}};
        if (!TakeName("a key", set.key)) return false;
        const Token* value = nullptr;
        if (!Take(what, value)) return false;
        if (prefKind == PrefKind::Int) {
            int parsed = 0;
            NumberResult result = ParseInt(value->text, parsed);
            if (result != NumberResult::Ok) return Refuse(*value, what, result);
        } else if (prefKind == PrefKind::Float) {
            float parsed = 0;
            NumberResult result = ParseFinite(value->text, parsed);
            if (result != NumberResult::Ok) return Refuse(*value, what, result);
        }
        set.value = value->text;
        body = std::move(set);
        return Finish();
    }

    bool Network(CommandBody& body) {
        static constexpr std::array<std::string_view, 3> kStates = {"none", "carrier", "lan"};
        std::size_t state = 0;
        if (!TakeChoice(kStates, state)) return false;
        body = cmd::Network{std::string(kStates[state])};
        return Finish();
    }

    bool Ads(CommandBody& body) {
        static constexpr std::array<std::string_view, 5> kSettings = {"fill", "latency", "error",
                                                                      "close", "skip"};
        cmd::Ads ads;
        if (!TakeName("an ad network", ads.network)) return false;
        std::size_t setting = 0;
        if (!TakeChoice(kSettings, setting)) return false;
        ads.setting = std::string(kSettings[setting]);
        context_ = "ads " + ads.setting;
        if (ads.setting == "fill") {
            double fill = 0;
            if (!TakeReal(
                    "a fill rate from 0 to 1", [](double v) { return v >= 0 && v <= 1; }, fill)) {
                return false;
            }
            ads.value = tokens_[next_ - 1].text;
        } else if (ads.setting == "latency") {
            double latency = 0;
            if (!TakeReal(
                    "a latency in seconds >= 0", [](double v) { return v >= 0; }, latency)) {
                return false;
            }
            ads.value = tokens_[next_ - 1].text;
        } else if (ads.setting == "error") {
            if (!TakeName("an error code or none", ads.value)) return false;
        }
        body = std::move(ads);
        return Finish();
    }

    bool Load(CommandBody& body) {
        cmd::Load load;
        if (!TakeName("a scene name", load.scene)) return false;
        body = std::move(load);
        return Finish();
    }

    bool LoadIndex(CommandBody& body) {
        cmd::LoadIndex load{0};
        if (!TakeInt("a scene index >= 0", 0, load.index)) return false;
        body = load;
        return Finish();
    }

    bool Frames(CommandBody& body) {
        cmd::Frames frames{0};
        if (!TakeInt("a whole number of frames >= 0", 0, frames.count)) return false;
        body = frames;
        return Finish();
    }

    bool Seconds(CommandBody& body) {
        cmd::Seconds seconds{0};
        if (!TakeReal(
                "a number of seconds >= 0", [](double v) { return v >= 0; }, seconds.seconds)) {
            return false;
        }
        body = seconds;
        return Finish();
    }

    // Frame times above a second would make a single step skip over most of what it drives.
    bool FrameTime(CommandBody& body) {
        cmd::FrameTime dt{0};
        if (!TakeReal(
                "a frame time in seconds, > 0 and <= 1", [](double v) { return v > 0 && v <= 1; },
                dt.seconds)) {
            return false;
        }
        body = dt;
        return Finish();
    }

    // Whether the key name exists is for the runner, which knows the input backend's names.
    bool KeyDown(CommandBody& body) {
        cmd::KeyDown key;
        if (!TakeName("a key name", key.key)) return false;
        body = std::move(key);
        return Finish();
    }

    bool KeyUp(CommandBody& body) {
        cmd::KeyUp key;
        if (!TakeName("a key name", key.key)) return false;
        body = std::move(key);
        return Finish();
    }

    bool Axis(CommandBody& body) {
        cmd::Axis axis{{}, 0.0f};
        if (!TakeName("an axis name", axis.name)) return false;
        if (!TakeReal(
                "a float value", [](float) { return true; }, axis.value))
            return false;
        body = std::move(axis);
        return Finish();
    }

    bool Button(CommandBody& body) {
        cmd::Button button{{}, false};
        if (!TakeName("a button name", button.name)) return false;
        if (!TakeSwitch({"down", "up"}, button.down)) return false;
        body = std::move(button);
        return Finish();
    }

    bool Click(CommandBody& body) {
        cmd::Click click;
        if (!TakeName("an object path", click.path)) return false;
        body = std::move(click);
        return Finish();
    }

    bool Toggle(CommandBody& body) {
        cmd::Toggle toggle{{}, false};
        if (!TakeName("an object path", toggle.path)) return false;
        if (!TakeSwitch(kOnOff, toggle.on)) return false;
        body = std::move(toggle);
        return Finish();
    }

    bool Drag(CommandBody& body) {
        cmd::Drag drag{{}, false};
        if (!TakeName("an object path", drag.path)) return false;
        if (!TakeSwitch({"begin", "end"}, drag.begin)) return false;
        body = std::move(drag);
        return Finish();
    }

    bool Call(CommandBody& body) {
        MemberSelector target;
        if (!TakeMember({"TYPE[#N].METHOD", "method name", true, false}, target)) return false;
        cmd::Call call;
        call.component = std::move(target.component);
        call.method = std::move(target.name);
        // The argument is kept as text; its type is known only once the method is looked up.
        if (next_ < tokens_.size()) call.argument = tokens_[next_++].text;
        body = std::move(call);
        return Finish();
    }

    bool Set(CommandBody& body) {
        cmd::Set set;
        if (!TakeMember({"TYPE[#N].FIELD", "field name", true, true}, set.member)) return false;
        const Token* value = nullptr;
        if (!Take("a value", value)) return false;
        set.value = value->text;
        body = std::move(set);
        return Finish();
    }

    bool Autopilot(CommandBody& body) {
        cmd::Autopilot autopilot{false};
        if (!TakeSwitch(kOnOff, autopilot.on)) return false;
        body = autopilot;
        return Finish();
    }

    bool Expect(CommandBody& body) {
        static constexpr std::pair<std::string_view, CompareOp> kOps[] = {
            {"==", CompareOp::Equal},
            {"!=", CompareOp::NotEqual},
            {"<", CompareOp::Less},
            {"<=", CompareOp::LessEqual},
            {">", CompareOp::Greater},
            {">=", CompareOp::GreaterEqual},
            {"contains", CompareOp::Contains},
        };
        constexpr std::string_view kOpWhat = "an operator (== != < <= > >= contains)";
        cmd::Expect expect{{}, CompareOp::Equal, {}};

        const Token* exprToken = nullptr;
        if (!Take("an expression", exprToken)) return false;
        if (!ParseExpr(*exprToken, expect.expr)) return false;

        const Token* opToken = nullptr;
        if (!Take(kOpWhat, opToken)) return false;
        bool known = false;
        for (const auto& [word, op] : kOps) {
            if (opToken->text == word) {
                expect.op = op;
                known = true;
            }
        }
        if (!known) return Refuse(*opToken, kOpWhat);
        // The log is a list of lines, not a value: only a search through it makes sense.
        if (expect.expr.kind == Expr::Kind::Log && expect.op != CompareOp::Contains) {
            return Fail(opToken->column,
                        "log can only be tested with contains, got " + Quoted(opToken->text));
        }

        const Token* value = nullptr;
        if (!Take("a value to compare with", value)) return false;
        const bool ordered = expect.op == CompareOp::Less || expect.op == CompareOp::LessEqual ||
                             expect.op == CompareOp::Greater ||
                             expect.op == CompareOp::GreaterEqual;
        if (ordered && !IsNumberOrVector(value->text)) {
            return Refuse(*value, "a number or 2 to 4 numbers after " + opToken->text);
        }
        expect.value = value->text;
        body = std::move(expect);
        return Finish();
    }

    bool Dump(CommandBody& body) {
        cmd::Dump dump;
        if (next_ < tokens_.size() && !TakeName("a file name", dump.file)) return false;
        body = std::move(dump);
        return Finish();
    }

    bool Screenshot(CommandBody& body) {
        constexpr std::string_view kWhat = "a file name ending in .png";
        constexpr std::string_view kExtension = ".png";
        const Token* file = nullptr;
        if (!Take(kWhat, file)) return false;
        const std::string& name = file->text;
        if (name.size() <= kExtension.size() ||
            name.compare(name.size() - kExtension.size(), kExtension.size(), kExtension) != 0) {
            return Refuse(*file, kWhat);
        }
        body = cmd::Screenshot{name};
        return Finish();
    }

    // --- expressions ---------------------------------------------------------------------------

    bool ParseExpr(const Token& token, Expr& expr) {
        static constexpr std::pair<std::string_view, Expr::Kind> kWords[] = {
            {"volume", Expr::Kind::Volume}, {"timescale", Expr::Kind::TimeScale},
            {"scene", Expr::Kind::Scene},   {"sceneindex", Expr::Kind::SceneIndex},
            {"frame", Expr::Kind::Frame},   {"time", Expr::Kind::Time},
            {"log", Expr::Kind::Log},
        };
        // Prefixes whose argument is a member selector or, after '@', an object path.
        struct Addressed {
            std::string_view prefix;
            Expr::Kind onComponent, onPath;
            bool member;  // TYPE[#N].FIELD[i] rather than TYPE[#N]
        };
        static constexpr Addressed kAddressed[] = {
            {"field", Expr::Kind::Field, Expr::Kind::Field, true},
            {"text", Expr::Kind::FieldText, Expr::Kind::PathText, true},
            {"active", Expr::Kind::FieldActive, Expr::Kind::PathActive, true},
            {"position", Expr::Kind::Position, Expr::Kind::PathPosition, false},
            {"euler", Expr::Kind::Euler, Expr::Kind::PathEuler, false},
        };

        const std::string_view s = token.text;
        expr.text = token.text;
        auto bad = [&](const std::string& why) { return BadExpr(token, why); };

        for (const auto& [word, kind] : kWords) {
            if (s == word) {
                expr.kind = kind;
                return true;
            }
        }
        const std::size_t colon = s.find(':');
        if (colon == std::string_view::npos) {
            return Fail(token.column, "unknown expression " + Quoted(token.text));
        }
        const std::string_view head = s.substr(0, colon);
        std::string_view rest = s.substr(colon + 1);

        if (head == "pref") {
            static constexpr std::pair<std::string_view, PrefKind> kKinds[] = {
                {"int", PrefKind::Int}, {"float", PrefKind::Float}, {"string", PrefKind::String}};
            const std::size_t split = rest.find(':');
            const std::string_view kindWord = rest.substr(0, split);
            bool known = false;
            for (const auto& [word, kind] : kKinds) {
                if (kindWord == word) {
                    expr.prefKind = kind;
                    known = true;
                }
            }
            if (!known || split == std::string_view::npos) {
                return bad("expected pref:int:KEY, pref:float:KEY or pref:string:KEY");
            }
            // Everything after the kind is the key, so keys may themselves contain ':'.
            if (split + 1 == rest.size()) return bad("expected a key after pref:KIND:");
            expr.kind = Expr::Kind::Pref;
            expr.key = std::string(rest.substr(split + 1));
            return true;
        }
        if (head == "haskey") {
            if (rest.empty()) return bad("expected a key after haskey:");
            expr.kind = Expr::Kind::HasKey;
            expr.key = std::string(rest);
            return true;
        }
        if (head == "logcount") {
            if (rest.empty()) return bad("expected a text after logcount:");
            expr.kind = Expr::Kind::LogCount;
            expr.key = std::string(rest);
            return true;
        }
        if (head == "static") {
            std::string why =
                ReadMember(rest, {"static:TYPE.NAME", "static name", false, false}, expr.member);
            if (!why.empty()) return bad(why);
            expr.kind = Expr::Kind::Static;
            return true;
        }
        if (head == "count") {
            std::string why =
                ReadComponent(rest, {"count:TYPE", "", false, false}, expr.member.component);
            if (why.empty() && !rest.empty())
                why = "unexpected " + Quoted(rest) + " after the type";
            if (!why.empty()) return bad(why);
            expr.kind = Expr::Kind::Count;
            return true;
        }
        if (head == "ad") {
            return ParseAd(token, rest, expr);
        }
        for (const Addressed& a : kAddressed) {
            if (head != a.prefix) continue;
            const bool pathAllowed = a.onComponent != a.onPath;
            if (pathAllowed && !rest.empty() && rest[0] == '@') {
                if (rest.size() == 1) return bad("expected an object path after '@'");
                expr.kind = a.onPath;
                expr.path = std::string(rest.substr(1));
                return true;
            }
            std::string why;
            if (a.member) {
                why =
                    ReadMember(rest, {"TYPE[#N].FIELD[i]", "field name", true, true}, expr.member);
            } else {
                why = ReadComponent(rest, {"TYPE[#N]", "", true, false}, expr.member.component);
                if (why.empty() && !rest.empty()) {
                    why = "unexpected " + Quoted(rest) + " after TYPE[#N]";
                }
            }
            if (!why.empty()) return bad(why);
            expr.kind = a.onComponent;
            return true;
        }
        return Fail(token.column, "unknown expression " + Quoted(token.text));
    }

    bool BadExpr(const Token& token, const std::string& why) {
        return Fail(token.column, why + " in " + Quoted(token.text));
    }

    bool ParseAd(const Token& token, std::string_view rest, Expr& expr) {
        auto bad = [&](const std::string& why) { return BadExpr(token, why); };
        static constexpr std::array<std::string_view, 3> kFormats = {"interstitial", "banner",
                                                                     "rewarded"};
        static constexpr std::array<std::string_view, 5> kWhats = {"loads", "shows", "hides",
                                                                   "ready", "visible"};
        const std::size_t first = rest.find(':');
        const std::string_view network = rest.substr(0, first);
        if (!IsIdentifier(network)) return bad("expected ad:NETWORK:FORMAT:WHAT");
        const std::string_view afterNetwork =
            first == std::string_view::npos ? std::string_view{} : rest.substr(first + 1);
        const std::size_t second = afterNetwork.find(':');
        const std::string_view format = afterNetwork.substr(0, second);
        const std::string_view what =
            second == std::string_view::npos ? std::string_view{} : afterNetwork.substr(second + 1);
        auto isOneOf = [](std::string_view word, const auto& options) {
            for (std::string_view option : options) {
                if (word == option) return true;
            }
            return false;
        };
        if (!isOneOf(format, kFormats)) {
            return bad("expected an ad format (" + ListChoices(kFormats) + ")");
        }
        if (!isOneOf(what, kWhats))
            return bad("expected " + ListChoices(kWhats) + " after the format");
        expr.kind = Expr::Kind::Ad;
        expr.adNetwork = std::string(network);
        expr.adFormat = std::string(format);
        expr.adWhat = std::string(what);
        return true;
    }

    std::string_view line_;
    std::vector<Token> tokens_;
    std::size_t next_ = 0;
    int endColumn_ = 1;
    std::string context_;  // the command, prefixed to every message about its line
    Problem problem_;
};

}  // namespace

std::string ScriptError::Format() const {
    std::string out = file + ":" + std::to_string(line);
    if (column != 0) out += ":" + std::to_string(column);
    out += ": " + message;
    if (!lineText.empty()) out += "\n    " + lineText;
    return out;
}

std::optional<Script> ParseScript(std::string_view text, const std::string& fileName,
                                  ScriptError& error) {
    try {
        Script script;
        script.file = fileName;
        // Editors on Windows may save a byte order mark; it is not part of the first command.
        constexpr std::string_view kBom = "\xEF\xBB\xBF";
        if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());

        int lineNumber = 0;
        std::size_t start = 0;
        while (start <= text.size()) {
            const std::size_t newline = text.find('\n', start);
            const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
            std::string_view line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            ++lineNumber;

            std::optional<CommandBody> body;
            Problem problem;
            if (!LineParser(line).Parse(body, problem)) {
                error = ScriptError{fileName, lineNumber, problem.column,
                                    std::move(problem.message), std::string(line)};
                return std::nullopt;
            }
            if (body) script.commands.push_back({lineNumber, std::string(line), std::move(*body)});

            if (newline == std::string_view::npos) break;
            start = newline + 1;
        }
        return script;
    } catch (const std::exception& e) {
        // Only allocation can throw here; callers rely on getting an error rather than a throw.
        error = ScriptError{fileName, 0, 0, std::string("cannot parse: ") + e.what(), {}};
        return std::nullopt;
    }
}

std::optional<Script> LoadScript(const std::string& path, ScriptError& error) {
    auto fail = [&](int code) {
        error = ScriptError{
            path, 0, 0, "cannot read script " + Quoted(path) + ": " + std::strerror(code), {}};
        return std::nullopt;
    };
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file) return fail(errno);
    std::string text;
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        text.append(buffer, count);
    }
    // A directory opens fine on Linux and only fails here, with EISDIR.
    if (std::ferror(file.get()) != 0) return fail(errno);
    return ParseScript(text, path, error);
}

const char* ToString(CompareOp op) {
    switch (op) {
        case CompareOp::Equal:
            return "==";
        case CompareOp::NotEqual:
            return "!=";
        case CompareOp::Less:
            return "<";
        case CompareOp::LessEqual:
            return "<=";
        case CompareOp::Greater:
            return ">";
        case CompareOp::GreaterEqual:
            return ">=";
        case CompareOp::Contains:
            return "contains";
    }
    return "?";
}

}  // namespace engine::automation
