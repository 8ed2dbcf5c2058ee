/*
 * Turns pieces of script words into numbers and selectors, and selectors back into text. The
 * number parsers accept a text only when the whole of it is the number. The selector readers take
 * what they recognise off the front of a view: ReadMember lets ReadComponent take the type and
 * index, then reads the name and element from what is left. They report failure as a message and
 * success as an empty string, and on failure the output may already be partly filled.
 */
#include "engine/automation/script_words.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/automation/tokenizer.h"
#include "engine/core/std_compat.h"

namespace engine::automation {
namespace {

bool IsIdentifierStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsIdentifierChar(char c) {
    return IsIdentifierStart(c) || (c >= '0' && c <= '9');
}

// Takes an identifier off the front of `s`; empty when `s` does not start with one.
std::string_view ReadIdentifier(std::string_view& s) {
    if (s.empty() || !IsIdentifierStart(s[0])) return {};
    std::size_t end = 1;
    while (end < s.size() && IsIdentifierChar(s[end]))
        ++end;
    std::string_view id = s.substr(0, end);
    s.remove_prefix(end);
    return id;
}

// Refuses an empty text and a sign, so a number that passes here cannot be negative; ParseInt
// alone would take "-1".
bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// `out` means something only on Ok: a text such as "inf" is first parsed into it and then refused
// by the isfinite test.
template <typename T>
NumberResult ParseReal(std::string_view text, T& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    auto [ptr, ec] = compat::from_chars(first, last, out, std::chars_format::general);
    // The range error counts only when the number fills the text: "1e999" is OutOfRange, "1e999x"
    // is Malformed.
    if (ec == std::errc::result_out_of_range && ptr == last) return NumberResult::OutOfRange;
    if (text.empty() || ec != std::errc() || ptr != last || !std::isfinite(out)) {
        return NumberResult::Malformed;
    }
    return NumberResult::Ok;
}

}  // namespace

NumberResult ParseInt(std::string_view text, int& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    auto [ptr, ec] = compat::from_chars(first, last, out);
    if (ec == std::errc::result_out_of_range && ptr == last) return NumberResult::OutOfRange;
    if (text.empty() || ec != std::errc() || ptr != last) return NumberResult::Malformed;
    return NumberResult::Ok;
}

NumberResult ParseFinite(std::string_view text, double& out) {
    return ParseReal(text, out);
}

NumberResult ParseFinite(std::string_view text, float& out) {
    return ParseReal(text, out);
}

// "1 2 3" counts three parts and passes; an empty or blank text counts none and fails, as do five
// numbers or one part that is no number.
bool IsNumberOrVector(std::string_view text) {
    int count = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsSpace(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !IsSpace(text[end]))
            ++end;
        double value = 0;
        if (ParseFinite(text.substr(i, end - i), value) != NumberResult::Ok) return false;
        ++count;
        i = end;
    }
    return count >= 1 && count <= 4;
}

std::string ReadComponent(std::string_view& s, const SelectorRules& rules, ComponentSelector& out) {
    std::string_view type = ReadIdentifier(s);
    if (type.empty()) return "expected a type name";
    out.type = std::string(type);
    // A type without #N means the first live one, so `Spawner` reads as `Spawner#0`.
    out.index = 0;
    if (s.empty() || s[0] != '#') return {};
    if (!rules.allowIndex) return std::string(rules.form) + " takes no #N";
    s.remove_prefix(1);
    // Without a '.', find gives npos and the digits run to the end of the text.
    // `Spawner#2.SpawnWave` gives "2" and leaves ".SpawnWave" for ReadMember.
    std::string_view digits = s.substr(0, s.find('.'));
    if (!AllDigits(digits)) return "expected a whole number >= 0 after '#'";
    // Only digits get this far, so a failure here can only be overflow.
    if (ParseInt(digits, out.index) != NumberResult::Ok) return "the number after '#' is too large";
    s.remove_prefix(digits.size());
    return {};
}

std::string ReadMember(std::string_view s, const SelectorRules& rules, MemberSelector& out) {
    if (std::string why = ReadComponent(s, rules, out.component); !why.empty()) return why;
    std::string nameWord(rules.nameWord);
    if (s.empty()) return "expected '.' and a " + nameWord + " after the type";
    if (s[0] != '.') return "unexpected " + Quoted(s.substr(0, 1)) + " after the type name";
    s.remove_prefix(1);
    std::string_view name = ReadIdentifier(s);
    if (name.empty()) return "expected a " + nameWord + " after '.'";
    out.name = std::string(name);
    // Clears an element left from an earlier use of `out`, since the name may come without [i].
    out.element.reset();
    if (!s.empty() && s[0] == '[') {
        if (!rules.allowElement) return std::string(rules.form) + " takes no [i]";
        std::size_t close = s.find(']');
        if (close == std::string_view::npos) return "expected ']' after the element index";
        // For "[0]" close is 2 and the digits are "0"; "[]" gives an empty text, which AllDigits
        // refuses.
        std::string_view digits = s.substr(1, close - 1);
        int element = 0;
        if (!AllDigits(digits)) return "expected a whole number >= 0 inside [ ]";
        if (ParseInt(digits, element) != NumberResult::Ok) return "the element index is too large";
        out.element = element;
        s.remove_prefix(close + 1);
    }
    if (!s.empty()) return "unexpected " + Quoted(s) + " after the " + nameWord;
    return {};
}

// The index is written even when the script left it out.
std::string ToString(const ComponentSelector& selector) {
    return selector.type + "#" + std::to_string(selector.index);
}

std::string ToString(const MemberSelector& selector) {
    std::string out = ToString(selector.component) + "." + selector.name;
    if (selector.element) out += "[" + std::to_string(*selector.element) + "]";
    return out;
}

}  // namespace engine::automation
