#pragma once
// What an `expect` reads: a value of the running world, named by an expression word. A bare word
// names a value (`timescale`, `scene`); a prefix and a colon name one with an argument
// (`pref:int:coins`, `field:Level1.SpawnCount`, `text:@Canvas/Coins`).
//
// An expression is defined by its name, whether it takes an argument, a usage for messages, and
// a parser of the argument; modules and packages add theirs to the AutomationTable, as the
// engine's own are.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine::automation {

class ScriptContext;
class ScriptHost;
struct Token;
class Arguments;

class Expression {
public:
    virtual ~Expression() = default;

    // Checks the names it uses before anything of the script runs.
    virtual bool Validate(ScriptContext& /*context*/, std::string& /*error*/) const { return true; }
    // The value now, as text; nullopt with `error` when it cannot be read (a component that does
    // not exist, say).
    virtual std::optional<std::string> Evaluate(ScriptContext& context,
                                                std::string& error) const = 0;
    // Some expressions are searched, not compared (the log): only `contains` applies, and
    // Contains answers it.
    virtual bool OnlyContains() const { return false; }
    virtual bool Contains(ScriptContext& /*context*/, std::string_view /*text*/) const {
        return false;
    }
    // The expression as understood: `field Enemy#3.health`, `pref int "coins"`.
    virtual std::string Describe() const = 0;

    std::string text;  // as written in the script
};

// Reads the argument after "name:" (empty for a bare word); null with `why` when it is malformed.
using ExpressionParser = std::unique_ptr<Expression> (*)(std::string_view argument,
                                                         std::string& why);

struct ExpressionDefinition {
    std::string name;            // "pref", "volume"
    bool takesArgument = false;  // written name:ARGUMENT
    std::string usage;           // "pref:int|float|string:KEY"
    ExpressionParser parse = nullptr;
};

// The expression that `token` writes, by the table's definitions; null with the problem
// recorded in `args` (at the token's column).
std::unique_ptr<Expression> ParseExpression(const Token& token, Arguments& args);

// One expression, written as a script writes it (unquoted), read now from `host`'s world: for
// drivers outside scripts (the browser build's page). nullopt with `error` when it is malformed
// or cannot be read.
std::optional<std::string> EvaluateNow(ScriptHost& host, const std::string& text,
                                       std::string& error);

}  // namespace engine::automation
