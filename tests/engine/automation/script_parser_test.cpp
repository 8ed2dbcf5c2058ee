/*
 * Feeds script text to ParseScript and checks either the command it yields, through Describe(), or
 * the file, line, column, message and line text left in a ScriptError. Two tables drive most of
 * the work: the valid lines serve both the round-trip test and the test that cuts lines at every
 * length, and the malformed lines pin where an error points. Later tests cover scripts of several
 * lines, the layout of Format(), very long lines, and LoadScript on real files in a temporary
 * folder. In every test the error is examined after a refused parse, or printed when a parse that
 * should succeed does not.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/automation/script.h"
#include "engine/automation/value_compare.h"

namespace engine::automation {
namespace {

// The line as a command or an error should quote it: without its line ending.
std::string WithoutLineEnding(std::string line) {
    // The loop takes off any run of the two characters, so "frames 5\r\n" loses both and becomes
    // "frames 5". The empty() test must come first because back() on an empty string is undefined.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

// --- Valid lines ------------------------------------------------------------------------------

struct ValidCase {
    // Fed to ParseScript unchanged, so it may carry indentation, a comment or a line ending.
    const char* line;
    // The exact text of Describe(), which is a normal form and not the input: names and compared
    // values gain quotes, and a selector without an index gains #0, so "call Hud.Show" comes back
    // as "call Hud#0.Show".
    const char* command;
};

const ValidCase kValidLines[] = {
    {"prefs clear", "prefs clear"},
    {"prefs set int best -2147483648", R"(prefs set int "best" "-2147483648")"},
    {"prefs set int best 2147483647", R"(prefs set int "best" "2147483647")"},
    {"prefs set float volume 0.5", R"(prefs set float "volume" "0.5")"},
    {"prefs set float volume -1e3", R"(prefs set float "volume" "-1e3")"},
    {R"(prefs set string "player name" "Ada \"the\" Great")",
     R"(prefs set string "player name" "Ada \"the\" Great")"},
    {R"(prefs set string motto "")", R"(prefs set string "motto" "")"},
    {"prefs delete best", R"(prefs delete "best")"},
    {"network none", "network none"},
    {"network carrier", "network carrier"},
    {"network lan", "network lan"},
    {R"(load "LevelSelector 1")", R"(load "LevelSelector 1")"},
    {"load-index 0", "load-index 0"},
    {"load-index 3", "load-index 3"},
    {"frames 0", "frames 0"},
    {"frames 120", "frames 120"},
    {"seconds 0", "seconds 0"},
    {"seconds 1.5", "seconds 1.5"},
    {"seconds 604800", "seconds 604800"},
    {"dt 0.016", "dt 0.016"},
    {"dt 1", "dt 1"},
    {"key-down Space", R"(key-down "Space")"},
    {"key-up LeftShift", R"(key-up "LeftShift")"},
    {"axis Horizontal -0.5", R"(axis "Horizontal" -0.5)"},
    {"button Fire down", R"(button "Fire" down)"},
    {"button Fire up", R"(button "Fire" up)"},
    {R"(click "Canvas/Pause Button")", R"(click "Canvas/Pause Button")"},
    {"toggle Canvas/Sound on", R"(toggle "Canvas/Sound" on)"},
    {"toggle Canvas/Sound off", R"(toggle "Canvas/Sound" off)"},
    {"drag Canvas/Slider begin", R"(drag "Canvas/Slider" begin)"},
    {"drag Canvas/Slider end", R"(drag "Canvas/Slider" end)"},
    {"call GameManager.Pause", "call GameManager#0.Pause"},
    {"call Spawner#2.SpawnWave 3", R"(call Spawner#2.SpawnWave "3")"},
    {R"(call Hud.Show "say \"hi\" \\o/")", R"(call Hud#0.Show "say \"hi\" \\o/")"},
    {R"(call Hud.Show "a#b")", R"(call Hud#0.Show "a#b")"},
    {R"(call Hud.Show "")", R"(call Hud#0.Show "")"},
    {"set Player#1.inventory[3] 7", R"(set Player#1.inventory[3] "7")"},
    {"set _Player2.speed 4.5", R"(set _Player2#0.speed "4.5")"},
    {R"(set Player.name "")", R"(set Player#0.name "")"},
    // One of each expression kind.
    {"expect pref:int:best == 10", R"(expect pref int "best" == "10")"},
    {"expect pref:float:volume < 0.75", R"(expect pref float "volume" < "0.75")"},
    {"expect pref:string:a:b != x", R"(expect pref string "a:b" != "x")"},
    {"expect haskey:tutorialDone == 1", R"(expect haskey "tutorialDone" == "1")"},
    {"expect static:GameManager.highScore >= 100",
     R"(expect static GameManager.highScore >= "100")"},
    {"expect field:Enemy#3.health <= 50", R"(expect field Enemy#3.health <= "50")"},
    {"expect field:Wave.counts[2] > -1", R"(expect field Wave#0.counts[2] > "-1")"},
    {"expect text:Score#1.label contains 10", R"(expect text Score#1.label contains "10")"},
    {"expect active:Menu.items[0] == true", R"(expect active Menu#0.items[0] == "true")"},
    {R"(expect "text:@Canvas/Pause Button" == "Resume Game")",
     R"(expect text @"Canvas/Pause Button" == "Resume Game")"},
    {"expect active:@Canvas/Panel == false", R"(expect active @"Canvas/Panel" == "false")"},
    {"expect count:Enemy > 0", R"(expect count Enemy > "0")"},
    {R"(expect position:Player#1 < "1 2.5 -3")", R"(expect position Player#1 < "1 2.5 -3")"},
    {R"(expect euler:Player >= "0 90")", R"(expect euler Player#0 >= "0 90")"},
    {R"(expect position:@Main/Camera == "0 0 0 1")",
     R"(expect position @"Main/Camera" == "0 0 0 1")"},
    {"expect euler:@Main/Camera != 0", R"(expect euler @"Main/Camera" != "0")"},
    {"expect playing:@Main/Music == true", R"(expect playing @"Main/Music" == "true")"},
    {"expect volume == 0.8", R"(expect volume == "0.8")"},
    {"expect audio:music:muted == true", R"(expect audio music muted == "true")"},
    {"expect audio:effects:volume < 0.5", R"(expect audio effects volume < "0.5")"},
    {"expect audio:paused == false", R"(expect audio paused == "false")"},
    {"expect timescale == 0", R"(expect timescale == "0")"},
    {R"(expect scene == "")", R"(expect scene == "")"},
    {"expect sceneindex == 2", R"(expect sceneindex == "2")"},
    {"expect frame > 30", R"(expect frame > "30")"},
    {"expect time >= 1.5", R"(expect time >= "1.5")"},
    {R"(expect log contains "Game over")", R"(expect log contains "Game over")"},
    {R"(expect "logcount:a: b" == 0)", R"(expect logcount "a: b" == "0")"},
    {"dump", "dump"},
    {"dump state.txt", R"(dump "state.txt")"},
    {"screenshot shots/level1.png", R"(screenshot "shots/level1.png")"},
    // Layout: indentation, tabs, trailing comments, CRLF.
    {"   frames 5", "frames 5"},
    {"frames\t5\t", "frames 5"},
    {"frames 5 # wait for the fade", "frames 5"},
    {"call Hud.Show #not an argument", "call Hud#0.Show"},
    {"frames 5\r\n", "frames 5"},
    {R"(load "Main Menu"   )"
     "\r",
     R"(load "Main Menu")"},
};

TEST(ScriptParserTest, ValidLinesGiveTheirCommand) {
    for (const ValidCase& c : kValidLines) {
        SCOPED_TRACE(c.line);
        // A new error and script for each row, so nothing left by one row can satisfy the checks
        // of the next.
        ScriptError error;
        std::optional<Script> script = ParseScript(c.line, "valid.script", error);
        // A failed ASSERT leaves the whole test function, so the rows after it are not tried; the
        // trace above names the row that stopped it.
        ASSERT_TRUE(script) << error.Format();
        EXPECT_EQ(script->file, "valid.script");
        // Must be an ASSERT, because the next line indexes the first command and would read past
        // an empty vector.
        ASSERT_EQ(script->commands.size(), 1u);
        const ScriptLine& command = script->commands[0];
        EXPECT_EQ(command.command->Describe(), c.command);
        EXPECT_EQ(command.line, 1);
        // The stored line loses its line ending and nothing else: "   frames 5" keeps its three
        // spaces, and "frames 5 # wait for the fade" keeps its comment although Describe() drops
        // it.
        EXPECT_EQ(command.lineText, WithoutLineEnding(c.line));
    }
}

TEST(ScriptParserTest, AFailedExpectationQuotesTheExpressionAsWritten) {
    // What the runner prints names the expression the way the script wrote it, quotes and all.
    ScriptError error;
    std::optional<Script> script =
        ParseScript(R"(expect "text:@Canvas/Pause Button" == Resume)", "t.script", error);
    ASSERT_TRUE(script) << error.Format();
    // at(0) throws when there is no command, so an empty result fails the test instead of reading
    // outside the vector.
    EXPECT_EQ(script->commands.at(0).command->Describe(),
              R"(expect text @"Canvas/Pause Button" == "Resume")");
}

TEST(ScriptParserTest, EveryOperatorParsesAndPrintsBack) {
    // The value is 1 for all seven operators because the ordering ones refuse a word: "expect
    // frame < many" is among the malformed lines. It is written bare and printed back in quotes.
    for (const char* text : {"==", "!=", "<", "<=", ">", ">=", "contains"}) {
        SCOPED_TRACE(text);
        ScriptError error;
        std::optional<Script> script =
            ParseScript(std::string("expect frame ") + text + " 1", "ops.script", error);
        ASSERT_TRUE(script) << error.Format();
        EXPECT_EQ(script->commands.at(0).command->Describe(),
                  std::string("expect frame ") + text + " \"1\"");
    }
}

// Having nothing to do is a success: the parser returns a script with an empty command list, not
// an empty optional. "#frames 5" shows that a comment hides even a valid command, and "\r\n\r\n"
// that several blank lines add none.
TEST(ScriptParserTest, BlankAndCommentLinesGiveNoCommand) {
    for (const char* text :
         {"", "\n", "   \t  ", "# just a note", "   # indented note", "#frames 5", "\r\n\r\n"}) {
        // PrintToString writes tabs and line endings as escapes; printed raw, most of these inputs
        // would look alike in a failure message.
        SCOPED_TRACE(testing::PrintToString(text));
        ScriptError error;
        std::optional<Script> script = ParseScript(text, "empty.script", error);
        ASSERT_TRUE(script) << error.Format();
        EXPECT_TRUE(script->commands.empty());
    }
}

// --- Malformed lines --------------------------------------------------------------------------

struct ErrorCase {
    const char* line;
    // Counted from 1, with a tab as one column, so "frames\tten" and "frames ten" both give 8. A
    // missing argument may point one past the end: "frames" has 6 characters and gives 7. In the
    // UTF-8 row the two-byte letter counts once, so the extra word is at 14, where a count of
    // bytes would give 15.
    int column;
    const char* message;  // a fragment of the message
};

// The column depends on the kind of mistake. A bad selector or expression points at the start of
// its argument, not at the character inside it: "call Foo#x.Bar" gives 6, where Foo begins.
// Quoting is finer: an unterminated quote points at the opening quote, while text after a closing
// quote points at that text, so the slash in the row with "Canvas"/Play gives 15. A bad operator
// and a bad value each point at their own word.
const ErrorCase kMalformedLines[] = {
    // Commands.
    {"jump 3", 1, R"(unknown command "jump")"},
    {"   Frames 3", 4, R"(unknown command "Frames")"},
    // Whole numbers.
    {"frames ten", 8, R"(frames: expected a whole number of frames >= 0, got "ten")"},
    {"frames -1", 8, R"(got "-1")"},
    {"frames 1.5", 8, R"(got "1.5")"},
    {"frames 10x", 8, R"(got "10x")"},
    {"frames +5", 8, R"(got "+5")"},
    {"frames 99999999999", 8, "(out of range)"},
    {"frames\tten", 8, R"(got "ten")"},
    {"load-index -1", 12, "load-index: expected a scene index >= 0"},
    {"prefs set int best 2147483648", 20,
     "expected a 32-bit integer, got \"2147483648\" (out of range)"},
    {"prefs set int best 1.0", 20, "prefs set: expected a 32-bit integer"},
    // Real numbers and their ranges.
    {"prefs set float volume loud", 24, "expected a finite float"},
    {"prefs set float volume inf", 24, "expected a finite float"},
    {"prefs set float volume nan", 24, "expected a finite float"},
    {"prefs set float volume 1e39", 24, "(out of range)"},
    {"seconds -0.5", 9, "seconds: expected a number of seconds from 0 to 604800 (a week)"},
    {"seconds soon", 9, "seconds: expected a number of seconds from 0"},
    // A duration no run could take would otherwise run no frame at all, without a word.
    {"seconds 1e300", 9,
     R"(seconds: expected a number of seconds from 0 to 604800 (a week), got "1e300")"},
    {"seconds 604800.5", 9, "expected a number of seconds from 0 to 604800"},
    {"dt 0", 4, "dt: expected a frame time in seconds, > 0 and <= 1, got \"0\""},
    {"dt 1.5", 4, "dt: expected a frame time"},
    {"dt -0.01", 4, "dt: expected a frame time"},
    {"axis Horizontal left", 17, "axis: expected a float value"},
    // Words from a fixed set.
    {"prefs reset", 7, "prefs: expected clear, set or delete, got \"reset\""},
    {"prefs set bool flag 1", 11, "prefs set: expected int, float or string"},
    {"network wifi", 9, "network: expected none, carrier or lan, got \"wifi\""},
    {"button Fire pressed", 13, "button: expected down or up"},
    {"toggle Canvas/Sound maybe", 21, "toggle: expected on or off"},
    {"drag Canvas/Slider start", 20, "drag: expected begin or end"},
    {"screenshot shot.jpg", 12,
     "screenshot: expected a file name ending in .png, got \"shot.jpg\""},
    {"screenshot .png", 12, "ending in .png"},
    // Missing arguments point at the end of the line, or where its comment starts.
    {"prefs", 6, "prefs: expected clear, set or delete"},
    {"prefs set int best", 19, "prefs set: expected a 32-bit integer"},
    {"prefs delete", 13, "prefs delete: expected a key"},
    {"frames", 7, "frames: expected a whole number of frames"},
    {"frames   ", 10, "frames: expected a whole number of frames"},
    {"frames # soon", 8, "frames: expected a whole number of frames"},
    {"load", 5, "load: expected a scene name"},
    {R"(load "")", 6, R"(load: expected a scene name, got "")"},
    {"axis Horizontal", 16, "axis: expected a float value"},
    {"call", 5, "call: expected TYPE[#N].METHOD"},
    {"set Player.speed", 17, "set: expected a value"},
    {"expect frame", 13, "expect: expected an operator"},
    {"expect frame ==", 16, "expect: expected a value"},
    {"screenshot", 11, "screenshot: expected a file name ending in .png"},
    // Extra arguments point at the first one too many.
    {"prefs clear all", 13, R"(unexpected extra argument "all")"},
    {"frames 1 2", 10, R"(frames: unexpected extra argument "2")"},
    {"load Main Menu", 11, R"(load: unexpected extra argument "Menu")"},
    {"call Hud.Show a b", 17, R"(call: unexpected extra argument "b")"},
    {"expect frame == 1 2", 19, R"(expect: unexpected extra argument "2")"},
    {"dump a.txt b.txt", 12, "dump: unexpected extra argument"},
    // Selectors.
    {"call Foo#x.Bar", 6, "expected a whole number >= 0 after '#' in \"Foo#x.Bar\""},
    {"call Foo#-1.Bar", 6, "expected a whole number >= 0 after '#'"},
    {"call Foo#99999999999.Bar", 6, "too large"},
    {"call Foo.", 6, "call: expected a method name after '.'"},
    {"call Foo", 6, "call: expected '.' and a method name"},
    {"call 9Foo.Bar", 6, "call: expected a type name"},
    {"call Foo-Bar.Baz", 6, "call: unexpected \"-\" after the type name"},
    {"call Foo.Bar[1]", 6, "TYPE[#N].METHOD takes no [i]"},
    {"set Player.items[x] 1", 5, "expected a whole number >= 0 inside [ ]"},
    {"set Player.items[1 1", 5, "expected ']'"},
    {"set Player.items[1]x 1", 5, "unexpected \"x\" after the field name"},
    // Expressions.
    {"expect bogus == 1", 8, R"(expect: unknown expression "bogus")"},
    {"expect bogus:x == 1", 8, R"(expect: unknown expression "bogus:x")"},
    {"expect pref:bool:x == 1", 8, "expected pref:int:KEY"},
    {"expect pref:int == 1", 8, "expected pref:int:KEY"},
    {"expect pref:int: == 1", 8, "expected a key after pref:KIND:"},
    {"expect haskey: == 1", 8, "expected a key after haskey:"},
    {"expect static:Game#1.best == 1", 8, "static:TYPE.NAME takes no #N"},
    {"expect static:Game.best[0] == 1", 8, "static:TYPE.NAME takes no [i]"},
    {"expect count:Enemy#1 > 0", 8, "count:TYPE takes no #N"},
    {"expect count:Enemy.hp > 0", 8, "unexpected \".hp\""},
    {"expect position:Player.x == 1", 8, "unexpected \".x\""},
    {"expect field:@Canvas/Score == 1", 8, "expected a type name"},
    {"expect text:@ == Play", 8, "expected an object path after '@'"},
    {"expect euler:@ == 0", 8, "expected an object path after '@'"},
    {"expect playing:Music == true", 8, "expected playing:@PATH"},
    {"expect playing:@ == true", 8, "expected playing:@PATH"},
    {"expect audio:drums:volume == 1", 8, "expected audio:music|effects|interface:volume|muted"},
    {"expect audio:music == 1", 8, "expected audio:music|effects|interface"},
    // Operators and the values they need.
    {"expect frame =~ 3", 14, R"(expected an operator (== != < <= > >= contains), got "=~")"},
    {"expect frame = 3", 14, "expected an operator"},
    {"expect logcount: == 1", 8, "expected a text after logcount:"},
    {"expect log == crash", 12, R"(expect: log can only be tested with contains, got "==")"},
    {"expect log < 3", 12, "log can only be tested with contains"},
    {"expect frame < many", 16, R"(expected a number or 2 to 4 numbers after <, got "many")"},
    {R"(expect time >= "")", 16, "expected a number"},
    {R"(expect position:Player > "1 2 3 4 5")", 26, "expected a number"},
    {R"(expect position:Player <= "1 2 x")", 27, "expected a number"},
    // Quoting.
    {R"(click "Canvas/Pause Button)", 7, "unterminated quote"},
    {R"(click "Canvas\")", 7, "unterminated quote"},
    {R"(click "Canvas"/Play)", 15, "expected a space after the closing quote"},
    {R"(click Canvas"/Play")", 13, "a quote must start an argument"},
    // Columns count characters, so a UTF-8 name before the error does not shift it.
    {"click \"M\xC3\xA9nu\" extra", 14, "unexpected extra argument"},
};

TEST(ScriptParserTest, MalformedLinesReportLineColumnAndReason) {
    for (const ErrorCase& c : kMalformedLines) {
        SCOPED_TRACE(c.line);
        ScriptError error;
        // Refusal is an empty optional, and the reason is in the error alone.
        EXPECT_FALSE(ParseScript(c.line, "bad.script", error));
        EXPECT_EQ(error.file, "bad.script");
        EXPECT_EQ(error.line, 1);
        EXPECT_EQ(error.column, c.column);
        // A search and not a comparison, so a row may list just the telling part, such as "(out of
        // range)". Full messages are compared in the tests further down.
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
        // Compared without trimming, which works while no row of this table ends in a line ending;
        // a row with one would need WithoutLineEnding, as the valid lines do.
        EXPECT_EQ(error.lineText, c.line);
    }
}

// Cutting valid lines anywhere must give a command or a located error, never a crash or a column
// outside the line. Run under the sanitizers this also catches reads past the end of a token.
TEST(ScriptParserTest, EveryPrefixOfAValidLineParsesOrFailsInsideTheLine) {
    for (const ValidCase& c : kValidLines) {
        const std::string line = WithoutLineEnding(c.line);
        // Runs to size() inclusive, so a line of n characters is tried n + 1 times, from the empty
        // string to the whole line. The cuts fall inside words, quotes, escapes and selectors.
        for (std::size_t length = 0; length <= line.size(); ++length) {
            const std::string prefix = line.substr(0, length);
            SCOPED_TRACE(prefix);
            ScriptError error;
            std::optional<Script> script = ParseScript(prefix, "cut.script", error);
            if (script) {
                // A cut may leave nothing, blanks or a bare comment, which parse to no command, so
                // one command is the upper limit and not the expected count.
                EXPECT_LE(script->commands.size(), 1u);
                continue;
            }
            EXPECT_EQ(error.line, 1);
            EXPECT_GE(error.column, 1);
            // One past the end is allowed because that is where a missing argument is reported:
            // the cut "frames" gives column 7 for 6 characters. size() counts bytes and columns
            // count characters; the two agree here because the valid lines are plain ASCII.
            EXPECT_LE(error.column, static_cast<int>(prefix.size()) + 1);
            EXPECT_FALSE(error.message.empty());
        }
    }
}

// --- Whole scripts ----------------------------------------------------------------------------

TEST(ScriptParserTest, MultiLineScriptKeepsLineNumbers) {
    const std::string text =
        "# pause menu smoke test\r\n"
        "\r\n"
        "load \"Main Menu\"\r\n"
        "    # let the intro settle\r\n"
        "frames 10\r\n"
        "click \"Canvas/Play Button\"   # start\r\n"
        "\r\n"
        "expect scene == Level1";  // no final line ending
    ScriptError error;
    std::optional<Script> script = ParseScript(text, "pause.script", error);
    ASSERT_TRUE(script) << error.Format();
    // Also keeps the loop below inside kExpected, which has four entries.
    ASSERT_EQ(script->commands.size(), 4u);

    const std::pair<int, const char*> kExpected[] = {
        {3, "load \"Main Menu\""},
        {5, "frames 10"},
        {6, "click \"Canvas/Play Button\"   # start"},
        {8, "expect scene == Level1"},
    };
    for (std::size_t i = 0; i < script->commands.size(); ++i) {
        EXPECT_EQ(script->commands[i].line, kExpected[i].first);
        EXPECT_EQ(script->commands[i].lineText, kExpected[i].second);
    }
    // The same command whose stored text above still ends in "# start": the comment stays in
    // lineText and is gone from the command.
    EXPECT_EQ(script->commands[2].command->Describe(), R"(click "Canvas/Play Button")");
}

TEST(ScriptParserTest, ErrorOnALaterLineNamesThatLine) {
    const std::string text =
        "# level 1 reaches the boss\n"
        "load Level1\n"
        "\n"
        "  # wait for the first wave\n"
        "\tframes soon\n"
        "expect count:Boss == 1\n";
    ScriptError error;
    EXPECT_FALSE(ParseScript(text, "boss.script", error));
    EXPECT_EQ(error.file, "boss.script");
    EXPECT_EQ(error.line, 5);
    // The leading tab is column 1, "frames" takes 2 to 7 and the space 8, so "soon" starts at 9.
    EXPECT_EQ(error.column, 9);
    EXPECT_EQ(error.message, R"(frames: expected a whole number of frames >= 0, got "soon")");
    EXPECT_EQ(error.lineText, "\tframes soon");
}

// Windows editors may save a byte order mark; it must neither break the first command nor shift
// its columns.
TEST(ScriptParserTest, ByteOrderMarkIsNotPartOfTheFirstLine) {
    ScriptError error;
    // The literal is split after the mark on purpose. A hex escape takes every hex digit that
    // follows, and the f of "frames" is one, so joined together they would form a single escape
    // too large for a char.
    std::optional<Script> script = ParseScript(
        "\xEF\xBB\xBF"
        "frames 2\n",
        "bom.script", error);
    ASSERT_TRUE(script) << error.Format();
    ASSERT_EQ(script->commands.size(), 1u);
    EXPECT_EQ(script->commands[0].lineText, "frames 2");

    EXPECT_FALSE(
        ParseScript("\xEF\xBB\xBF"
                    "frames x",
                    "bom.script", error));
    // The same column as without the mark. Counting its three bytes would give 11, and counting it
    // as one character would give 9.
    EXPECT_EQ(error.column, 8);
    EXPECT_EQ(error.lineText, "frames x");
}

// --- Formatting and loading -------------------------------------------------------------------

TEST(ScriptErrorTest, FormatNamesFileLineColumnAndQuotesTheLine) {
    // The fields are file, line, column, message and line text, in that order. A column of 0 means
    // no column and drops that part, as in "a.script:5:", while a line of 0 is still printed. An
    // empty line text drops the second, indented line.
    const std::pair<ScriptError, const char*> kCases[] = {
        {{"a.script", 5, 8, "frames: expected a number", "frames x"},
         "a.script:5:8: frames: expected a number\n    frames x"},
        {{"a.script", 5, 0, "expect failed", "expect frame == 3"},
         "a.script:5: expect failed\n    expect frame == 3"},
        {{"gone.script", 0, 0, "cannot read", ""}, "gone.script:0: cannot read"},
    };
    for (const auto& [error, expected] : kCases) {
        EXPECT_EQ(error.Format(), expected);
    }
}

TEST(ScriptErrorTest, FormatOfAParseErrorPointsAtTheToken) {
    ScriptError error;
    ASSERT_FALSE(ParseScript("frames 5\nexpect log == x\n", "log.script", error));
    // The message itself begins with the command's name, so "expect:" follows the place. The
    // column is 12 because "expect " takes 7 characters, "log" 3 and the space 1, which puts the
    // operator next.
    EXPECT_EQ(error.Format(),
              "log.script:2:12: expect: log can only be tested with contains, got \"==\"\n"
              "    expect log == x");
}

// Lines of hundreds of kilobytes: the place is still found to the character, and the message
// and the line under it quote a bounded part of the line around it, never the whole line.
TEST(ScriptErrorTest, ALongLineIsQuotedByAnExcerptAroundThePlace) {
    const std::string filler(200000, 'x');
    struct Case {
        std::string line;
        int column;
        const char* near;  // what the excerpt must show of the place
    };
    // In the first two rows "load " takes 5 columns, the filler 200000 and the space 1, so the
    // next word starts at 200007, written as 5 + 200000 + 2. The third row fails at its very start
    // as an unknown command, and the fourth puts the long word itself in the place of an extra
    // argument.
    const Case cases[] = {
        {"load " + filler + " extra", 5 + 200000 + 2, "extra"},
        {"load " + filler + " \"open", 5 + 200000 + 2, "\"open"},
        {filler, 1, "xxx"},
        {"frames 1 " + filler, 10, "frames 1 xxx"},
    };
    constexpr std::size_t kBounded = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 20));
        ScriptError error;
        ASSERT_FALSE(ParseScript("frames 1\n" + c.line + "\n", "long.script", error));
        EXPECT_EQ(error.line, 2);
        EXPECT_EQ(error.column, c.column);
        // The text printed on failure is cut to the same bound, or a failing test would put 200000
        // characters in the log.
        EXPECT_LT(error.message.size(), kBounded) << error.message.substr(0, kBounded);
        const std::string shown = error.Format();
        EXPECT_LT(shown.size(), kBounded) << shown.substr(0, kBounded);
        // Keeps just the part from the first line break on, which is the quoted excerpt. Searching
        // all of the output could succeed on the message, which may quote the same word.
        const std::string quoted = shown.substr(shown.find('\n'));
        EXPECT_NE(quoted.find(c.near), std::string::npos) << shown;
    }
    // A long word is quoted by its start, with its length.
    ScriptError error;
    ASSERT_FALSE(ParseScript(filler, "long.script", error));
    EXPECT_NE(error.message.find("unknown command \"xxxx"), std::string::npos) << error.message;
    EXPECT_NE(error.message.find("\"... (200000 bytes)"), std::string::npos) << error.message;
}

class LoadScriptTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        // Tests within one process share the name, which works because they run one after another
        // and TearDown empties the place between them.
        dir_ = std::filesystem::temp_directory_path() /
               ("script_parser_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    // Runs after a failed ASSERT too, so the folder does not outlive the test.
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
};

TEST_F(LoadScriptTest, ReadsAndParsesTheFile) {
    const std::string path = (dir_ / "ok.script").string();
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before LoadScript opens it. Binary mode keeps the \r\n pairs as written.
    std::ofstream(path, std::ios::binary) << "load Level1\r\n# wait\r\nframes 3\r\n";
    ScriptError error;
    std::optional<Script> script = LoadScript(path, error);
    ASSERT_TRUE(script) << error.Format();
    EXPECT_EQ(script->file, path);
    ASSERT_EQ(script->commands.size(), 2u);
    EXPECT_EQ(script->commands[1].command->Describe(), "frames 3");
    EXPECT_EQ(script->commands[1].line, 3);
}

TEST_F(LoadScriptTest, ParseErrorsNameTheFile) {
    const std::string path = (dir_ / "bad.script").string();
    std::ofstream(path) << "frames 3\nfly away\n";
    ScriptError error;
    EXPECT_FALSE(LoadScript(path, error));
    // The full path given to LoadScript is what the error carries, not just the file's own name.
    EXPECT_EQ(error.file, path);
    EXPECT_EQ(error.line, 2);
    EXPECT_EQ(error.column, 1);
}

TEST_F(LoadScriptTest, UnreadableFileIsAnErrorAtLineZero) {
    // Two different failures: a path with nothing there, and the test folder itself, which exists
    // but cannot be read as a file. Each must carry its own system reason.
    const std::pair<std::string, int> kCases[] = {
        {(dir_ / "missing.script").string(), ENOENT},
        {dir_.string(), EISDIR},
    };
    for (const auto& [path, code] : kCases) {
        SCOPED_TRACE(path);
        ScriptError error;
        EXPECT_FALSE(LoadScript(path, error));
        EXPECT_EQ(error.file, path);
        // Line and column 0 mean that the failure has no place in the script; Format() then prints
        // ":0:" and no column.
        EXPECT_EQ(error.line, 0);
        EXPECT_EQ(error.column, 0);
        EXPECT_NE(error.message.find(path), std::string::npos) << error.message;
        // The expected words come from strerror and are not spelled out, so the test does not
        // depend on how the C library phrases them.
        EXPECT_NE(error.message.find(std::strerror(code)), std::string::npos) << error.message;
    }
}

}  // namespace
}  // namespace engine::automation
