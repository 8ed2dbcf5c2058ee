#include "engine/automation/tokenizer.h"

#include <fmt/format.h>

#include "engine/core/text_excerpt.h"

namespace engine::automation {
namespace {

// Quoted words in messages are cut to this many bytes: room for the file paths scripts name (a
// message that cuts the path it could not write is no help), and a megabyte word still does not
// flood the console. Quoted lines are cut to kExcerptBytes around the place.
constexpr std::size_t kQuotedBytes = 200;
constexpr std::size_t kExcerptBytes = 100;

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The columns of byte offsets asked for in increasing order. Each counts only the bytes since
// the one before, so a line is read once however many words it has.
class ColumnCounter {
public:
    explicit ColumnCounter(std::string_view line) : line_(line) {}

    int At(std::size_t offset) {
        for (; offset_ < offset && offset_ < line_.size(); ++offset_) {
            if (!IsContinuation(line_[offset_])) ++column_;
        }
        return column_;
    }

private:
    std::string_view line_;
    std::size_t offset_ = 0;
    int column_ = 1;
};

}  // namespace

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string Quoted(std::string_view text) {
    const bool cut = text.size() > kQuotedBytes;
    std::string shown = cut ? Shorten(text, kQuotedBytes) : std::string(text);
    if (cut) shown.resize(shown.size() - 3);  // Shorten's "...": the length below says it
    std::string out = "\"";
    for (char c : shown) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
    if (cut) out += fmt::format("... ({} bytes)", text.size());
    return out;
}

std::string LineExcerpt(std::string_view line, int column) {
    // The byte where character `column` starts.
    std::size_t offset = 0;
    for (int seen = 1; column > 1 && offset < line.size(); ++offset) {
        if (!IsContinuation(line[offset]) && seen++ == column) break;
    }
    return ExcerptAround(line, offset, kExcerptBytes);
}

bool Tokenize(std::string_view line, std::vector<Token>& tokens, int& endColumn, Problem& problem) {
    ColumnCounter columns(line);
    auto fail = [&](int column, const char* message) {
        problem = {column, message};
        return false;
    };
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (true) {
        while (i < n && IsSpace(line[i]))
            ++i;
        if (i == n || line[i] == '#') {
            endColumn = columns.At(i);
            return true;
        }
        Token token;
        token.column = columns.At(i);
        if (line[i] == '"') {
            ++i;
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
            if (!closed) return fail(token.column, "unterminated quote");
            if (i < n && !IsSpace(line[i])) {
                return fail(columns.At(i), "expected a space after the closing quote");
            }
        } else {
            while (i < n && !IsSpace(line[i])) {
                // A quote inside a word would be silently kept as text; quoting must cover the
                // whole argument.
                if (line[i] == '"') {
                    return fail(columns.At(i),
                                "a quote must start an argument; quote the whole argument");
                }
                token.text += line[i++];
            }
        }
        tokens.push_back(std::move(token));
    }
}

}  // namespace engine::automation
