/*
 * Turns one expression word into an object that can read a value from the running world. The word
 * is split at its first colon, looked up in the AutomationTable, and its argument handed to the
 * parser found there. Script lines and callers outside scripts share this path; the latter go
 * through EvaluateNow, which parses, validates and evaluates in one call.
 */
#include "engine/automation/script_expression.h"

#include "engine/automation/arguments.h"
#include "engine/automation/automation_table.h"
#include "engine/automation/script_context.h"
#include "engine/automation/tokenizer.h"

#include <sstream>
#include <vector>

namespace engine::automation {

std::unique_ptr<Expression> ParseExpression(const Token& token, Arguments& args) {
    const std::string_view s = token.text;
    const AutomationTable& table = AutomationTable::Instance();
    // Only the first colon splits: "pref:int:coins" looks up "pref" and passes on "int:coins". A
    // word without a colon is looked up as a bare name, so the two forms are told apart by the
    // lookup flag.
    const std::size_t colon = s.find(':');
    const ExpressionDefinition* definition = colon == std::string_view::npos
                                                 ? table.FindExpression(s, false)
                                                 : table.FindExpression(s.substr(0, colon), true);
    if (!definition) {
        args.Fail(token.column, "unknown expression " + Quoted(token.text));
        return nullptr;
    }
    std::string why;
    // This is a view into the token's text; an expression that outlives the token needs its own
    // copy.
    const std::string_view argument =
        colon == std::string_view::npos ? std::string_view{} : s.substr(colon + 1);
    std::unique_ptr<Expression> expression = definition->parse(argument, why);
    if (!expression) {
        // A parser may return null without giving a reason; the usage line then stands in for it.
        if (why.empty()) why = "expected " + definition->usage;
        args.Fail(token.column, why + " in " + Quoted(token.text));
        return nullptr;
    }
    expression->text = token.text;
    return expression;
}

std::optional<std::string> EvaluateNow(ScriptHost& host, const std::string& text,
                                       std::string& error) {
    // The text becomes a single token at column 1, unsplit, so quotes and spaces in it are not
    // interpreted. The end column is one past the text: 10 for "timescale".
    const std::vector<Token> tokens = {{text, 1}};
    Arguments args(tokens, 0, static_cast<int>(text.size()) + 1, "");
    const auto expression = ParseExpression(tokens[0], args);
    if (!expression) {
        error = args.GetProblem().message;
        return std::nullopt;
    }
    std::ostringstream out;
    // The context needs a stream for reports; this one is local and whatever is written to it is
    // discarded.
    ScriptContext context(host, out);
    if (!expression->Validate(context, error)) return std::nullopt;
    return expression->Evaluate(context, error);
}

}  // namespace engine::automation
