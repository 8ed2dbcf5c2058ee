/*
 * Collects the definitions of commands, expressions, flags and dump sections, and refuses a name
 * that is already taken. Each Add looks for a clash first, then either moves the definition into
 * its list or goes through Refuse, which keeps the message for Problems() and returns false. The
 * first definition of a name therefore wins. Lookups are linear scans in the order of registration
 * and return null for an unknown name.
 */
#include "engine/automation/automation_table.h"

#include <cstdio>

namespace engine::automation {

AutomationTable& AutomationTable::Instance() {
    // Built on the first call, so registration blocks in different files can use it whatever order
    // their static initialisers run in.
    static AutomationTable table;
    return table;
}

bool AutomationTable::Refuse(std::string problem) {
    // Registration runs before the log is set up.
    std::fprintf(stderr, "automation: %s\n", problem.c_str());
    problems_.push_back(std::move(problem));
    return false;
}

bool AutomationTable::Add(CommandDefinition command) {
    if (const CommandDefinition* taken = FindCommand(command.name)) {
        return Refuse("the script command \"" + command.name + "\" is defined twice (\"" +
                      taken->usage + "\" and \"" + command.usage + "\")");
    }
    // Each definition has its own allocation, so a pointer from FindCommand stays valid when the
    // vector grows.
    commands_.push_back(std::make_unique<CommandDefinition>(std::move(command)));
    return true;
}

bool AutomationTable::Add(ExpressionDefinition expression) {
    // The bare and the argument form are separate entries: `x` and `x:...` may both be defined,
    // but neither of them twice.
    if (const ExpressionDefinition* taken =
            FindExpression(expression.name, expression.takesArgument)) {
        return Refuse("the expression \"" + expression.name + "\" is defined twice (\"" +
                      taken->usage + "\" and \"" + expression.usage + "\")");
    }
    expressions_.push_back(std::make_unique<ExpressionDefinition>(std::move(expression)));
    return true;
}

bool AutomationTable::Add(FlagDefinition flag) {
    if (FindFlag(flag.name)) return Refuse("the flag \"" + flag.name + "\" is defined twice");
    flags_.push_back(std::make_unique<FlagDefinition>(std::move(flag)));
    return true;
}

bool AutomationTable::Add(DumpSection section) {
    // Keys that the dump writes into its root object itself. A section named `prefs` would replace
    // the prefs, and one named `log` would be replaced, since the log is written after the
    // sections. A new key in the dump belongs here too.
    static constexpr std::string_view kTaken[] = {"scene",   "time",  "volume", "objects",
                                                  "statics", "prefs", "log"};
    for (std::string_view taken : kTaken) {
        if (section.name == taken) {
            return Refuse("the dump section \"" + section.name + "\" is the dump's own");
        }
    }
    for (const auto& s : sections_) {
        if (s->name == section.name) {
            return Refuse("the dump section \"" + section.name + "\" is defined twice");
        }
    }
    sections_.push_back(std::make_unique<DumpSection>(std::move(section)));
    return true;
}

const CommandDefinition* AutomationTable::FindCommand(std::string_view name) const {
    for (const auto& c : commands_) {
        if (c->name == name) return c.get();
    }
    return nullptr;
}

const ExpressionDefinition* AutomationTable::FindExpression(std::string_view name,
                                                            bool withArgument) const {
    for (const auto& e : expressions_) {
        if (e->name == name && e->takesArgument == withArgument) return e.get();
    }
    return nullptr;
}

const FlagDefinition* AutomationTable::FindFlag(std::string_view name) const {
    for (const auto& f : flags_) {
        if (f->name == name) return f.get();
    }
    return nullptr;
}

}  // namespace engine::automation
