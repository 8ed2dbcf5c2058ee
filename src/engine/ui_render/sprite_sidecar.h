#pragma once
// What a sprite's picture does not say about itself, in a small JSON file beside it: the border
// that a sliced Image keeps at its size (its "9-slice" insets, in pixels of the picture).
//
//   assets/sprites/ui/panel.png
//   assets/sprites/ui/panel.json    {"border": [left, bottom, right, top]}
//
// The sidecar is optional; without one a sprite has no border and draws whole even when sliced.
// Each inset is a whole number of pixels from 0 up; keys other than "border" are refused, so a
// misspelt key is reported rather than ignored. Whether the insets fit the picture is checked
// where the picture is known (SpriteAtlas).

#include <string>
#include <string_view>

namespace engine {

// Insets from each edge of a sprite's picture, in its pixels.
struct SpriteBorder {
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;

    bool Any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
    friend bool operator==(const SpriteBorder&, const SpriteBorder&) = default;
};

struct SpriteSidecar {
    SpriteBorder border;
};

// Reads the text of a sidecar file named `file` (for messages). False with `error` naming the
// file and the place ("panel.json: line 1, column 12: ..." or "panel.json: border[2]: ...")
// when it is malformed; `out` is then left as it was.
bool ParseSpriteSidecar(std::string_view text, std::string_view file, SpriteSidecar& out,
                        std::string& error);

}  // namespace engine
