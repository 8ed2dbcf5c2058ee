/*
 * Hands out the words of a script line one at a time through a cursor that only Take moves, and
 * checks each against what the command's parser asked for. The typed readers all fetch their word
 * through Take, and a refusal ends in Fail, which keeps a single problem: a later failure
 * overwrites an earlier one, so a parser has to stop at the first false. Finish comes last, to
 * catch a word left over.
 */
#include "engine/automation/arguments.h"

namespace engine::automation {

// Holds a reference to `tokens`, not a copy: the vector must outlive this object and the Token
// pointers that Take hands out.
Arguments::Arguments(const std::vector<Token>& tokens, std::size_t first, int endColumn,
                     std::string context)
    : tokens_(tokens), next_(first), endColumn_(endColumn), context_(std::move(context)) {}

bool Arguments::Fail(int column, const std::string& message) {
    problem_.column = column;
    problem_.message = context_.empty() ? message : context_ + ": " + message;
    failed_ = true;
    return false;
}

bool Arguments::Refuse(const Token& token, std::string_view what, NumberResult result) {
    std::string message = "expected " + std::string(what) + ", got " + Quoted(token.text);
    if (result == NumberResult::OutOfRange) message += " (out of range)";
    return Fail(token.column, message);
}

bool Arguments::Take(std::string_view what, const Token*& out) {
    if (next_ >= tokens_.size()) return Fail(endColumn_, "expected " + std::string(what));
    out = &tokens_[next_++];
    return true;
}

bool Arguments::TakeName(std::string_view what, std::string& out) {
    const Token* token = nullptr;
    if (!Take(what, token)) return false;
    if (token->text.empty()) return Refuse(*token, what);
    out = token->text;
    return true;
}

bool Arguments::TakeSwitch(const std::array<std::string_view, 2>& options, bool& first) {
    std::size_t index = 0;
    if (!TakeChoice(options, index)) return false;
    first = index == 0;
    return true;
}

bool Arguments::TakeInt(std::string_view what, int min, int& out) {
    const Token* token = nullptr;
    if (!Take(what, token)) return false;
    const NumberResult result = ParseInt(token->text, out);
    // `out` is compared only after a successful parse. A number below `min` is refused with the
    // result Ok, so its message carries no "(out of range)", and `out` already holds the refused
    // number.
    if (result != NumberResult::Ok || out < min) return Refuse(*token, what, result);
    return true;
}

bool Arguments::TakeMember(const SelectorRules& rules, MemberSelector& out) {
    const Token* token = nullptr;
    if (!Take(rules.form, token)) return false;
    std::string why = ReadMember(token->text, rules, out);
    if (!why.empty()) return Fail(token->column, why + " in " + Quoted(token->text));
    return true;
}

bool Arguments::Finish() {
    if (next_ >= tokens_.size()) return true;
    const Token& extra = tokens_[next_];
    return Fail(extra.column, "unexpected extra argument " + Quoted(extra.text));
}

}  // namespace engine::automation
