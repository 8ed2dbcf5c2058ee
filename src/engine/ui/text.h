#pragma once
// A line or block of text on screen: what it says, its size, colour and horizontal alignment,
// and an outline and a drop shadow to keep it readable over the game.
//
//   {"type": "Text", "fields": {"text": "Wave 1", "fontSize": 48, "color": [1, 0.8, 0, 1]}}
//   {"type": "Text", "fields": {"text": "Paused", "outlineWidth": 3,
//                               "shadowColor": [0, 0, 0, 0.5], "shadowOffset": [4, -4]}}
//
// The outline rims every glyph `outlineWidth` units wide (0: none) in outlineColor; the shadow is
// the text (with its outline) again, shadowOffset units away (y up) in shadowColor, drawn when
// that colour is not fully transparent. Both are in the rect's units, like fontSize.
//
//   label->SetText(fmt::format("{} kills", kills));
//
// C++ does not let a member share its class's name, so the text is read with GetText().

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Text : public Component {
public:
    static constexpr std::int32_t kAlignLeft = 0;
    static constexpr std::int32_t kAlignCenter = 1;
    static constexpr std::int32_t kAlignRight = 2;

    std::string text;
    std::int32_t fontSize = 32;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};  // RGBA
    std::int32_t alignment = kAlignCenter;
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f;
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.0f};
    Vector2 shadowOffset{2.0f, -2.0f};

    const std::string& GetText() const { return text; }
    // One setter in three forms, so that literals, views and strings all pick one without
    // ambiguity; the std::string form is the one scene calls reach ("SetText").
    void SetText(std::string_view value) { text.assign(value); }
    void SetText(const std::string& value) { text = value; }
    void SetText(const char* value) { text = value ? value : ""; }
};

}  // namespace engine
