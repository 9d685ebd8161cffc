#include "levels/LunchLevelManager.h"

#include "platform/ui/Image.h"

#include "levels/LevelSteps.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/TypeBuilder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiRect.h"

#include <array>
#include <fmt/format.h>

namespace game {

REGISTER_TYPE(LunchLevelManager) {
    type.Base<CareLevelManager>()
        .Method("PhaseOneActions", &LunchLevelManager::PhaseOneActions)
        .Method("PhaseTwoActions", &LunchLevelManager::PhaseTwoActions)
        .Method("PhaseThreeActions", &LunchLevelManager::PhaseThreeActions)
        .Method("PhaseFourActions", &LunchLevelManager::PhaseFourActions);
}

namespace {

using S = LevelSteps;

constexpr platform::Color kCarrot{0.9f, 0.6f, 0.3f, 0.0f};
// Milk is white (a warm white, never the yellow of the juice).
constexpr platform::Color kMilk{1.0f, 0.99f, 0.95f, 1.0f};
constexpr platform::Color kMilkHidden{1.0f, 0.99f, 0.95f, 0.0f};
constexpr platform::Color kJuice{0.95f, 0.6f, 0.15f, 0.0f};

} // namespace

// Exactly 2:1 keeps the normal layout: 16:9 (about 1.78) returns here, 19.5:9 (about 2.17) is
// adjusted. The negated test also returns for a NaN aspect.
void LunchLevelManager::FitAspect(float aspect) {
    if (!(aspect > 2.0f)) return;
    platform::SceneObject* fix = platform::SceneObject::Find("AspectFix");
    if (!fix) {
        platform::Log::Error("LunchLevelManager: there is no \"AspectFix\" to fit to the wide screen");
        return;
    }
    fix->transform().SetLocalScale({0.9f, 0.9f, 1.0f});
    // Only a UiRect has an anchored position; with a plain transform the scale alone is applied.
    if (auto* rect = dynamic_cast<platform::UiRect*>(&fix->transform()))
        rect->SetAnchoredPosition({0.0f, -220.0f});
}

void LunchLevelManager::OnCreate() {
    FitAspect(platform::Screen::aspect());
    SetUpLevel(); // the lunch level does not change the baby's clothes
    ShowThought(0);
}

void LunchLevelManager::SetPhase(int phaseToSet) {
    using Script = PhaseScript<LunchLevelManager>;
    // The position in the array is the phase number, so the order must match levelConfig. After
    // the fourth phase SetPhase gets 4, which has no entry and leaves PhaseFourActions bound.
    static constexpr std::array<Script, 4> kScripts{{
        {"PhaseOneActions", &LunchLevelManager::PhaseOneActions},
        {"PhaseTwoActions", &LunchLevelManager::PhaseTwoActions},
        {"PhaseThreeActions", &LunchLevelManager::PhaseThreeActions},
        {"PhaseFourActions", &LunchLevelManager::PhaseFourActions},
    }};
    BindPhaseScript(this, phaseToSet, kScripts);
}

void LunchLevelManager::PhaseOneActions(int compleatedAction) {
    switch (compleatedAction) {
    case 0: {
        platform::SceneObject* button = CurrentItem(0);
        S::SetInteractable(button, false);
        S::SetActive(button, false);
        S::OpenPopUp(CurrentItem(1));
        break;
    }
    case 1: {
        platform::SceneObject* spoon = CurrentItem(2);
        S::ItemReset(spoon);
        S::SetActive(S::ChildAt(spoon, {0}), true);
        if (spoon && spoon->transform().parent()) {
            platform::Transform* porridge = spoon->transform().parent()->Find("Poridge");
            if (porridge)
                S::SetImageEnabled(porridge->sceneObject(), true);
            else
                platform::Log::Error(
                    fmt::format("Level step on {}: its parent has no child \"Poridge\"; the step is skipped",
                                spoon->Path()));
        }
        break;
    }
    case 2: {
        platform::SceneObject* spoon = CurrentItem(2);
        S::SetActive(S::ChildAt(spoon, {0}), false);
        After(3.0f, [this] {
            platform::SceneObject* potionButton = ItemOfPhase(0, 3);
            S::SetActive(potionButton, true);
            S::SetInteractable(potionButton, true);
        });
        S::PlayOnNearestAnimator(spoon, "JarSpill");
        Baby("Action_Splash");
        break;
    }
    case 3: {
        platform::SceneObject* button = CurrentItem(3);
        S::PlayOnNearestAnimator(button, "JarIdle");
        S::SetInteractable(button, false);
        S::SetActive(button, false);
        S::OpenPopUp(CurrentItem(4));
        break;
    }
    case 4: {
        platform::SceneObject* spoon = CurrentItem(5);
        S::RefreshAndRelease(spoon);
        S::SetActive(S::ChildAt(spoon, {0}), true);
        break;
    }
    case 5: {
        platform::SceneObject* food = S::ChildAt(CurrentItem(5), {0});
        S::SetActive(food, false);
        platform::SceneObject* napkin = CurrentItem(6);
        platform::SceneObject* target = S::FirstTargetOf(napkin);
        // The face wears what was eaten: the porridge's colour, magic or not.
        platform::Image* eaten = food ? food->GetComponent<platform::Image>() : nullptr;
        platform::SceneObject* mess = S::ChildAt(target, {0});
        platform::Image* messImage = mess ? mess->GetComponent<platform::Image>() : nullptr;
        if (eaten && messImage)
            S::Tint(mess, {eaten->color.r, eaten->color.g, eaten->color.b, messImage->color.a});
        S::RunEffect(target, 0);
        S::ItemReset(napkin);
        Baby("Action_Eat");
        HideThought();
        break;
    }
    case 6:
        Baby("Action_Default");
        ShowThought(1);
        S::ItemReset(NextPhaseItem(0));
        break;
    default:
        LogActionNotHandled(compleatedAction);
    }
}

// Two actions: the food given to the baby, then the mouth wiped. The first hides the thought and
// the second shows the next one, a pattern the other phases share.
void LunchLevelManager::PhaseTwoActions(int compleatedAction) {
    switch (compleatedAction) {
    case 0: {
        Baby("Action_Chew");
        platform::SceneObject* napkin = CurrentItem(1);
        S::RefreshAndRelease(napkin);
        platform::SceneObject* target = S::FirstTargetOf(napkin);
        // Tinted before the effect runs, so the effect starts from this colour with alpha 0.
        S::Tint(S::ChildAt(target, {0}), kCarrot);
        S::RunEffect(target, 2);
        HideThought();
        break;
    }
    case 1: {
        Baby("Action_Default");
        ShowThought(2);
        // The milk button is both shown and unlocked here, because a button needs the two switches
        // to be usable.
        platform::SceneObject* milkButton = NextPhaseItem(0);
        S::SetActive(milkButton, true);
        S::SetInteractable(milkButton, true);
        break;
    }
    default:
        LogActionNotHandled(compleatedAction);
    }
}

void LunchLevelManager::PhaseThreeActions(int compleatedAction) {
    switch (compleatedAction) {
    case 0:
        S::SetInteractable(CurrentItem(0), false);
        S::OpenPopUp(CurrentItem(1));
        break;
    case 1: {
        platform::SceneObject* bottle = CurrentItem(2);
        platform::SceneObject* button = CurrentItem(0);
        // Goes one level deeper than the napkin steps: child 0 of child 0 of the bottle's target.
        S::Tint(S::ChildAt(S::FirstTargetOf(bottle), {0, 0}), kMilk);
        platform::SceneObject* milk = S::ChildAt(bottle, {0});
        // Coloured while the milk is yet to be switched on, so it does not appear in an earlier
        // colour.
        S::Tint(milk, kMilk);
        S::SetActive(milk, true);
        S::SetActive(button, false);
        // Also hides the first child of the button's parent, so the order of children there
        // matters.
        if (button && button->transform().parent())
            S::SetActive(S::ChildAt(button->transform().parent()->sceneObject(), {0}), false);
        // The bottle's parent is switched on before the bottle is released, since an object under
        // an inactive parent is not shown.
        if (bottle && bottle->transform().parent())
            S::SetActive(bottle->transform().parent()->sceneObject(), true);
        S::RefreshAndRelease(bottle);
        break;
    }
    case 2: {
        S::SetActive(S::ChildAt(CurrentItem(2), {0}), false);
        platform::SceneObject* napkin = CurrentItem(3);
        S::RefreshAndRelease(napkin);
        platform::SceneObject* target = S::FirstTargetOf(napkin);
        // Clears the milk colour left on the napkin's target before the effect runs there.
        S::Tint(S::ChildAt(target, {0}), kMilkHidden);
        S::RunEffect(target, 0);
        Baby("Action_Eat");
        HideThought();
        break;
    }
    case 3: {
        Baby("Action_Default");
        platform::SceneObject* juiceButton = NextPhaseItem(0);
        S::SetActive(juiceButton, true);
        S::SetInteractable(juiceButton, true);
        ShowThought(3);
        break;
    }
    default:
        LogActionNotHandled(compleatedAction);
    }
}

void LunchLevelManager::PhaseFourActions(int compleatedAction) {
    switch (compleatedAction) {
    case 0: {
        platform::SceneObject* button = CurrentItem(0);
        S::PlayOnNearestAnimator(button, "Juice_Pour");
        S::SetInteractable(button, false);
        After(4.5f, [this] {
            platform::SceneObject* juiceButton = CurrentItem(0);
            S::SetInteractable(juiceButton, false);
            S::SetActive(juiceButton, false);
            S::ItemReset(CurrentItem(1));
        });
        break;
    }
    case 1: {
        Baby("Action_Eat");
        HideThought();
        platform::SceneObject* target = S::FirstTargetOf(CurrentItem(2));
        S::Tint(S::ChildAt(target, {0}), kJuice);
        S::RunEffect(target, 2);
        After(3.5f, [this] { S::RefreshAndRelease(CurrentItem(2)); });
        break;
    }
    case 2:
        Baby("Action_Default");
        break;
    default:
        LogActionNotHandled(compleatedAction);
    }
}

} // namespace game
