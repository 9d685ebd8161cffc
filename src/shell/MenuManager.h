#pragma once

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Sequence.h"
#include "shell/PromotionHooks.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class AnimationController;
class Button;
class SceneObject;
} // namespace platform

namespace game {

class Menu;

// One per stage, on "Canvas": opens and closes menus and pop-ups, fills the shared dialog and
// message pop-ups, answers the back key, plays the stage transition, starts stage changes, decides
// whether the banner shows on this stage, and offers small actions to authored buttons.
// Paths are relative to the manager's own object.
class MenuManager : public platform::Component {
public:
    // The full-screen menu shown last by ShowMenu.
    platform::Ref<Menu> currentMenu;
    // The stage's pop-ups: hidden before the first frame, searched by the back key (later wins).
    std::vector<platform::Ref<platform::SceneObject>> disabledObjects;
    // True once a "MainScene" stage has started in this process.
    static inline bool mainSceneLoaded = false;

    // The stage's menu manager: the one on "Canvas"; null when the stage has none.
    static MenuManager* OfStage();

    // Pop-ups and menus.
    void ShowPopUpMenu(platform::SceneObject* menu);
    // Plays the close motion, then deactivates the pop-up 1.2 seconds later. Returns at once.
    void ClosePopUpMenu(platform::SceneObject* menu);
    void ShowMenu(platform::SceneObject* menu);
    void CloseMenu(platform::SceneObject* menu);
    // The dialog's buttons are left as they are: wire "ButtonYes" before showing it.
    void ShowPopUpDialog(const std::string& title, const std::string& message);
    void ShowPopUpDialogTitleText(const std::string& title);
    void ShowPopUpDialogCustomMessageText(const std::string& message);
    void ShowPopUpMessage(const std::string& title, const std::string& message);
    void ShowPopUpMessageTitleText(const std::string& title);
    void ShowPopUpMessageCustomMessageText(const std::string& message);
    void ShowPopUpBattle(const std::string& title, const std::string& message);
    void ShowMessage(const std::string& message);
    void EnableObject(platform::SceneObject* object);
    void DisableObject(platform::SceneObject* object);

    // Stage changes.
    // The normal way out of a stage: through the transition and the loading stage.
    void LoadAdequateScene(const std::string& nameOfScene);
    // A care level's next button: LoadAdequateScene with the level after this stage in the day
    // (the main menu when that one is not part of the game yet).
    void LoadNextLevel();
    void ChooseBaby(const std::string& name);
    // Asks "Home" first; the chosen character is forgotten at once, whatever the answer.
    void ButtonHome();
    // Directly, without transition; failures are logged, never raised.
    void LoadScene(const std::string& levelName);
    void LoadSceneAsync(const std::string& levelName);

    // Small actions for authored buttons.
    void ButtonClickSound();
    void OpenURL(const std::string& url);
    void OpenPrivacyPolicyLink();
    // Opens an address the grown-up asked for; a failure is shown in the message pop-up.
    static void OpenForGrownUp(const std::string& url);
    void ShowVideoReward();
    void ActionInterstitialHome();
    void ActionInterstitialNext();

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

private:
    platform::Sequence HidePopUp(platform::Ref<platform::SceneObject> menu);
    void ApplyBannerRule();
    void StartMainScene();
    void WirePromotionPanel();
    // True when the key was spent on the promotion panel or an open pop-up.
    bool ProcessBackPress();
    bool PressPopUpButton(platform::SceneObject& popUp);
    void AskExitGame();
    void DeveloperKeys();

    platform::AnimationController* TransitionAnimator() const;
    platform::Button* ButtonAt(std::string_view path) const;
    void SetText(std::string_view path, const std::string& text);
    void ShowPopUpAt(std::string_view path);

    platform::Ref<Menu> currentPopUpMenu;
    PromotionPanel cpmm;
};

} // namespace game
