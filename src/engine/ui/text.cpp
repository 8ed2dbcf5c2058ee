/*
 * Registers the component's fields and one setter by name for scene data.
 */
#include "engine/ui/text.h"

#include "engine/core/registry.h"

namespace engine {

HS_REGISTER_TYPE(Text) {
    type.Field("text", &Text::text);
    type.Field("fontSize", &Text::fontSize);
    type.Field("color", &Text::color);
    type.Field("alignment", &Text::alignment);
    type.Field("outlineColor", &Text::outlineColor);
    type.Field("outlineWidth", &Text::outlineWidth);
    type.Field("shadowColor", &Text::shadowColor);
    type.Field("shadowOffset", &Text::shadowOffset);
    // SetText is overloaded, so the cast must say which form's address is taken.
    type.Method("SetText", static_cast<void (Text::*)(const std::string&)>(&Text::SetText));
}

}  // namespace engine
