#include "engine/ui_render/font_file_check.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include <fmt/format.h>

namespace engine {
namespace {

// A range of the file: a table, or a part of one.
struct Range {
    std::size_t offset = 0;
    std::size_t length = 0;
};

class Reader {
public:
    explicit Reader(std::span<const unsigned char> data) : data_(data) {}

    std::size_t Size() const { return data_.size(); }
    // Whether `length` bytes from `offset` lie in the file, without overflowing.
    bool Holds(std::size_t offset, std::size_t length) const {
        return offset <= data_.size() && length <= data_.size() - offset;
    }
    std::uint16_t U16(std::size_t at) const {
        return static_cast<std::uint16_t>(data_[at] << 8 | data_[at + 1]);
    }
    std::uint32_t U32(std::size_t at) const {
        return static_cast<std::uint32_t>(data_[at]) << 24 |
               static_cast<std::uint32_t>(data_[at + 1]) << 16 |
               static_cast<std::uint32_t>(data_[at + 2]) << 8 | data_[at + 3];
    }
    // A table's tag for messages: its four characters, with '?' for any that is not printable.
    std::string TagText(std::size_t at) const {
        std::string tag;
        for (std::size_t i = 0; i < 4; ++i) {
            const unsigned char c = data_[at + i];
            tag += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
        }
        return tag;
    }
    bool TagIs(std::size_t at, std::string_view tag) const {
        return Holds(at, 4) &&
               std::string_view(reinterpret_cast<const char*>(&data_[at]), 4) == tag;
    }

private:
    std::span<const unsigned char> data_;
};

struct Tables {
    std::optional<Range> head, hhea, hmtx, maxp, cmap, loca, glyf, kern, cff;
};

bool Fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

// The face's directory: every table within the file, and the ones the library reads found.
bool ReadDirectory(const Reader& r, std::size_t face, Tables& tables, std::string& error) {
    if (!r.Holds(face, 12)) return Fail(error, "the font directory is cut off");
    const std::size_t count = r.U16(face + 4);
    if (!r.Holds(face + 12, count * 16)) {
        return Fail(error, fmt::format("the list of {} tables is cut off", count));
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t record = face + 12 + i * 16;
        const Range range{r.U32(record + 8), r.U32(record + 12)};
        if (!r.Holds(range.offset, range.length)) {
            return Fail(error,
                        fmt::format("the {} table ({} bytes at {}) runs past the end of "
                                    "the {}-byte file",
                                    r.TagText(record), range.length, range.offset, r.Size()));
        }
        const std::pair<const char*, std::optional<Range>*> known[] = {
            {"head", &tables.head}, {"hhea", &tables.hhea}, {"hmtx", &tables.hmtx},
            {"maxp", &tables.maxp}, {"cmap", &tables.cmap}, {"loca", &tables.loca},
            {"glyf", &tables.glyf}, {"kern", &tables.kern}, {"CFF ", &tables.cff},
        };
        for (const auto& [name, slot] : known) {
            // The library takes the first table of a tag, as it searches the list in order.
            if (r.TagIs(record, name) && !slot->has_value()) *slot = range;
        }
    }
    return true;
}

// The character map's subtable the library would use (Microsoft Unicode, BMP or full), with the
// arrays its lookups read.
bool CheckCmap(const Reader& r, const Range& cmap, std::string& error) {
    if (cmap.length < 4) return Fail(error, "the cmap table is too short");
    const std::size_t count = r.U16(cmap.offset + 2);
    if (4 + count * 8 > cmap.length) return Fail(error, "the cmap table's list is cut off");
    std::optional<std::size_t> chosen;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t record = cmap.offset + 4 + i * 8;
        const std::uint16_t platform = r.U16(record);
        const std::uint16_t encoding = r.U16(record + 2);
        const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        // The library keeps the last of them.
        if (unicode) chosen = r.U32(record + 4);
    }
    if (!chosen) return true;  // the library finds no map and refuses the font itself
    const std::size_t sub = *chosen;
    if (sub > cmap.length || cmap.length - sub < 4) {
        return Fail(error, "the character map lies outside the cmap table");
    }
    const std::size_t at = cmap.offset + sub;
    const std::size_t room = cmap.length - sub;
    const std::uint16_t format = r.U16(at);
    auto need = [&](std::size_t bytes) {
        return bytes <= room ||
               Fail(error, fmt::format("the format {} character map is cut off", format));
    };
    switch (format) {
        case 0:
            return need(6 + 256);
        case 6:
            return need(10) && need(10 + 2 * std::size_t{r.U16(at + 8)});
        case 12:
        case 13:
            return need(16) && need(16 + 12 * std::size_t{r.U32(at + 12)});
        case 4: {
            if (!need(14)) return false;
            const std::size_t segments = r.U16(at + 6) / 2;
            if (!need(16 + 8 * segments)) return false;
            // Segments that look their glyphs up in the glyph array: every code point of the
            // segment must land inside the subtable.
            for (std::size_t s = 0; s < segments; ++s) {
                const std::size_t end = r.U16(at + 14 + 2 * s);
                const std::size_t start = r.U16(at + 16 + 2 * segments + 2 * s);
                const std::size_t rangeAt = at + 16 + 6 * segments + 2 * s;
                const std::size_t rangeOffset = r.U16(rangeAt);
                if (rangeOffset == 0 || end < start) continue;
                const std::size_t last = rangeAt - at + rangeOffset + 2 * (end - start) + 2;
                if (!need(last)) return false;
            }
            return true;
        }
        default:
            return true;  // kinds the library does not read
    }
}

// loca's glyph offsets: in order, and within glyf.
bool CheckGlyphOffsets(const Reader& r, const Tables& t, std::size_t glyphs, std::string& error) {
    const bool longOffsets = r.U16(t.head->offset + 50) != 0;
    const std::size_t entry = longOffsets ? 4 : 2;
    if ((glyphs + 1) * entry > t.loca->length) {
        return Fail(error, fmt::format("the loca table is too short for {} glyphs", glyphs));
    }
    std::size_t previous = 0;
    for (std::size_t g = 0; g <= glyphs; ++g) {
        const std::size_t at = t.loca->offset + g * entry;
        const std::size_t offset = longOffsets ? r.U32(at) : std::size_t{r.U16(at)} * 2;
        if (offset < previous || offset > t.glyf->length) {
            return Fail(error, fmt::format("glyph {} lies outside the glyf table", g));
        }
        // A glyph with an outline starts with its 10-byte header.
        if (g > 0 && offset != previous && offset - previous < 10) {
            return Fail(error, fmt::format("glyph {} is too short", g - 1));
        }
        previous = offset;
    }
    return true;
}

bool CheckFace(const Reader& r, std::size_t face, std::string& error) {
    Tables t;
    if (!ReadDirectory(r, face, t, error)) return false;
    const std::pair<const char*, const std::optional<Range>*> required[] = {{"head", &t.head},
                                                                            {"hhea", &t.hhea},
                                                                            {"hmtx", &t.hmtx},
                                                                            {"maxp", &t.maxp},
                                                                            {"cmap", &t.cmap}};
    for (const auto& [name, table] : required) {
        if (!table->has_value()) return Fail(error, fmt::format("there is no {} table", name));
    }
    if (t.head->length < 54) return Fail(error, "the head table is too short");
    if (t.hhea->length < 36) return Fail(error, "the hhea table is too short");
    if (t.maxp->length < 6) return Fail(error, "the maxp table is too short");
    const std::size_t glyphs = r.U16(t.maxp->offset + 4);
    const std::size_t longMetrics = r.U16(t.hhea->offset + 34);
    if (longMetrics == 0 || longMetrics > glyphs ||
        4 * longMetrics + 2 * (glyphs - longMetrics) > t.hmtx->length) {
        return Fail(error,
                    fmt::format("the hmtx table does not hold the metrics of {} glyphs", glyphs));
    }
    if (!CheckCmap(r, *t.cmap, error)) return false;
    if (t.glyf) {
        if (!t.loca) return Fail(error, "there is a glyf table but no loca table");
        if (!CheckGlyphOffsets(r, t, glyphs, error)) return false;
    } else if (!t.cff) {
        return Fail(error, "there are no glyph outlines (neither glyf nor CFF)");
    }
    // Horizontal kerning pairs, searched by the library when the file has no GPOS table.
    if (t.kern && t.kern->length >= 4 && r.U16(t.kern->offset + 2) >= 1) {
        if (t.kern->length < 18) return Fail(error, "the kern table is too short");
        const std::size_t pairs = r.U16(t.kern->offset + 10);
        if (18 + 6 * pairs > t.kern->length) return Fail(error, "the kern table is cut off");
    }
    return true;
}

}  // namespace

FontFileKind CheckFontFile(std::span<const unsigned char> data, std::string& error) {
    const Reader r(data);
    std::size_t face = 0;
    if (r.TagIs(0, "ttcf")) {
        // A collection: the library reads its first face.
        if (!r.Holds(0, 16) || r.U32(8) == 0) {
            error = "the font collection's header is cut off";
            return FontFileKind::Damaged;
        }
        face = r.U32(12);
    } else if (!r.TagIs(0, std::string_view("\0\1\0\0", 4)) && !r.TagIs(0, "true") &&
               !r.TagIs(0, "OTTO") && !r.TagIs(0, "typ1") &&
               !r.TagIs(0, std::string_view("1\0\0\0", 4))) {
        // The versions the library takes for a font.
        return FontFileKind::NotAFont;
    }
    return CheckFace(r, face, error) ? FontFileKind::Font : FontFileKind::Damaged;
}

}  // namespace engine
