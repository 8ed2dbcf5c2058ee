#include "engine/automation/tokenizer.h"

namespace engine::automation {
namespace {

// The column of byte `offset` of `line`.
int ColumnAt(std::string_view line, std::size_t offset) {
    int column = 1;
    for (std::size_t i = 0; i < offset && i < line.size(); ++i) {
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++column;
    }
    return column;
}

}  // namespace

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

bool Tokenize(std::string_view line, std::vector<Token>& tokens, int& endColumn, Problem& problem) {
    auto fail = [&](std::size_t at, const char* message) {
        problem = {ColumnAt(line, at), message};
        return false;
    };
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (true) {
        while (i < n && IsSpace(line[i]))
            ++i;
        if (i == n || line[i] == '#') {
            endColumn = ColumnAt(line, i);
            return true;
        }
        Token token;
        token.column = ColumnAt(line, i);
        if (line[i] == '"') {
            const std::size_t open = i++;
            bool closed = false;
            while (i < n) {
                const char c = line[i];
                if (c == '\\' && i + 1 < n && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    token.text += line[i + 1];
                    i += 2;
                } else if (c == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    token.text += c;
                    ++i;
                }
            }
            if (!closed) return fail(open, "unterminated quote");
            if (i < n && !IsSpace(line[i])) {
                return fail(i, "expected a space after the closing quote");
            }
        } else {
            while (i < n && !IsSpace(line[i])) {
                // A quote inside a word would be silently kept as text; quoting must cover the
                // whole argument.
                if (line[i] == '"') {
                    return fail(i, "a quote must start an argument; quote the whole argument");
                }
                token.text += line[i++];
            }
        }
        tokens.push_back(std::move(token));
    }
}

}  // namespace engine::automation
