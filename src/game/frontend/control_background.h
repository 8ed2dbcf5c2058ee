#pragma once
// The main menu's controller: it brings the menu's panels in and out through the UI animation
// package (the main panels, the settings panel, the quit dialog), runs the music and sound
// switches and keeps them in the store ("Music", "Sound"), plays the buttons' click, asks before
// quitting, and leaves for the level selection of the chosen map. Every public operation is the
// target of a button or a switch of the menu scene.
//
//   {"type": "ControlBackground", "fields": {"QuitDialog": {"ref": "quit", "component":
//       "UIAnimation"}, "menuAnims": [{"ref": "main", "component": "UIAnimation"}], ...,
//       "audioclip": "click", "musicBk": {"ref": "music", "component": "AudioSource"}}}
//
// To show the menu is to play the in-animations of every `menuAnims` element in order, to hide
// it their out-animations; every animation is played with the element's children.
//
// The switches start as the scene sets them: the stored "Music" and "Sound" are only logged when
// the menu opens, and a click sounds only while "Sound" holds 1, so with nothing stored the
// clicks are silent until the sound switch is turned off and on again.
//
// The second map opens once the player's level ("currlevel1") has reached 10; below that its
// button does nothing.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class AudioSource;
class SceneObject;
class Toggle;
}  // namespace engine

namespace ui_anim {
class UIAnimation;
}

namespace game {

class ControlBackground : public engine::Component {
public:
    static constexpr int kSecondMapLevel = 10;
    static constexpr const char* kFirstMapScene = "LevelSelector 1";
    static constexpr const char* kSecondMapScene = "LevelSelector 2";
    static constexpr const char* kClickSourceObject = "Main Camera";

    // ----- Editor fields ----------------------------------------------------------------------
    engine::Ref<ui_anim::UIAnimation> QuitDialog;
    std::vector<engine::Ref<ui_anim::UIAnimation>> menuAnims;
    engine::Ref<ui_anim::UIAnimation> setting_pannel_anim;
    std::string audioclip;                     // the click's clip
    engine::Ref<engine::AudioSource> musicBk;  // the menu's music
    engine::Ref<engine::Toggle> musicOnTogglebtn;
    engine::Ref<engine::SceneObject> MusicOn, MusicOff;
    engine::Ref<engine::Toggle> SoundOnTogglebtn;
    engine::Ref<engine::SceneObject> SoundOn, SoundOff;

    // ----- Button and switch targets ----------------------------------------------------------
    void OpenSettings();
    // Saves the store, even when nothing changed, and goes back to the main panels.
    void closeSettings();
    void MusicOn_toggle();
    void SoundOn_toggle();
    // The click, while the stored "Sound" is 1.
    void Play_clip();
    void QuitGAme();
    void QuitNo();
    void QuitYes();
    // Clears the main panels away for the map choice (which the scene brings in itself).
    void StartGame();
    void CloseScenePannel();
    // true: the first map's level selection; false: the second's, once it is open.
    void weaponSceneLoadDry(bool sceneName);
    void weaponSceneLoadSnowGreen(std::string sceneName);
    // The menu's load of `scene`: by name, without display, activated at 0.9.
    engine::Routine AsynchronousLoad(std::string scene);

    // Whether the second map is open for the stored level.
    static bool SecondMapOpen(const engine::World& world);

    // The click's source, found on "Main Camera" before the first frame.
    engine::AudioSource* ClickSource() const;

    void Awake() override;
    void Start() override;

private:
    void ShowMenu();
    void HideMenu();
    void LeaveFor(std::string scene);
    void ShowMusic(bool on);
    void ShowSound(bool on);
    void LogStored(const char* what, const char* key) const;

    engine::Ref<engine::AudioSource> audio_source;
};

}  // namespace game
