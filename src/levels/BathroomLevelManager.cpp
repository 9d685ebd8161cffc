#include "levels/BathroomLevelManager.h"

#include "interaction/ItemDrag.h"
#include "levels/BabyCharacter.h"
#include "levels/LevelSteps.h"
#include "minigames/SelectItem/PopUpSelectItem.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"

#include <array>
#include <fmt/format.h>

namespace game {

REGISTER_TYPE(BathroomLevelManager) {
    type.Base<CareLevelManager>()
        .Field("progressBar", &BathroomLevelManager::progressBar)
        .Field("onesie", &BathroomLevelManager::onesie)
        .Field("diper", &BathroomLevelManager::diper)
        .Field("dirt", &BathroomLevelManager::dirt)
        .Method("PhaseOneActions", &BathroomLevelManager::PhaseOneActions)
        .Method("PhaseTwoActions", &BathroomLevelManager::PhaseTwoActions)
        .Method("PhaseThreeActions", &BathroomLevelManager::PhaseThreeActions);
}

namespace {

using S = LevelSteps;
using platform::Log;
using platform::SceneObject;

// The picture on a garment part of the baby; empty (with a log line) when it has none.
const platform::Sprite* PictureOf(SceneObject* part, const char* what) {
    platform::Image* image = part ? part->GetComponent<platform::Image>() : nullptr;
    if (!image) {
        Log::Error(fmt::format("BathroomLevelManager: the character's {} has no picture to copy", what));
        return nullptr;
    }
    return &image->sprite;
}

void CopyTo(const platform::Ref<platform::Image>& to, const platform::Sprite* from, const char* what) {
    if (!from) return;
    if (!to) {
        Log::Error(fmt::format("BathroomLevelManager: the level's {} image is not set", what));
        return;
    }
    to->SetSprite(*from);
}

} // namespace

void BathroomLevelManager::OnCreate() {
    ShowProgressBar(false);
    LevelSetUp setUp;
    setUp.clothes = BabyClothesStyle::Naked;
    SetUpLevel(setUp);
    // Everything else under the holder (the tub, the foam, the dirt) is drawn in front of the baby.
    if (SceneObject* clone = baby()) clone->transform().SetAsFirstSibling();
    CopyCharacterPictures();
}

void BathroomLevelManager::CopyCharacterPictures() {
    BabyCharacter* character = Character();
    if (!character) return; // reported where the baby was placed
    CopyTo(diper, PictureOf(character->dieper.Get(), "nappy"), "nappy");
    if (onesie.size() < 3)
        Log::Error(fmt::format("BathroomLevelManager on {}: onesie has {} images, not three",
                               sceneObject().Path(), onesie.size()));
    if (character->onesie.size() < 2) {
        Log::Error(fmt::format("BathroomLevelManager: the character's onesie has {} parts, not two",
                               character->onesie.size()));
    } else {
        const platform::Sprite* body = PictureOf(character->onesie[0].Get(), "onesie");
        const platform::Sprite* sleeve = PictureOf(character->onesie[1].Get(), "onesie sleeve");
        for (size_t i = 0; i < onesie.size() && i < 3; ++i)
            CopyTo(onesie[i], i == 0 ? body : sleeve, "onesie");
    }
    for (size_t i = 0; i < dirt.size(); ++i) {
        if (i >= character->dirt.size()) {
            Log::Error(fmt::format("BathroomLevelManager: the character has {} dirt pictures for the level's "
                                   "{} dirt marks; the others keep theirs",
                                   character->dirt.size(), dirt.size()));
            break;
        }
        CopyTo(dirt[i], &character->dirt[i], "dirt");
    }
}

void BathroomLevelManager::ShowProgressBar(bool shown) {
    S::SetActive(progressBar.Get(), shown);
}

void BathroomLevelManager::SetPhase(int phaseToSet) {
    using Script = PhaseScript<BathroomLevelManager>;
    static constexpr std::array<Script, 3> kScripts{{
        {"PhaseOneActions", &BathroomLevelManager::PhaseOneActions},
        {"PhaseTwoActions", &BathroomLevelManager::PhaseTwoActions},
        {"PhaseThreeActions", &BathroomLevelManager::PhaseThreeActions},
    }};
    BindPhaseScript(this, phaseToSet, kScripts);
}

void BathroomLevelManager::PhaseOneActions(int compleatedAction) {
    switch (compleatedAction) {
    case 0:
        S::ItemReset(CurrentItem(1));
        break;
    case 1:
        S::SetInteractable(CurrentItem(2), true);
        Baby("Action_Giggle");
        break;
    case 2:
        S::SetInteractable(CurrentItem(2), false);
        After(4.0f, [this] {
            S::ItemReset(ItemOfPhase(0, 3));
            ShowProgressBar(true);
        });
        Baby("Action_Giggle");
        break;
    case 3:
        S::ItemReset(CurrentItem(4));
        Baby("Action_Giggle");
        ShowProgressBar(false);
        break;
    case 4:
        After(3.0f, [this] {
            S::ItemReset(ItemOfPhase(1, 0));
            ShowProgressBar(true);
        });
        Baby("Action_Splash");
        break;
    default:
        LogActionNotHandled(compleatedAction);
    }
}

void BathroomLevelManager::PhaseTwoActions(int compleatedAction) {
    switch (compleatedAction) {
    case 0:
        S::ItemReset(CurrentItem(1));
        break;
    case 1:
        S::ItemReset(CurrentItem(2));
        break;
    case 2:
        S::SetInteractable(CurrentItem(3), true);
        ShowProgressBar(false);
        break;
    case 3:
        Baby("Action_Splash");
        After(5.0f, [this] {
            S::SetInteractable(ItemOfPhase(1, 3), false);
            SceneObject* towel = ItemOfPhase(1, 4);
            S::ItemReset(towel);
            ItemDrag* drag = towel ? S::DragOf(towel) : nullptr;
            if (!drag) return;
            if (drag->targets.size() < 2 || !drag->targets[1]) {
                Log::Error(
                    fmt::format("BathroomLevelManager: {} has no second target to switch on", towel->Path()));
                return;
            }
            drag->targets[1]->SetEnabled(true);
        });
        break;
    case 4:
        S::ItemReset(NextPhaseItem(0));
        Baby("Action_Giggle");
        ShowProgressBar(true);
        break;
    default:
        LogActionNotHandled(compleatedAction);
    }
}

void BathroomLevelManager::PhaseThreeActions(int compleatedAction) {
    switch (compleatedAction) {
    case 0: {
        SceneObject* popUp = CurrentItem(1);
        if (auto* select = popUp ? popUp->GetComponentInChildren<PopUpSelectItem>(true) : nullptr)
            select->MarkFirstChoice(true);
        else if (popUp)
            Log::Error("BathroomLevelManager: " + popUp->Path() + " has no PopUpSelectItem to preselect");
        S::OpenPopUp(popUp);
        Baby("Action_Giggle");
        ShowProgressBar(false);
        break;
    }
    default:
        LogActionNotHandled(compleatedAction);
    }
}

} // namespace game
