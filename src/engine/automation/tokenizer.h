#pragma once
// Splitting one script line into its words. Words are separated by spaces or tabs; a word may be
// quoted ("two words", with \" and \\ as escapes) and then holds exactly what is between the
// quotes; a # outside quotes starts a comment that runs to the end of the line.
//
//   std::vector<Token> tokens;
//   int end = 0;
//   Problem problem;
//   if (!Tokenize(R"(click "Canvas/Pause Button")", tokens, end, problem)) ...
//
// Columns count characters from 1 (not bytes: a UTF-8 name before a mistake does not shift it),
// so a message can point where an editor shows the place.

#include <string>
#include <string_view>
#include <vector>

namespace engine::automation {

struct Token {
    std::string text;  // quotes removed, escapes resolved
    int column = 0;    // where the token starts (its opening quote when quoted)
};

// What is wrong with a line, and where.
struct Problem {
    int column = 0;
    std::string message;
};

// The words of `line` in order. `endColumn` is where the line's text ends (its comment, if any,
// starts there): a missing argument is reported at that column. False with `problem` for an
// unterminated quote or a quote that does not start or end a word.
bool Tokenize(std::string_view line, std::vector<Token>& tokens, int& endColumn, Problem& problem);

// What separates words: a space or a tab (and the other blanks a file may hold).
bool IsSpace(char c);

// `text` the way a script would have to write it, for messages: "Canvas/Pause Button", "".
// A long text is cut: its start in quotes, then "... (N bytes)".
std::string Quoted(std::string_view text);

// The part of a script line around `column` (the whole line when it is short), for the line a
// message quotes under its headline.
std::string LineExcerpt(std::string_view line, int column);

}  // namespace engine::automation
