// The automation table: a command, an expression and a flag that a module adds (here, this test
// file) are parsed, validated and run like the engine's own, and names are unique.

#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "common/probe.h"
#include "common/script_run.h"
#include "engine/automation/arguments.h"
#include "engine/automation/automation_table.h"
#include "engine/automation/script_context.h"
#include "engine/automation/script_runner.h"
#include "engine/runtime/command_line.h"

namespace test {
namespace {

namespace automation = engine::automation;
using ::testing::HasSubstr;

// `note WORD`: writes the word into the journal.
class NoteCommand : public automation::ScriptCommand {
public:
    explicit NoteCommand(std::string word) : word_(std::move(word)) {}
    bool Validate(automation::ScriptContext&, std::string& error) const override {
        if (word_ != "forbidden") return true;
        // The comma operator sets the message and then yields false, so refusing and explaining
        // fit in one return.
        return error = "note: that word is not allowed", false;
    }
    bool Run(automation::ScriptContext&, std::string&) const override {
        // The journal is how a test sees that the command ran; Validate never writes to it, so a
        // refused script leaves no entry.
        Journal().push_back("note " + word_);
        return true;
    }
    std::string Describe() const override { return "note " + automation::Quoted(word_); }

private:
    std::string word_;
};

std::unique_ptr<automation::ScriptCommand> ParseNote(automation::Arguments& args) {
    std::string word;
    // Finish is reached only once a word has been taken, and null reports failure from either
    // step. The label "a word" comes back in the user's message as "expected a word".
    if (!args.TakeName("a word", word) || !args.Finish()) return nullptr;
    return std::make_unique<NoteCommand>(std::move(word));
}

// `journal:N`: the journal's N-th entry.
class JournalExpression : public automation::Expression {
public:
    explicit JournalExpression(int index) : index_(index) {}
    std::optional<std::string> Evaluate(automation::ScriptContext&,
                                        std::string& error) const override {
        // Only the upper end is checked here, since ParseJournal lets no negative index through.
        // The length is looked up at evaluation time because notes earlier in the same script may
        // have added entries.
        if (index_ < static_cast<int>(Journal().size())) return Journal()[index_];
        error = "the journal is shorter";
        return std::nullopt;
    }
    std::string Describe() const override { return "journal " + std::to_string(index_); }

private:
    int index_;
};

std::unique_ptr<automation::Expression> ParseJournal(std::string_view rest, std::string& why) {
    int index = 0;
    // A rest that is not a number, as in journal:x, and a negative one get the same message, which
    // the runner completes with the expression's text.
    if (automation::ParseInt(rest, index) != automation::NumberResult::Ok || index < 0) {
        why = "expected journal:N";
        return nullptr;
    }
    return std::make_unique<JournalExpression>(index);
}

// Runs while the command line is parsed, before there is any effect; ApplyColour comes later and
// relies on the value having passed here.
bool CheckColour(std::string_view value, std::string& error) {
    if (value == "red" || value == "blue") return true;
    return error = "--test-colour takes red or blue", false;
}

void ApplyColour(engine::World&, std::string_view value) {
    Journal().push_back("colour " + std::string(value));
}

// Adds the three words to the table the engine itself uses, so their names must not clash with the
// engine's own; the last test in this file would report it.
HS_REGISTER_AUTOMATION(TestWords) {
    table.Add(automation::CommandDefinition{"note", "note WORD", &ParseNote});
    // The true marks a name followed by a colon and an argument. With false it would be a bare
    // word, which counts as a different name.
    table.Add(automation::ExpressionDefinition{"journal", true, "journal:N", &ParseJournal});
    table.Add(automation::FlagDefinition{"--test-colour", "red|blue", "a colour for the tests",
                                         &CheckColour, &ApplyColour});
}

class AutomationTableTest : public EngineTest {
protected:
    // Returns the script's exit code: 0 when it passes, 1 when it fails while running, 2 when it
    // is refused before running. Output piles up across calls, so tests empty it between runs to
    // keep an old message from matching.
    int Run(const std::string& text) { return test::RunScript(*engine, text, output); }
    std::ostringstream output;
};

TEST_F(AutomationTableTest, AModulesCommandAndExpressionWorkLikeTheEnginesOwn) {
    // The journal is shared between tests, and journal:0 below has to be this script's own note.
    Journal().clear();
    EXPECT_EQ(Run("note hello\nexpect journal:0 == \"note hello\"\n"), 0) << output.str();
    EXPECT_EQ(Run("note\n"), 2);
    // Column 5 is just past the four letters of note, where the missing word was expected.
    EXPECT_THAT(output.str(), HasSubstr("t.script:1:5: note: expected a word"));
    output.str("");
    EXPECT_EQ(Run("note forbidden\n"), 2) << "validated before anything runs";
    EXPECT_THAT(output.str(), HasSubstr("t.script:1: note: that word is not allowed"));
    output.str("");
    EXPECT_EQ(Run("expect journal:x == 1\n"), 2);
    EXPECT_THAT(output.str(), HasSubstr("expected journal:N in \"journal:x\""));
    output.str("");
    // The index parses correctly, so the script starts and fails only on evaluation, with code 1
    // instead of 2: the journal holds just the one note from the first run.
    EXPECT_EQ(Run("expect journal:9 == 1\n"), 1);
    EXPECT_THAT(output.str(), HasSubstr("because:    the journal is shorter"));
}

TEST_F(AutomationTableTest, AModulesFlagIsCheckedThenAppliedAndListedInTheHelp) {
    engine::CommandLine options;
    std::string error;
    // The message compared next is CheckColour's own, passed on unchanged, whereas a missing value
    // is reported by the parser.
    EXPECT_FALSE(engine::ParseCommandLine({"--test-colour", "green"}, options, error));
    EXPECT_EQ(error, "--test-colour takes red or blue");
    EXPECT_FALSE(engine::ParseCommandLine({"--test-colour"}, options, error));
    EXPECT_EQ(error, "--test-colour needs a value");
    ASSERT_TRUE(engine::ParseCommandLine({"--test-colour", "red"}, options, error)) << error;
    Journal().clear();
    // Parsing only stored the flag. Clearing the journal just before this call shows that the
    // entry comes from applying it.
    engine::ApplyFlags(options, World());
    EXPECT_THAT(Journal(), ::testing::ElementsAre("colour red"));
    EXPECT_THAT(engine::HelpText(), HasSubstr("  --test-colour red|blue a colour for the tests\n"));
}

TEST(AutomationTableNamesTest, ATakenNameIsRefusedNamingBothDefinitions) {
    // A local table keeps these deliberate clashes out of the shared one, whose problem list must
    // stay empty for the test below.
    automation::AutomationTable table;
    EXPECT_TRUE(table.Add(automation::CommandDefinition{"jump", "jump HEIGHT", &ParseNote}));
    // The usage strings differ on purpose, so that the reported problem can be seen to name both
    // definitions.
    EXPECT_FALSE(table.Add(automation::CommandDefinition{"jump", "jump NAME", &ParseNote}));
    EXPECT_TRUE(table.Add(automation::ExpressionDefinition{"jump", true, "jump:N", &ParseJournal}))
        << "an expression may share a command's word";
    EXPECT_FALSE(
        table.Add(automation::ExpressionDefinition{"jump", true, "jump:X", &ParseJournal}));
    EXPECT_TRUE(table.Add(automation::ExpressionDefinition{"jump", false, "jump", &ParseJournal}))
        << "a bare word and a prefix are different names";
    ASSERT_EQ(table.Problems().size(), 2u);
    EXPECT_THAT(table.Problems()[0], HasSubstr("\"jump HEIGHT\" and \"jump NAME\""));
    EXPECT_THAT(table.Problems()[1], HasSubstr("\"jump:N\" and \"jump:X\""));
    // A refused definition does not replace the first one.
    EXPECT_EQ(table.FindCommand("jump")->usage, "jump HEIGHT");
}

TEST(AutomationTableNamesTest, TheEnginesOwnWordsTakeNoNameTwice) {
    // Covers the words registered by this test file as well as the engine's.
    EXPECT_THAT(automation::AutomationTable::Instance().Problems(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace test
