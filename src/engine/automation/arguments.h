#pragma once
// The words of one script line after its command's name, as a command's parser reads them, with
// the checks every command needs: a word from a fixed set, a whole or a real number within a
// range, a name that may not be empty, a selector, and no word left over. Every check that fails
// records the column of the word it refused (or of the end of the line, for a missing one) and a
// message that starts with the command's name.
//
//   std::unique_ptr<ScriptCommand> ParseFrames(Arguments& args) {
//       int count = 0;
//       if (!args.TakeInt("a whole number of frames >= 0", 0, count) || !args.Finish())
//           return nullptr;
//       return std::make_unique<FramesCommand>(count);
//   }

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/automation/script_words.h"
#include "engine/automation/tokenizer.h"

namespace engine::automation {

class Arguments {
public:
    // The words from `first` on; `endColumn` is where the line's text ends; `context` (the
    // command's name) starts every message.
    Arguments(const std::vector<Token>& tokens, std::size_t first, int endColumn,
              std::string context);

    // Narrows the messages' prefix: "prefs set" after "prefs".
    void SetContext(std::string context) { context_ = std::move(context); }

    // The next word, whatever it is; false (recorded) when there is none.
    bool Take(std::string_view what, const Token*& out);
    // A word that names something (a key, a scene, an object): it may not be empty.
    bool TakeName(std::string_view what, std::string& out);
    // One of `options`; `index` says which.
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
    // One of two words (on|off, down|up, begin|end): true for the first.
    bool TakeSwitch(const std::array<std::string_view, 2>& options, bool& first);
    // A whole number >= min.
    bool TakeInt(std::string_view what, int min, int& out);
    // A finite real number for which `inRange` holds.
    template <typename T, typename InRange>
    bool TakeReal(std::string_view what, InRange inRange, T& out) {
        const Token* token = nullptr;
        if (!Take(what, token)) return false;
        const NumberResult result = ParseFinite(token->text, out);
        if (result != NumberResult::Ok || !inRange(out)) return Refuse(*token, what, result);
        return true;
    }
    // A member selector written as `rules` allow.
    bool TakeMember(const SelectorRules& rules, MemberSelector& out);

    // True when no word is left; otherwise records the first one too many.
    bool Finish();
    bool HasMore() const { return next_ < tokens_.size(); }

    // Records a problem at `column`; always false, so a parser can `return args.Fail(...)`.
    bool Fail(int column, const std::string& message);
    // Records "expected WHAT, got TOKEN" (with "(out of range)" for a number too large).
    bool Refuse(const Token& token, std::string_view what, NumberResult result = {});

    const Problem& GetProblem() const { return problem_; }
    bool Failed() const { return failed_; }

private:
    const std::vector<Token>& tokens_;
    std::size_t next_;
    int endColumn_;
    std::string context_;
    Problem problem_;
    bool failed_ = false;
};

}  // namespace engine::automation
