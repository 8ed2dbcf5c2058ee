/*
 * Turns script text into a list of commands, each kept with its line number and original text for
 * later messages. LoadScript reads the file and hands its bytes to ParseScript, which cuts them
 * into lines; ParseLine tokenizes each one and lets the AutomationTable's parser for its first
 * word build the command. The first problem ends the parse, and no partial script is returned.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string_view>

#include "engine/automation/arguments.h"
#include "engine/automation/automation_table.h"
#include "engine/automation/script.h"
#include "engine/automation/tokenizer.h"

namespace engine::automation {
namespace {

// Parses one line into at most one command: false on a malformed line, true with `command` left
// empty on a blank or comment-only line.
bool ParseLine(std::string_view line, std::unique_ptr<ScriptCommand>& command, Problem& problem) {
    std::vector<Token> tokens;
    int endColumn = 1;
    if (!Tokenize(line, tokens, endColumn, problem)) return false;
    if (tokens.empty()) return true;
    const Token& name = tokens[0];
    const CommandDefinition* definition = AutomationTable::Instance().FindCommand(name.text);
    if (!definition) {
        problem = {name.column, "unknown command " + Quoted(name.text)};
        return false;
    }
    // Reading starts at token 1 because token 0 is the command's own name.
    Arguments args(tokens, 1, endColumn, definition->name);
    command = definition->parse(args);
    if (command) return true;
    // A parser can return null without recording a problem; the usage line is then reported at the
    // command's name, so a failed line still has a message.
    problem =
        args.Failed()
            ? args.GetProblem()
            : Problem{name.column, definition->name + ": malformed; usage: " + definition->usage};
    return false;
}

}  // namespace

// Column 0 means the whole line and is left out of the place: "a.txt:3: ..." instead of
// "a.txt:3:7: ...". Errors without a script line, such as an unreadable file, end after the
// message.
std::string ScriptError::Format() const {
    std::string out = file + ":" + std::to_string(line);
    if (column != 0) out += ":" + std::to_string(column);
    out += ": " + message;
    if (!lineText.empty()) out += "\n    " + LineExcerpt(lineText, column);
    return out;
}

std::optional<Script> ParseScript(std::string_view text, const std::string& fileName,
                                  ScriptError& error) {
    try {
        Script script;
        script.file = fileName;
        // Editors on Windows may save a byte order mark; it is not part of the first command.
        constexpr std::string_view kBom = "\xEF\xBB\xBF";
        // substr clamps to the text's length, so a text shorter than the mark simply does not
        // match.
        if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());

        int lineNumber = 0;
        std::size_t start = 0;
        // Start may equal the size: an empty text, or one ending in a newline, has a last empty
        // line, which yields no command. The loop leaves through the break once no newline is
        // left.
        while (start <= text.size()) {
            const std::size_t newline = text.find('\n', start);
            const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
            std::string_view line = text.substr(start, end - start);
            // Removes the carriage return of a CRLF ending, which would otherwise stick to the
            // last word of the line.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            ++lineNumber;

            std::unique_ptr<ScriptCommand> command;
            Problem problem;
            if (!ParseLine(line, command, problem)) {
                error = ScriptError{fileName, lineNumber, problem.column,
                                    std::move(problem.message), std::string(line)};
                return std::nullopt;
            }
            if (command) {
                // Blank and comment lines add no entry but have already been counted, so the
                // stored numbers match the file.
                script.commands.push_back({lineNumber, std::string(line), std::move(command)});
            }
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
    // The error code is passed by value, so errno is read before building the message can change
    // it.
    auto fail = [&](int code) {
        error = ScriptError{
            path, 0, 0, "cannot read script " + Quoted(path) + ": " + std::strerror(code), {}};
        return std::nullopt;
    };
    // Binary mode delivers the bytes unchanged on each platform; line endings are left to
    // ParseScript. The deleter closes the file on every return path and is not called for a null
    // pointer.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file) return fail(errno);
    std::string text;
    char buffer[4096];
    std::size_t count = 0;
    // A read of 0 bytes means either the end of the file or an error, so the loop's end alone does
    // not show success.
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        text.append(buffer, count);
    }
    // A directory opens fine on Linux and only fails here, with EISDIR.
    if (std::ferror(file.get()) != 0) return fail(errno);
    return ParseScript(text, path, error);
}

}  // namespace engine::automation
