#include "shell/GrownUpsCorner.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/SceneObject.h"
#include "platform/Stage.h"
#include "platform/TypeBuilder.h"
#include "shell/GameLanguage.h"
#include "shell/GrownUpGate.h"
#include "shell/LocalizedText.h"
#include "shell/MenuManager.h"
#include "shell/PlayTimeLimit.h"
#include "shell/SoundManager.h"
#include "shell/SoundSettings.h"
#include "shell/TextCatalogue.h"

#include <fmt/format.h>

namespace game {

using platform::Log;
using platform::SceneObject;

REGISTER_TYPE(GrownUpsCorner) {
    type.Base<platform::Component>()
        .Method("Open", &GrownUpsCorner::Open)
        .Method("Close", &GrownUpsCorner::Close)
        .Method("ToggleMusic", &GrownUpsCorner::ToggleMusic)
        .Method("ToggleSounds", &GrownUpsCorner::ToggleSounds)
        .Method("SetPlayTimeLimit", &GrownUpsCorner::SetPlayTimeLimit)
        .Method("SetLanguage", &GrownUpsCorner::SetLanguage);
}

namespace {

constexpr const char* kBody = "AnimationHolder/Body/";

const char* OnOff(int value) {
    return value == 1 ? "on" : "off";
}

} // namespace

void GrownUpsCorner::Open() {
    MenuManager* menus = MenuManager::OfStage();
    if (!menus) {
        Log::Error("GrownUpsCorner on " + sceneObject().Path() +
                   ": no menu manager on \"Canvas\" to open it with");
        return;
    }
    platform::Ref<GrownUpsCorner> self(this);
    platform::Ref<MenuManager> manager(menus);
    GrownUpGate::Guard(*menus, [self, manager] {
        if (!self || !manager) return;
        Log::Info("Grown-ups' corner opened");
        manager->ShowPopUpMenu(&self->sceneObject());
    });
}

void GrownUpsCorner::Close() {
    Click();
    if (MenuManager* menus = MenuManager::OfStage()) menus->ClosePopUpMenu(&sceneObject());
}

void GrownUpsCorner::Click() {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->Play_SoundFX(AudioName::ButtonClick);
}

void GrownUpsCorner::OnEnable() {
    Refresh();
}

void GrownUpsCorner::ShowMark(const std::string& path, bool shown) {
    if (SceneObject* mark = sceneObject().FindChild(kBody + path)) mark->SetActive(shown);
}

void GrownUpsCorner::Refresh() {
    ShowMark("Music/Switch/Off", SoundManager::musicOn != 1);
    ShowMark("Sounds/Switch/Off", SoundManager::soundOn != 1);
    const int limit = PlayTimeLimit::LimitMinutes();
    for (int minutes : PlayTimeLimit::kChoices)
        ShowMark(fmt::format("PlayTime/Limit{}/Selected", minutes), minutes == limit);
    for (const char* language : TextCatalogue::kLanguages)
        ShowMark(fmt::format("Language/Language{}/Selected", language),
                 TextCatalogue::Language() == language);
}

void GrownUpsCorner::StoreSwitches() {
    // Both, always: "SoundOn" is the mark that the switches were ever stored.
    platform::Preferences::SetInt("SoundOn", SoundManager::soundOn);
    platform::Preferences::SetInt("MusicOn", SoundManager::musicOn);
    platform::Preferences::Save();
    Refresh();
    RefreshSoundButtons();
}

void GrownUpsCorner::RefreshSoundButtons() {
    platform::Engine& engine = platform::Engine::Get();
    for (const auto& root : engine.currentStage().roots())
        for (SoundSettings* button : root->GetComponentsInChildren<SoundSettings>(true))
            if (button->soundOnOff) button->soundOnOff->SetActive(SoundManager::soundOn != 1);
}

void GrownUpsCorner::ToggleMusic() {
    Click();
    SoundManager* sounds = SoundManager::Instance();
    SoundManager::musicOn = SoundManager::musicOn == 1 ? 0 : 1;
    if (sounds) {
        if (SoundManager::musicOn == 1)
            sounds->Play_Music(AudioName::GameplayMusic);
        else
            sounds->Stop_Audio(AudioName::GameplayMusic);
    }
    Log::Info(fmt::format("Grown-ups' corner: music {}", OnOff(SoundManager::musicOn)));
    StoreSwitches();
}

void GrownUpsCorner::ToggleSounds() {
    SoundManager::soundOn = SoundManager::soundOn == 1 ? 0 : 1;
    Click(); // heard once sounds are on
    Log::Info(fmt::format("Grown-ups' corner: sounds {}", OnOff(SoundManager::soundOn)));
    StoreSwitches();
}

void GrownUpsCorner::SetPlayTimeLimit(int minutes) {
    Click();
    PlayTimeLimit::SetLimitMinutes(minutes);
    Refresh();
}

void GrownUpsCorner::SetLanguage(const std::string& language) {
    Click();
    GameLanguage::Choose(language);
    Log::Info("Grown-ups' corner: language " + TextCatalogue::Language());
    LocalizedText::RefreshAll();
    Refresh();
}

} // namespace game
