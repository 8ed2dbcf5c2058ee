#pragma once
// The few C++20 library pieces that some standard libraries the game is built with still lack,
// in one place: the browser build's libc++ has no <coroutine> (only the older
// <experimental/coroutine>), no floating-point std::from_chars or std::to_chars and no
// std::bit_cast. Code that needs them includes this header and calls them through
// engine::compat, which is the standard library's own wherever that has them (the desktop
// build), so the desktop behaves exactly as before.
//
//   #include "engine/core/std_compat.h"
//   float f = 0;
//   auto [ptr, ec] = engine::compat::from_chars(first, last, f);   // std's when it has one
//   const uint32_t bits = engine::compat::bit_cast<uint32_t>(f);
//
// The stand-ins parse and print with strtod/strtof and snprintf in the C locale (the only
// locale the browser build has), keep from_chars's contract (no leading spaces, no '+', no hex
// prefix, nothing written on failure) and print floats as std::to_chars does: the shorter of the
// shortest fixed and scientific texts that read back to the same value.
//
// Processes: the browser build's posix_spawnp exists but fails with ENOSYS (a page starts no
// programs).
//
// Threads: kHasThreads is false in a build without them (the browser build without -pthread),
// where std::thread cannot start; code that would hand work to a thread does it in place there.

#include <charconv>
#include <cstring>
#include <system_error>
#include <type_traits>
#include <version>

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
// clang looks the coroutine types up in std first; these are the same types under their
// standard names.
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

namespace compat {

// The stand-ins themselves, in every build (the tests hold them to the standard library's
// results on the desktop). from_chars's contract: `value` is written only on success.
std::from_chars_result FromCharsC(const char* first, const char* last, double& value);
std::from_chars_result FromCharsC(const char* first, const char* last, float& value);
std::to_chars_result ToCharsC(char* first, char* last, float value);
std::to_chars_result ToCharsC(char* first, char* last, double value);

using std::from_chars;
using std::to_chars;

#if !defined(__cpp_lib_to_chars)
// Floating-point std::from_chars (std::chars_format::general only) and shortest std::to_chars.
inline std::from_chars_result from_chars(const char* first, const char* last, double& value,
                                         std::chars_format = std::chars_format::general) {
    return FromCharsC(first, last, value);
}
inline std::from_chars_result from_chars(const char* first, const char* last, float& value,
                                         std::chars_format = std::chars_format::general) {
    return FromCharsC(first, last, value);
}
inline std::to_chars_result to_chars(char* first, char* last, float value) {
    return ToCharsC(first, last, value);
}
inline std::to_chars_result to_chars(char* first, char* last, double value) {
    return ToCharsC(first, last, value);
}
#endif

#if defined(__cpp_lib_bit_cast)
using std::bit_cast;
#else
template <typename To, typename From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) To bit_cast(const From& from)
noexcept {
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
}
#endif

}  // namespace compat
}  // namespace engine
