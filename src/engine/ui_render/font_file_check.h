#pragma once
// Checks a TrueType file's structure before stb_truetype reads it. The library trusts every
// offset and count in the file, so a truncated or damaged copy of the typeface would make it
// read past the end of the data; here each table it reads is held against the file's length,
// and the counts it follows (glyphs, metrics, the character map's segments, the glyph offsets,
// the kerning pairs) against their tables.
//
//   std::string why;
//   if (CheckFontFile(bytes, why) != FontFileKind::Font) ...;   // do not hand it to stb
//
// Checked: the font directory (a collection's first face too) and every table it lists lying
// within the file; head, hhea, maxp, hmtx, cmap present (and loca with glyf, or CFF) and long
// enough for what the library reads of them; the character map's subtable of the kind the
// library picks; loca's offsets in order and within glyf; kern's pairs. Not walked: the insides
// of each glyph's outline and of GPOS, which only a deliberately crafted file gets wrong while
// its tables stay in bounds.

#include <cstddef>
#include <span>
#include <string>

namespace engine {

enum class FontFileKind {
    Font,      // safe to read
    NotAFont,  // no TrueType, OpenType or collection header at all
    Damaged,   // a font's header, but `error` says what is wrong further in
};

FontFileKind CheckFontFile(std::span<const unsigned char> data, std::string& error);

}  // namespace engine
