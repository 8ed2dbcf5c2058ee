/*
 * Drives a menu from button and switch calls: panels are animated in and out, switch states go to
 * the preference store, and leaving starts a scene load as a routine. Start puts the panels in
 * their opening state, finds the click's source and brings icons and music in line with the
 * toggles. After that the store and the toggles are the shared state: a switch handler reads its
 * toggle, writes and saves the store, then updates what is shown, while Play_clip consults the
 * store alone.
 */
#include "game/frontend/control_background.h"

#include <utility>

#include <fmt/format.h>

#include "engine/app/app.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/toggle.h"
#include "game/level/load_progress.h"
#include "packages/ui_anim/ui_animation.h"

namespace game {
namespace {

constexpr const char* kMusicKey = "Music";
constexpr const char* kSoundKey = "Sound";
constexpr const char* kLevelKey = "currlevel1";

// A reference that resolves to null is skipped, so a scene lacking one of the panels still runs
// the rest.
void PlayIn(const engine::Ref<ui_anim::UIAnimation>& element) {
    if (ui_anim::UIAnimation* a = element.Get()) a->PlayIn(true);
}

void PlayOut(const engine::Ref<ui_anim::UIAnimation>& element) {
    if (ui_anim::UIAnimation* a = element.Get()) a->PlayOut(true);
}

// A missing toggle counts as off, so in Start and in the switch handlers it leads to the "off"
// branch.
bool IsOn(const engine::Ref<engine::Toggle>& toggle) {
    const engine::Toggle* t = toggle.Get();
    return t && t->IsOn();
}

}  // namespace

// Without a store the map stays closed. The threshold itself is enough: a stored 9 is refused, 10
// passes.
bool ControlBackground::SecondMapOpen(const engine::World& world) {
    const engine::PrefStore* prefs = world.GetServices().Find<engine::PrefStore>();
    return prefs && prefs->GetInt(kLevelKey) >= kSecondMapLevel;
}

engine::AudioSource* ControlBackground::ClickSource() const {
    return audio_source.Get();
}

// The time scale belongs to the world's clock, not to this component, so a slowed or stopped value
// set earlier would otherwise still hold while the menu is up.
void ControlBackground::Awake() {
    GetWorld().GetTime().SetTimeScale(1.0f);
}

void ControlBackground::Start() {
    ShowMenu();
    // These two are played out so that the main panels stand alone at the start; OpenSettings and
    // QuitGAme later bring them in.
    PlayOut(setting_pannel_anim);
    PlayOut(QuitDialog);
    if (engine::SceneObject* camera = GetWorld().Find(kClickSourceObject))
        audio_source = camera->GetComponent<engine::AudioSource>();
    // A missing source is only reported here; Play_clip tests for null itself, so the buttons
    // still do their other work.
    if (!audio_source) {
        engine::Log::Warning(fmt::format(
            "ControlBackground on \"{}\": no \"{}\" with an AudioSource in the scene; the buttons "
            "will not click",
            GetObject().Path(), kClickSourceObject));
    }

    // The opening state comes from the toggle, not from the store. With the toggle on, ShowMusic
    // starts the music; with it off or absent, the music is stopped and the MusicOff object shown.
    const bool music = IsOn(musicOnTogglebtn);
    ShowMusic(music);
    if (engine::Toggle* t = musicOnTogglebtn.Get()) t->SetIsOn(music);
    LogStored("Music status: ", kMusicKey);

    const bool sound = IsOn(SoundOnTogglebtn);
    ShowSound(sound);
    if (engine::Toggle* t = SoundOnTogglebtn.Get()) t->SetIsOn(sound);
    LogStored("Sound status: ", kSoundKey);
}

void ControlBackground::ShowMenu() {
    for (const auto& element : menuAnims)
        PlayIn(element);
}

void ControlBackground::HideMenu() {
    for (const auto& element : menuAnims)
        PlayOut(element);
}

// The icons are switched before the source is looked at, so they stay right in a scene without
// music. Play is called only on an idle source, so applying "on" twice leaves a running track
// alone.
void ControlBackground::ShowMusic(bool on) {
    engine::SetActive(MusicOn, on);
    engine::SetActive(MusicOff, !on);
    engine::AudioSource* music = musicBk.Get();
    if (!music) return;
    if (!on) {
        music->Stop();
    } else if (!music->IsPlaying()) {
        music->Play();
    }
}

void ControlBackground::ShowSound(bool on) {
    engine::SetActive(SoundOn, on);
    engine::SetActive(SoundOff, !on);
}

void ControlBackground::LogStored(const char* what, const char* key) const {
    engine::Log::Info(fmt::format("{}{}", what, Service<engine::PrefStore>().GetInt(key)));
}

void ControlBackground::OpenSettings() {
    HideMenu();
    PlayIn(setting_pannel_anim);
}

void ControlBackground::closeSettings() {
    Service<engine::PrefStore>().Save();
    PlayOut(setting_pannel_anim);
    ShowMenu();
}

// The new value is read from the toggle rather than passed in, so this has to run after the toggle
// has changed. ShowMusic follows the save and does not touch the store.
void ControlBackground::MusicOn_toggle() {
    engine::PrefStore& prefs = Service<engine::PrefStore>();
    if (IsOn(musicOnTogglebtn)) {
        prefs.SetInt(kMusicKey, 1);
        prefs.Save();
        ShowMusic(true);
    }
    if (!IsOn(musicOnTogglebtn)) {
        prefs.SetInt(kMusicKey, 0);
        prefs.Save();
        ShowMusic(false);
    }
    LogStored("Music status: ", kMusicKey);
}

// Play_clip checks the stored value, so the 1 must be written before the click is asked for; in
// the opposite order, switching on from 0 would be silent.
void ControlBackground::SoundOn_toggle() {
    engine::PrefStore& prefs = Service<engine::PrefStore>();
    if (IsOn(SoundOnTogglebtn)) {
        prefs.SetInt(kSoundKey, 1);
        prefs.Save();
        ShowSound(true);
        Play_clip();  // switching the sound on clicks once
    }
    if (!IsOn(SoundOnTogglebtn)) {
        prefs.SetInt(kSoundKey, 0);
        prefs.Save();
        ShowSound(false);
    }
    LogStored("Sound status: ", kSoundKey);
}

void ControlBackground::Play_clip() {
    if (Service<engine::PrefStore>().GetInt(kSoundKey) != 1) return;
    engine::AudioSource* source = audio_source.Get();
    if (!source) return;
    // The clip is compared on every click, so a change to audioclip or to the source's own clip is
    // picked up, while an ordinary repeat skips SetClip.
    if (source->clip != audioclip) source->SetClip(audioclip);
    source->Play();
}

void ControlBackground::QuitGAme() {
    HideMenu();
    PlayIn(QuitDialog);
}

void ControlBackground::QuitNo() {
    ShowMenu();
    PlayOut(QuitDialog);
}

void ControlBackground::QuitYes() {
    Service<engine::App>().Quit();
}

void ControlBackground::StartGame() {
    HideMenu();
}

void ControlBackground::CloseScenePannel() {
    ShowMenu();
}

// Shared exit for both map choices: the panels start leaving first, then the load runs as a
// routine. When the load cannot happen, the callback made in AsynchronousLoad undoes the HideMenu.
void ControlBackground::LeaveFor(std::string scene) {
    HideMenu();
    StartRoutine(AsynchronousLoad(std::move(scene)));
}

// The second map's level test comes before LeaveFor, so a refused choice leaves the panels up
// instead of hiding them with no load to follow.
void ControlBackground::weaponSceneLoadDry(bool sceneName) {
    if (sceneName) {
        LeaveFor(kFirstMapScene);
    } else if (SecondMapOpen(GetWorld())) {
        LeaveFor(kSecondMapScene);
    }
}

// Takes the scene name as the button gives it and makes no level test; a choice that depends on
// the second map's threshold goes through weaponSceneLoadDry.
void ControlBackground::weaponSceneLoadSnowGreen(std::string sceneName) {
    LeaveFor(std::move(sceneName));
}

// Builds and returns the loader's routine for StartRoutine to run. Both the scene name and the
// callback are moved into the loader, so neither can be used here afterwards.
engine::Routine ControlBackground::AsynchronousLoad(std::string scene) {
    // A load that cannot happen brings the main panels back instead of leaving an empty menu.
    GameBack back(GetWorld(), {}, [this] { ShowMenu(); });
    return LoadByNameWithProgress(Service<engine::SceneManager>(), std::move(scene), {}, {},
                                  std::move(back));
}

// Scene data refers to fields and button targets by these strings, odd spellings included.
// Renaming one, such as "setting_pannel_anim" or "QuitGAme", means changing every scene that uses
// it.
HS_REGISTER_TYPE(ControlBackground) {
    type.Field("QuitDialog", &ControlBackground::QuitDialog)
        .Field("menuAnims", &ControlBackground::menuAnims)
        .Field("setting_pannel_anim", &ControlBackground::setting_pannel_anim)
        .Field("audioclip", &ControlBackground::audioclip)
        .Field("musicBk", &ControlBackground::musicBk)
        .Field("musicOnTogglebtn", &ControlBackground::musicOnTogglebtn)
        .Field("MusicOn", &ControlBackground::MusicOn)
        .Field("MusicOff", &ControlBackground::MusicOff)
        .Field("SoundOnTogglebtn", &ControlBackground::SoundOnTogglebtn)
        .Field("SoundOn", &ControlBackground::SoundOn)
        .Field("SoundOff", &ControlBackground::SoundOff)
        .Method("OpenSettings", &ControlBackground::OpenSettings)
        .Method("closeSettings", &ControlBackground::closeSettings)
        .Method("MusicOn_toggle", &ControlBackground::MusicOn_toggle)
        .Method("SoundOn_toggle", &ControlBackground::SoundOn_toggle)
        .Method("Play_clip", &ControlBackground::Play_clip)
        .Method("QuitGAme", &ControlBackground::QuitGAme)
        .Method("QuitNo", &ControlBackground::QuitNo)
        .Method("QuitYes", &ControlBackground::QuitYes)
        .Method("StartGame", &ControlBackground::StartGame)
        .Method("CloseScenePannel", &ControlBackground::CloseScenePannel)
        .Method("weaponSceneLoadDry", &ControlBackground::weaponSceneLoadDry)
        .Method("weaponSceneLoadSnowGreen", &ControlBackground::weaponSceneLoadSnowGreen);
}

}  // namespace game
