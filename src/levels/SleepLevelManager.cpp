#include "levels/SleepLevelManager.h"

#include "interaction/ItemDrag.h"
#include "levels/BabyCharacter.h"
#include "levels/LevelSteps.h"
#include "minigames/SelectItem/PopUpSelectItem.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/TypeBuilder.h"
#include "platform/ui/Image.h"
#include "shell/GlobalVariables.h"
#include "shell/SoundManager.h"

#include <array>
#include <fmt/format.h>

namespace game {

REGISTER_TYPE(SleepLevelManager) {
    type.Base<CareLevelManager>()
        .Field("imagesToReplace", &SleepLevelManager::imagesToReplace)
        .Field("replacementSprites", &SleepLevelManager::replacementSprites)
        .Method("PhaseOneActions", &SleepLevelManager::PhaseOneActions)
        .Method("PhaseTwoActions", &SleepLevelManager::PhaseTwoActions)
        .Method("PhaseThreeActions", &SleepLevelManager::PhaseThreeActions);
}

namespace {

using S = LevelSteps;
using platform::Log;
using platform::SceneObject;

bool GirlChosen() {
    return GlobalVariables::selectedCharacter == "BabyGirl";
}

} // namespace

void SleepLevelManager::OnCreate() {
    LevelSetUp setUp;
    setUp.clothes = BabyClothesStyle::Sleep;
    SetUpLevel(setUp);
    AttachRattleTarget();
    if (GirlChosen()) SwapGirlPictures();
    ShowImageThought(3);
}

void SleepLevelManager::AttachRattleTarget() {
    SceneObject* target = SceneObject::Find("RattleTarget");
    if (!target) {
        Log::Error("SleepLevelManager on " + sceneObject().Path() +
                   ": the stage has no \"RattleTarget\"; it stays where it is not");
        return;
    }
    SceneObject* clone = baby();
    if (!clone) return; // reported where the baby was placed
    platform::Transform* torso = clone->transform().Find("AnimationHolder/Torso");
    if (!torso) {
        Log::Error(fmt::format("SleepLevelManager: the baby {} has no \"AnimationHolder/Torso\" to carry "
                               "\"RattleTarget\"",
                               clone->name));
        return;
    }
    target->transform().SetParent(torso, true);
    target->transform().SetSiblingIndex(3);
}

void SleepLevelManager::SwapGirlPictures() {
    if (replacementSprites.size() < imagesToReplace.size())
        Log::Error(fmt::format("SleepLevelManager on {}: {} girl pictures for {} images; the others stay",
                               sceneObject().Path(), replacementSprites.size(), imagesToReplace.size()));
    for (size_t i = 0; i < imagesToReplace.size() && i < replacementSprites.size(); ++i)
        if (platform::Image* image = imagesToReplace[i].Get()) image->SetSprite(replacementSprites[i]);
}

void SleepLevelManager::ShowImageThought(int index) {
    BabyCharacter* character = Character();
    if (!character) return;
    platform::Image* image = index >= 0 && static_cast<size_t>(index) < imagesToReplace.size()
                                 ? imagesToReplace[static_cast<size_t>(index)].Get()
                                 : nullptr;
    if (!image) {
        Log::Error(
            fmt::format("SleepLevelManager on {}: imagesToReplace has no image {}; the thought is not shown",
                        sceneObject().Path(), index));
        return;
    }
    character->ShowThought(image->sprite);
}

void SleepLevelManager::OpenSelection(SceneObject* popUp) {
    S::OpenPopUp(popUp);
    if (auto* select = popUp ? popUp->GetComponentInChildren<PopUpSelectItem>(true) : nullptr)
        select->MarkFirstChoice(false);
    else if (popUp)
        Log::Error("SleepLevelManager: " + popUp->Path() + " has no PopUpSelectItem to mark");
}

void SleepLevelManager::SetPhase(int phaseToSet) {
    using Script = PhaseScript<SleepLevelManager>;
    static constexpr std::array<Script, 3> kScripts{{
        {"PhaseOneActions", &SleepLevelManager::PhaseOneActions},
        {"PhaseTwoActions", &SleepLevelManager::PhaseTwoActions},
        {"PhaseThreeActions", &SleepLevelManager::PhaseThreeActions},
    }};
    BindPhaseScript(this, phaseToSet, kScripts);
}

void SleepLevelManager::PhaseOneActions(int compleatedAction) {
    switch (compleatedAction) {
    case 0:
        OpenSelection(CurrentItem(1));
        HideThought();
        break;
    case 1:
        After(2.0f, [this] {
            SceneObject* rattle = ItemOfPhase(0, 0);
            if (!rattle) return;
            rattle->transform().SetPosition({0.5f, -3.5f, 0.0f});
            if (ItemDrag* drag = S::DragOf(rattle)) {
                drag->ResetTargets();
                drag->ItemReset();
            }
        });
        Baby("Action_Splash");
        break;
    default:
        LogActionNotHandled(compleatedAction);
    }
}

void SleepLevelManager::PhaseTwoActions(int compleatedAction) {
    switch (compleatedAction) {
    case 0:
        S::ItemReset(CurrentItem(1));
        ShowImageThought(4);
        break;
    case 1:
        if (SceneObject* cup = CurrentItem(1)) cup->transform().SetLocalScale({-1.0f, -1.0f, 1.0f});
        OpenSelection(CurrentItem(2));
        HideThought();
        break;
    case 2:
        S::SetInteractable(CurrentItem(3), true);
        ShowImageThought(1);
        break;
    case 3: {
        SceneObject* button = CurrentItem(3);
        S::SetInteractable(button, false);
        S::SetActive(button, false);
        S::OpenPopUp(CurrentItem(4));
        break;
    }
    case 4: {
        SceneObject* rattle = ItemOfPhase(0, 0);
        SceneObject* holder = SceneObject::Find("ItemsHolder");
        if (!holder)
            Log::Error("SleepLevelManager on " + sceneObject().Path() +
                       ": the stage has no \"ItemsHolder\" to put the rattle away in");
        if (rattle && holder) {
            rattle->transform().SetParent(&holder->transform(), true);
            rattle->transform().SetLocalPosition({595.0f, -105.0f, 0.0f});
        }
        S::ItemReset(CurrentItem(5));
        break;
    }
    case 5:
        HideThought();
        Baby("Action_Eat");
        After(4.0f, [this] { S::ItemReset(ItemOfPhase(2, 0)); });
        break;
    default:
        LogActionNotHandled(compleatedAction);
    }
}

void SleepLevelManager::PhaseThreeActions(int compleatedAction) {
    switch (compleatedAction) {
    case 0:
        if (BabyCharacter* character = Character()) character->BibState(false);
        S::ItemReset(CurrentItem(1));
        Baby("Action_Default");
        ShowImageThought(5);
        break;
    case 1:
        OpenSelection(CurrentItem(2));
        HideThought();
        break;
    case 2:
        S::SetInteractable(CurrentItem(3), true);
        ShowImageThought(0);
        break;
    case 3: {
        HideThought();
        SceneObject* popUp = CurrentItem(4);
        S::SetActive(S::ChildAt(popUp, {1, 0, GirlChosen() ? 1 : 0}), true);
        S::SetInteractable(CurrentItem(3), false);
        S::OpenPopUp(popUp);
        break;
    }
    default:
        LogActionNotHandled(compleatedAction);
    }
}

void SleepLevelManager::LevelDone() {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->Play_SoundFX(AudioName::LevelDone);
    ShowThought(0);
    Baby("Action_Sleep");
    S::SetActive(buttonNext.Get(), true);
    S::SetActive(buttonHome.Get(), false);
    Log::Info("Level is done");
}

} // namespace game
