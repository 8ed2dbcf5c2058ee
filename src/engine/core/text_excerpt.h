#pragma once
// Bounded quotations of text for messages: a script line of a megabyte or a JSON token of a
// million digits is quoted by a few dozen characters of it, never whole, so that one bad line
// cannot flood the console and the log.
//
//   Log::Error("unknown word " + Shorten(word, 40));                 // "abcdef..." when longer
//   std::string shown = ExcerptAround(line, byteOffset, 60);         // the part around a place
//
// Cuts fall on UTF-8 character boundaries, so an excerpt is as valid as the text it comes from.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// `text` itself when it has at most `maxBytes` bytes; else its start, cut to at most `maxBytes`,
// followed by "...".
std::string Shorten(std::string_view text, std::size_t maxBytes);

// At most `width` bytes of `text` around byte `offset` (which may be its end), with "..."
// marking each side that was cut.
std::string ExcerptAround(std::string_view text, std::size_t offset, std::size_t width);

}  // namespace engine
