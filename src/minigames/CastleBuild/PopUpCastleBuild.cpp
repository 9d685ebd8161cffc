#include "minigames/CastleBuild/PopUpCastleBuild.h"

#include "interaction/GameEvent.h"
#include "minigames/PopUpGame.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/TypeBuilder.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "shell/SoundManager.h"

#include <fmt/format.h>

namespace game {

using platform::Log;
using platform::SceneObject;

REGISTER_TYPE(PopUpCastleBuild) {
    type.Base<platform::Component>()
        .Field("actionDoneInPhase", &PopUpCastleBuild::actionDoneInPhase)
        .Field("categoriesHolder", &PopUpCastleBuild::categoriesHolder)
        .Field("castleBase", &PopUpCastleBuild::castleBase)
        .Field("castleTowers", &PopUpCastleBuild::castleTowers)
        .Field("castleRoofs", &PopUpCastleBuild::castleRoofs)
        .Field("decorations", &PopUpCastleBuild::decorations)
        .Method("SelectCategory", &PopUpCastleBuild::SelectCategory)
        .Method("SelectItem", &PopUpCastleBuild::SelectItem)
        .Method("CastleDone", &PopUpCastleBuild::CastleDone);
}

namespace {

void ClickSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->Play_SoundFX(AudioName::ButtonClick);
}

void SetAll(const std::vector<platform::Ref<platform::Image>>& images, const platform::Sprite& sprite) {
    for (const auto& image : images)
        if (image) image->SetSprite(sprite);
}

} // namespace

void PopUpCastleBuild::SelectCategory() {
    ClickSound();
    SceneObject* pressed = platform::EventSystem::currentSelected();
    if (!pressed) {
        Log::Warning("PopUpCastleBuild on " + sceneObject().Path() +
                     ": no tab was pressed; the category stays");
        return;
    }
    currentCategoryIndex = pressed->transform().GetSiblingIndex();
    if (!categoriesHolder) {
        Log::Error("PopUpCastleBuild on " + sceneObject().Path() + ": categoriesHolder is not set");
        return;
    }
    SceneObject& holder = *categoriesHolder->sceneObject();
    for (int i = 0; i < holder.childCount(); ++i)
        holder.GetChild(i)->SetActive(false);
    if (currentCategoryIndex < holder.childCount())
        holder.GetChild(currentCategoryIndex)->SetActive(true);
    else
        Log::Error(fmt::format("PopUpCastleBuild on {}: there is no category panel {} under {}",
                               sceneObject().Path(), currentCategoryIndex, holder.Path()));
}

void PopUpCastleBuild::SelectItem() {
    ClickSound();
    SceneObject* pressed = platform::EventSystem::currentSelected();
    if (!pressed) {
        Log::Warning("PopUpCastleBuild on " + sceneObject().Path() +
                     ": no choice was pressed; the castle stays");
        return;
    }
    platform::Transform* child = pressed->transform().Find("ItemImage");
    platform::Image* picture = child ? child->sceneObject()->GetComponent<platform::Image>() : nullptr;
    if (!picture) {
        Log::Error(pressed->Path() + ": the choice has no \"ItemImage\" with an Image; the castle stays");
        return;
    }
    const platform::Sprite sprite = picture->sprite;
    switch (currentCategoryIndex) {
    case 0:
        if (castleBase) castleBase->SetSprite(sprite);
        break;
    case 1:
        SetAll(castleTowers, sprite);
        break;
    case 2:
        SetAll(castleRoofs, sprite);
        break;
    case 3:
        SetAll(decorations, sprite);
        break;
    default:
        break;
    }
}

void PopUpCastleBuild::CastleDone() {
    RaiseDone(*this, actionDoneInPhase.get(), "actionDoneInPhase", "the castle is done");
    ClosePopUp(*this, PopUpOf(*this));
}

} // namespace game
