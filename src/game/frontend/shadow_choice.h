#pragma once
// The settings' choice of shadows: three buttons, each with a tick, that store how the sun casts
// shadows (engine/render/shadow_mode.h) so that a slow phone can take the cheap kind. The
// choice is kept in the store and every later frame is drawn with it, in the menu and in play.
//
//   {"type": "ShadowChoice", "fields": {"mapTick": {"ref": "shadow-tick-0"},
//       "blobTick": {"ref": "shadow-tick-1"}, "offTick": {"ref": "shadow-tick-2"}}}
//
// The buttons call `Map`, `Blob` and `Off`. At creation the stored choice is ticked; a stored
// value that names no mode is drawn as the map (the renderer says so in the log), so the map's
// tick shows for it too.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class SceneObject;
}

namespace game {

class ShadowChoice : public engine::Component {
public:
    engine::Ref<engine::SceneObject> mapTick;   // shown while the shadow map is chosen
    engine::Ref<engine::SceneObject> blobTick;  // the soft discs
    engine::Ref<engine::SceneObject> offTick;   // no shadows

    // Button targets: store the choice and tick it alone.
    void Map();
    void Blob();
    void Off();

    void Awake() override;

private:
    void Choose(int mode);
    void ShowStored();
};

}  // namespace game
