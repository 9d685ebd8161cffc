#include "shell/MenuManager.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Stages.h"
#include "platform/animation/AnimationController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/EventSystem.h"
#include "shell/AdsHooks.h"
#include "shell/AudioName.h"
#include "shell/DayOrder.h"
#include "shell/GlobalVariables.h"
#include "shell/GrownUpGate.h"
#include "shell/SoundManager.h"
#include "shell/TextCatalogue.h"
#include "shell/Timer.h"

// Stage changes and the small actions of authored buttons.

namespace game {

using platform::SceneObject;

void MenuManager::LoadNextLevel() {
    LoadAdequateScene(NextStageOfDay(platform::Stages::CurrentName()));
}

void MenuManager::LoadAdequateScene(const std::string& nameOfScene) {
    GlobalVariables::sceneToLoad = nameOfScene;
    // The end of "TransitionShow" calls AnimEvents.LoadScene, which opens the loading stage: it is
    // made ready while the curtain closes.
    if (auto* animator = TransitionAnimator()) animator->Play("TransitionShow");
    platform::Stages::Prepare("LoadingScene");
    // An interstitial follows only a direct press of the next or home button.
    SceneObject* pressed = platform::EventSystem::currentSelected();
    const std::string pressedName = pressed ? pressed->name : std::string();
    if (pressedName == "ButtonNext")
        Timer::Schedule(this, 0.2f, [this] { ActionInterstitialNext(); });
    else if (pressedName == "ButtonHome")
        Timer::Schedule(this, 0.2f, [this] { ActionInterstitialHome(); });
}

void MenuManager::ChooseBaby(const std::string& name) {
    GlobalVariables::selectedCharacter = name;
    // The loading stage detours to the character choice without changing `sceneToLoad`, so the
    // stage first asked for is still there. If "Gameplay_Playground" was wanted, choosing
    // "BabyGirl" now leads to it.
    const std::string wanted = GlobalVariables::sceneToLoad;
    LoadAdequateScene(wanted);
}

void MenuManager::ButtonHome() {
    GlobalVariables::selectedCharacter = "";
    if (platform::Button* yes = ButtonAt("PopUps/PopUpDialog/AnimationHolder/Body/ButtonsHolder/ButtonYes")) {
        yes->onClick.RemoveAllListeners();
        platform::Ref<MenuManager> self(this);
        yes->onClick.AddListener(this, "LoadAdequateScene", [self] {
            if (self) self->LoadAdequateScene("MainScene");
        });
    }
    ShowPopUpDialog(TextCatalogue::Get("dialog.home.title"), TextCatalogue::Get("dialog.home.message"));
}

void MenuManager::LoadScene(const std::string& levelName) {
    if (levelName.empty()) {
        platform::Log::Error("Can't load scene: Level name to set");
        return;
    }
    std::string error;
    // Load reports failure through its result and fills in the reason, which is logged while the
    // current call simply returns.
    if (!platform::Stages::Load(levelName, &error)) platform::Log::Error("Can't load scene: " + error);
}

void MenuManager::LoadSceneAsync(const std::string& levelName) {
    if (levelName.empty()) {
        platform::Log::Error("Can't load scene: Level name to set");
        return;
    }
    std::shared_ptr<platform::AsyncLoad> load = platform::Stages::LoadAsync(levelName);
    if (load->failed) platform::Log::Error("Can't load scene: " + load->error);
}

void MenuManager::ButtonClickSound() {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->Play_SoundFX(AudioName::ButtonClick);
}

void MenuManager::OpenURL(const std::string& url) {
    GrownUpGate::Guard(*this, [url] { OpenForGrownUp(url); });
}

void MenuManager::OpenPrivacyPolicyLink() {
    if (!AdsHooks::Exists()) return;
    GrownUpGate::Guard(*this, [link = AdsHooks::PrivacyPolicyLink()] { OpenForGrownUp(link); });
}

void MenuManager::OpenForGrownUp(const std::string& url) {
    // The grown-up who passed the gate waits for a page: when none can come, the screen says so.
    // The answer may come after a change of stage, so the stage's own manager is looked up then.
    platform::Device::OpenURL(url, [url] {
        if (MenuManager* menus = MenuManager::OfStage())
            menus->ShowPopUpMessage(TextCatalogue::Get("message.page.title"),
                                    TextCatalogue::Format("message.page.message", {{"url", url}}));
    });
}

void MenuManager::ShowVideoReward() {
    AdsHooks::ShowVideoReward();
}

void MenuManager::ActionInterstitialHome() {
    AdsHooks::ShowInterstitial();
}

void MenuManager::ActionInterstitialNext() {
    AdsHooks::ShowInterstitial();
}

} // namespace game
