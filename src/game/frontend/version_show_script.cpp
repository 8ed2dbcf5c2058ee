/*
 * Writes the label once, at Start, so a later change to the field does not reach the text.
 */
#include "game/frontend/version_show_script.h"

#include "engine/core/registry.h"
#include "engine/ui/text.h"

namespace game {

void VersionShowScript::Start() {
    if (engine::Text* label = GetComponent<engine::Text>()) label->SetText("V" + version);
}

HS_REGISTER_TYPE(VersionShowScript) {
    type.Field("version", &VersionShowScript::version);
}

}  // namespace game
