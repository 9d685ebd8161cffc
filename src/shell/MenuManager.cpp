#include "shell/MenuManager.h"

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/SceneObject.h"
#include "platform/Stages.h"
#include "platform/TypeBuilder.h"
#include "platform/animation/AnimationController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "shell/AdsHooks.h"
#include "shell/AudioName.h"
#include "shell/Menu.h"
#include "shell/PlayTimeLimit.h"
#include "shell/SoundManager.h"
#include "shell/TextCatalogue.h"

namespace game {

using platform::Button;
using platform::Input;
using platform::Key;
using platform::SceneObject;

REGISTER_TYPE(MenuManager) {
    using M = MenuManager;
    type.Base<platform::Component>()
        .Field("currentMenu", &M::currentMenu)
        .Field("disabledObjects", &M::disabledObjects)
        .Method("ShowPopUpMenu", &M::ShowPopUpMenu)
        .Method("ClosePopUpMenu", &M::ClosePopUpMenu)
        .Method("ShowMenu", &M::ShowMenu)
        .Method("CloseMenu", &M::CloseMenu)
        .Method("ShowPopUpDialogTitleText", &M::ShowPopUpDialogTitleText)
        .Method("ShowPopUpDialogCustomMessageText", &M::ShowPopUpDialogCustomMessageText)
        .Method("ShowPopUpMessageTitleText", &M::ShowPopUpMessageTitleText)
        .Method("ShowPopUpMessageCustomMessageText", &M::ShowPopUpMessageCustomMessageText)
        .Method("ShowMessage", &M::ShowMessage)
        .Method("EnableObject", &M::EnableObject)
        .Method("DisableObject", &M::DisableObject)
        .Method("LoadAdequateScene", &M::LoadAdequateScene)
        .Method("LoadNextLevel", &M::LoadNextLevel)
        .Method("ChooseBaby", &M::ChooseBaby)
        .Method("ButtonHome", &M::ButtonHome)
        .Method("LoadScene", &M::LoadScene)
        .Method("LoadSceneAsync", &M::LoadSceneAsync)
        .Method("ButtonClickSound", &M::ButtonClickSound)
        .Method("OpenURL", &M::OpenURL)
        .Method("OpenPrivacyPolicyLink", &M::OpenPrivacyPolicyLink)
        .Method("ShowVideoReward", &M::ShowVideoReward)
        .Method("ActionInterstitialHome", &M::ActionInterstitialHome)
        .Method("ActionInterstitialNext", &M::ActionInterstitialNext);
}

namespace {
constexpr const char* kMainScene = "MainScene";
constexpr const char* kDialogYes = "PopUps/PopUpDialog/AnimationHolder/Body/ButtonsHolder/ButtonYes";
} // namespace

// Looked up afresh on each call and may be null after logging an error, so callers test the result
// before playing a motion.
platform::AnimationController* MenuManager::TransitionAnimator() const {
    SceneObject* holder = sceneObject().FindChild("TransitionScreenHolder/AnimationHolder");
    auto* animator = holder ? holder->GetComponent<platform::AnimationController>() : nullptr;
    if (!animator)
        platform::Log::Error("MenuManager on " + sceneObject().Path() +
                             ": no animation controller at TransitionScreenHolder/AnimationHolder");
    return animator;
}

// Null covers both a missing object and an object without a button.
Button* MenuManager::ButtonAt(std::string_view path) const {
    SceneObject* object = sceneObject().FindChild(path);
    return object ? object->GetComponent<Button>() : nullptr;
}

void MenuManager::OnCreate() {
    // The transition screen opens onto the new stage.
    if (auto* animator = TransitionAnimator()) animator->Play("TransitionHide");
}

void MenuManager::OnStart() {
    ApplyBannerRule();
    const bool mainScene = platform::Stages::CurrentName() == kMainScene;
    if (mainScene)
        if (SoundManager* sounds = SoundManager::Instance()) sounds->Play_Music(AudioName::GameplayMusic);
    for (const auto& popUp : disabledObjects)
        if (popUp) popUp->SetActive(false);
    // Comes after the pop-ups are hidden and the banner rule is applied, since the promotion may
    // hide the banner that the rule has just shown.
    if (mainScene) StartMainScene();
}

void MenuManager::ApplyBannerRule() {
    // The playground needs the whole screen: no banner there until a later stage allows it again.
    if (platform::Stages::CurrentName() == "Gameplay_Playground")
        AdsHooks::HideBanner(true);
    else
        AdsHooks::ShowBanner(true);
    // Runs after either branch, so the layout is refreshed for a hidden banner as well as for a
    // shown one.
    AdsHooks::RefreshUIBannerHeight();
}

void MenuManager::StartMainScene() {
    // Either source is enough: the promotion side's answer or the stored preference, which counts
    // as 0 when it was not written.
    const bool rated =
        PromotionHooks::AlreadyRated() == 1 || platform::Preferences::GetInt("alreadyRated", 0) == 1;
    if (SceneObject* rateButton = sceneObject().FindChild("UIButtonsHolder/RateButton"); rated && rateButton)
        rateButton->SetActive(false);
    SceneObject* canvasPromotion = SceneObject::Find("CanvasPromotion");
    // Without the canvas an empty panel is stored. It tests as false, and both the wiring here and
    // the back key then skip the promotion.
    cpmm = canvasPromotion ? PromotionHooks::FindPanel(*canvasPromotion) : PromotionPanel{};
    if (cpmm) {
        WirePromotionPanel();
        // Back on the main menu: the promotion interstitial takes the screen instead of the banner.
        if (mainSceneLoaded) {
            AdsHooks::HideBanner(true);
            PromotionHooks::ShowInterstitial();
        }
    }
    // Set last, so the test above sees the state from before this visit: the first main stage of a
    // run shows no promotion interstitial, a later one does if it has a panel.
    mainSceneLoaded = true;
}

// Keeps the banner out of the way while the promotion offers are open: the button for more games
// hides it, and either exit button allows it again.
void MenuManager::WirePromotionPanel() {
    if (SceneObject* more = SceneObject::Find("ButtonScriptMoreGames"))
        if (Button* button = more->GetComponent<Button>())
            button->onClick.AddListener(this, "HideBanner", [] { AdsHooks::HideBanner(true); });
    for (Button* exit : {cpmm.offerWallExitButton.Get(), cpmm.interstitialExitButton.Get()})
        if (exit) exit->onClick.AddListener(this, "ShowBanner", [] { AdsHooks::ShowBanner(true); });
}

void MenuManager::OnFrame() {
    // A spent back key ends the frame's input here. When ProcessBackPress returns false, the
    // developer keys are still read in the same frame.
    if (Input::GetKeyDown(Key::Back) && ProcessBackPress()) return;
    DeveloperKeys();
}

bool MenuManager::ProcessBackPress() {
    if (cpmm) {
        for (Button* exit : {cpmm.offerWallExitButton.Get(), cpmm.interstitialExitButton.Get()})
            if (exit && exit->sceneObject().activeInHierarchy()) {
                exit->onClick.Invoke();
                return true;
            }
    }
    // The key is spent on the topmost open pop-up, even when it has no button to press.
    for (auto it = disabledObjects.rbegin(); it != disabledObjects.rend(); ++it)
        if (*it && (*it)->activeInHierarchy()) {
            PressPopUpButton(**it);
            return true;
        }
    // Under the bedtime screen the key goes nowhere: only a grown-up, through the gate, closes it.
    if (PlayTimeLimit::BedtimeShown()) return true;
    if (platform::Stages::CurrentName() == kMainScene)
        AskExitGame();
    else if (sceneObject().FindChild("UIButtonsHolder/ButtonHome"))
        ButtonHome();
    return false;
}

bool MenuManager::PressPopUpButton(SceneObject& popUp) {
    const char* path = nullptr;
    // A part of the name is enough for dialogs, so variants such as "PopUpDialogSmall" also answer
    // with "ButtonNo". The message pop-up must match exactly. Others are recognised by having an
    // exit button; one without it keeps a null path and is not pressed.
    if (popUp.name.find("PopUpDialog") != std::string::npos)
        path = "AnimationHolder/Body/ButtonsHolder/ButtonNo";
    else if (popUp.name == "PopUpMessage")
        path = "AnimationHolder/Body/ButtonsHolder/ButtonOk";
    else if (popUp.FindChild("AnimationHolder/Body/ButtonExit"))
        path = "AnimationHolder/Body/ButtonExit";
    SceneObject* object = path ? popUp.FindChild(path) : nullptr;
    Button* button = object ? object->GetComponent<Button>() : nullptr;
    if (!button) return false;
    button->onClick.Invoke();
    return true;
}

void MenuManager::AskExitGame() {
    if (Button* yes = ButtonAt(kDialogYes)) {
        yes->onClick.RemoveAllListeners();
        yes->onClick.AddListener(this, "Quit", [] { platform::Device::Quit(); });
    }
    ShowPopUpDialog(TextCatalogue::Get("dialog.exit.title"), TextCatalogue::Get("dialog.exit.message"));
}

// A gives the banner a height of 100 and Q sets it back to 0, each followed by a refresh so that
// the layout takes up the new value. H asks the home question without checking for a home button
// on the stage.
void MenuManager::DeveloperKeys() {
    if (Input::GetKeyDown(Key::A)) {
        AdsHooks::SetBannerHeight(100);
        AdsHooks::RefreshUIBannerHeight();
    }
    if (Input::GetKeyDown(Key::Q)) {
        AdsHooks::SetBannerHeight(0);
        AdsHooks::RefreshUIBannerHeight();
    }
    if (Input::GetKeyDown(Key::H)) ButtonHome();
}

} // namespace game
