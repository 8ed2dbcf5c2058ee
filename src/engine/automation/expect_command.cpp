// Checking a value of the running world:
//   expect EXPR OP VALUE          OP: == != < <= > >= contains
// A failed expectation stops the run and reports the line, the expression, the wanted and the
// actual value (and why, when the value could not be read or compared).

#include <memory>

#include <fmt/format.h>

#include "engine/automation/arguments.h"
#include "engine/automation/automation_table.h"
#include "engine/automation/script_context.h"
#include "engine/automation/value_compare.h"

namespace engine::automation {
namespace {

// Reads an `expect` line into a command that checks one value of the running world against a
// wanted text. ParseExpect takes the expression, the operator and the value in that order and
// refuses combinations that make no sense, so ExpectCommand can rely on them. Validate is left to
// the expression; Run reads the value afresh, compares it and, on failure, fills the error with
// both sides. The command owns its expression and keeps its own copies of the rest, so it does not
// depend on the tokens it was read from.
class ExpectCommand : public ScriptCommand {
public:
    ExpectCommand(std::unique_ptr<Expression> expression, CompareOp op, std::string wanted)
        : expression_(std::move(expression)), op_(op), wanted_(std::move(wanted)) {}

    bool Validate(ScriptContext& context, std::string& error) const override {
        return expression_->Validate(context, error);
    }

    bool Run(ScriptContext& context, std::string& error) const override {
        // Counted before anything is read, so a failing expectation is in the count as well.
        ++context.expectations;
        std::string why;
        std::optional<std::string> actual;
        bool holds = false;
        if (expression_->OnlyContains()) {
            // The operator is not looked at here: ParseExpect lets such an expression through only
            // with contains.
            holds = expression_->Contains(context, wanted_);
            actual = holds ? "a line containing it" : "no line containing it";
        } else {
            actual = expression_->Evaluate(context, why);
            // Without a value there is nothing to compare: holds stays false and why keeps what
            // Evaluate put there.
            if (actual) holds = CompareValues(*actual, op_, wanted_, why);
        }
        if (holds) return true;
        // A value is shown in quotes and a missing one as bare (none), so an empty value, shown as
        // "", can be told from no value at all.
        error = fmt::format(
            "expectation failed\n  expression: {}\n  wanted:     {} \"{}\"\n"
            "  actual:     {}",
            expression_->text, ToString(op_), wanted_, actual ? "\"" + *actual + "\"" : "(none)");
        if (!why.empty()) error += "\n  because:    " + why;
        return false;
    }

    std::string Describe() const override {
        return fmt::format("expect {} {} {}", expression_->Describe(), ToString(op_),
                           Quoted(wanted_));
    }

private:
    std::unique_ptr<Expression> expression_;
    CompareOp op_;
    std::string wanted_;
};

std::unique_ptr<ScriptCommand> ParseExpect(Arguments& args) {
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

    const Token* exprToken = nullptr;
    if (!args.Take("an expression", exprToken)) return nullptr;
    std::unique_ptr<Expression> expression = ParseExpression(*exprToken, args);
    if (!expression) return nullptr;

    const Token* opToken = nullptr;
    if (!args.Take(kOpWhat, opToken)) return nullptr;
    std::optional<CompareOp> op;
    for (const auto& [word, value] : kOps) {
        // Whole words are compared, so <= is not taken for <; the words are distinct, so at most
        // one matches and the loop needs no break.
        if (opToken->text == word) op = value;
    }
    if (!op) {
        args.Refuse(*opToken, kOpWhat);
        return nullptr;
    }
    // The log is a list of lines, not a value: only a search through it makes sense.
    if (expression->OnlyContains() && *op != CompareOp::Contains) {
        args.Fail(opToken->column, expression->text + " can only be tested with contains, got " +
                                       Quoted(opToken->text));
        return nullptr;
    }

    const Token* value = nullptr;
    if (!args.Take("a value to compare with", value)) return nullptr;
    const bool ordered = *op == CompareOp::Less || *op == CompareOp::LessEqual ||
                         *op == CompareOp::Greater || *op == CompareOp::GreaterEqual;
    // Equality and contains accept any text, but an order needs numbers: `< 5` passes, `< abc` is
    // refused while parsing, before the world is read.
    if (ordered && !IsNumberOrVector(value->text)) {
        args.Refuse(*value, "a number or 2 to 4 numbers after " + opToken->text);
        return nullptr;
    }
    if (!args.Finish()) return nullptr;
    return std::make_unique<ExpectCommand>(std::move(expression), *op, value->text);
}

}  // namespace

HS_REGISTER_AUTOMATION(Expect) {
    table.Add(CommandDefinition{"expect", "expect EXPR OP VALUE", &ParseExpect});
}

}  // namespace engine::automation
