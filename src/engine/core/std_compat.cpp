#include "engine/core/std_compat.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#if defined(__EMSCRIPTEN__)
#include <spawn.h>
#endif

namespace engine::compat {
namespace {

// Long enough for any decimal text from_chars accepts in practice; longer input is parsed only
// up to here, which cannot be a valid shortest number anyway.
constexpr std::size_t kLongestNumber = 1024;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length of the longest prefix of [first, last) that has the form of a decimal number
// (general format), "inf"/"infinity" or "nan"/"nan(chars)", each with an optional '-'; 0 when
// there is none. strtod would also take spaces, '+' and hex, which from_chars refuses.
std::size_t NumberLength(const char* first, const char* last) {
    const char* p = first;
    if (p < last && *p == '-') ++p;
    auto match = [&](const char* word) {
        const char* q = p;
        for (; *word; ++word, ++q) {
            if (q == last || (*q | 0x20) != *word) return static_cast<const char*>(nullptr);
        }
        return q;
    };
    if (const char* q = match("infinity")) return static_cast<std::size_t>(q - first);
    if (const char* q = match("inf")) return static_cast<std::size_t>(q - first);
    if (const char* q = match("nan")) {
        if (q < last && *q == '(') {
            const char* r = q + 1;
            while (r < last &&
                   (IsDigit(*r) || ((*r | 0x20) >= 'a' && (*r | 0x20) <= 'z') || *r == '_'))
                ++r;
            if (r < last && *r == ')') q = r + 1;
        }
        return static_cast<std::size_t>(q - first);
    }
    const char* digits = p;
    while (p < last && IsDigit(*p))
        ++p;
    bool any = p > digits;
    if (p < last && *p == '.') {
        const char* fraction = ++p;
        while (p < last && IsDigit(*p))
            ++p;
        any = any || p > fraction;
    }
    if (!any) return 0;
    if (p < last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q < last && (*q == '-' || *q == '+')) ++q;
        const char* exponent = q;
        while (q < last && IsDigit(*q))
            ++q;
        if (q > exponent) p = q;
    }
    return static_cast<std::size_t>(p - first);
}

template <typename T>
std::from_chars_result Parse(const char* first, const char* last, T& value) {
    const std::size_t length = NumberLength(first, last);
    if (length == 0) return {first, std::errc::invalid_argument};
    char text[kLongestNumber + 1];
    const std::size_t used = length < kLongestNumber ? length : kLongestNumber;
    std::memcpy(text, first, used);
    text[used] = '\0';
    errno = 0;
    char* end = nullptr;
    T parsed;
    if constexpr (std::is_same_v<T, float>) {
        parsed = std::strtof(text, &end);
    } else {
        parsed = std::strtod(text, &end);
    }
    const char* stop = first + (end - text);
    // Too large, or too small to be anything but zero: from_chars reports the range and keeps
    // the value; strtod's denormal results are values, as from_chars's are.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) {
        return {stop, std::errc::result_out_of_range};
    }
    value = parsed;
    return {stop, std::errc()};
}

template <typename T>
bool ReadsBack(const char* text, int length, T value) {
    T back;
    return Parse(text, text + length, back).ec == std::errc() && back == value;
}

// The shorter of the shortest fixed and the shortest scientific text that reads back, fixed
// when they are as long: std::to_chars's own choice.
template <typename T>
std::to_chars_result Print(char* first, char* last, T value) {
    constexpr int kMostDecimals = 60;  // a fixed text past this loses to the scientific one
    char text[128];
    int length = 0;
    if (std::isnan(value)) {
        length = std::snprintf(text, sizeof text, "%s", std::signbit(value) ? "-nan" : "nan");
    } else if (std::isinf(value)) {
        length = std::snprintf(text, sizeof text, "%s", value < 0 ? "-inf" : "inf");
    } else {
        const double v = static_cast<double>(value);
        for (int digits = 0; digits < std::numeric_limits<T>::max_digits10; ++digits) {
            length = std::snprintf(text, sizeof text, "%.*e", digits, v);
            if (ReadsBack(text, length, value)) break;
        }
        char fixed[128];
        for (int decimals = 0; decimals <= kMostDecimals; ++decimals) {
            const int fixedLength = std::snprintf(fixed, sizeof fixed, "%.*f", decimals, v);
            if (fixedLength > length) break;
            if (fixedLength > 0 && ReadsBack(fixed, fixedLength, value)) {
                std::memcpy(text, fixed, static_cast<std::size_t>(fixedLength));
                length = fixedLength;
                break;
            }
        }
    }
    if (length < 0 || last - first < length) return {last, std::errc::value_too_large};
    std::memcpy(first, text, static_cast<std::size_t>(length));
    return {first + length, std::errc()};
}

}  // namespace

std::from_chars_result FromCharsC(const char* first, const char* last, double& value) {
    return Parse(first, last, value);
}

std::from_chars_result FromCharsC(const char* first, const char* last, float& value) {
    return Parse(first, last, value);
}

std::to_chars_result ToCharsC(char* first, char* last, float value) {
    return Print(first, last, value);
}

std::to_chars_result ToCharsC(char* first, char* last, double value) {
    return Print(first, last, value);
}

}  // namespace engine::compat

#if defined(__EMSCRIPTEN__)
// A web page starts no processes. The browser build's libc declares posix_spawnp but has no
// body for it; callers see ENOSYS and take their other way (the font locator its known file,
// the URL opener the page's own window.open).
extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*,
                            const posix_spawnattr_t*, char* const[], char* const[]) {
    return ENOSYS;
}
#endif
