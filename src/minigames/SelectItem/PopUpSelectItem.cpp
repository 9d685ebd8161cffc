#include "minigames/SelectItem/PopUpSelectItem.h"

#include "interaction/GameEvent.h"
#include "interaction/ItemState.h"
#include "minigames/PopUpGame.h"
#include "minigames/SelectItem/DataHolder.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Template.h"
#include "platform/Transform.h"
#include "platform/TypeBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ListLayout.h"
#include "platform/ui/UiRect.h"
#include "shell/GlobalVariables.h"
#include "shell/SoundManager.h"

#include <fmt/format.h>

namespace game {

using platform::Log;
using platform::SceneObject;

REGISTER_TYPE(PopUpSelectItem) {
    type.Base<platform::Component>()
        .Field("ItemsNamePrefix", &PopUpSelectItem::ItemsNamePrefix)
        .Field("buttonHeight", &PopUpSelectItem::buttonHeight)
        .Field("contentHolder", &PopUpSelectItem::contentHolder)
        .Field("target", &PopUpSelectItem::target)
        .Field("itemTemplate", &PopUpSelectItem::itemTemplate)
        .Field("actionDoneInPhase", &PopUpSelectItem::actionDoneInPhase)
        .Method("ItemSelected", &PopUpSelectItem::ItemSelected)
        .Method("SelectionDone", &PopUpSelectItem::SelectionDone);
}

namespace {

void PlayClick() {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->Play_SoundFX(AudioName::ButtonClick);
}

SceneObject* DirectChild(SceneObject* parent, std::string_view name) {
    if (!parent) return nullptr;
    for (int i = 0; i < parent->childCount(); ++i)
        if (SceneObject* c = parent->GetChild(i); c->name == name) return c;
    return nullptr;
}

platform::Image* ChoiceImage(SceneObject* choice) {
    SceneObject* image = DirectChild(choice, "ItemImage");
    return image ? image->GetComponent<platform::Image>() : nullptr;
}

} // namespace

void PopUpSelectItem::OnCreate() {
    ItemsNamePrefix += GlobalVariables::selectedCharacter == "BabyGirl" ? "Girl" : "Boy";
    const std::string path = "ContentData/" + ItemsNamePrefix;
    dataHolder = platform::Resources::Load<DataHolder>(path);
    if (!dataHolder)
        Log::Error(fmt::format("PopUpSelectItem on {}: no item list at \"{}\"; the list stays empty",
                               sceneObject().Path(), path));
    BuildList();
}

void PopUpSelectItem::BuildList() {
    const size_t count = dataHolder ? dataHolder->items.size() : 0;
    platform::Transform* holder = contentHolder.Get();
    if (!holder) {
        Log::Error("PopUpSelectItem on " + sceneObject().Path() + ": contentHolder is not set; no list");
        return;
    }
    const auto* layout = holder->sceneObject()->GetComponent<platform::ListLayout>();
    const float spacing = layout ? layout->spacing : 0.0f;
    const float margins = layout ? layout->paddingTop + layout->paddingBottom : 0.0f;
    const float height = (buttonHeight + spacing) * static_cast<float>(count) + margins;
    Log::Info(fmt::format("Content height {}", platform::FormatFloat(height)));
    if (auto* rect = dynamic_cast<platform::UiRect*>(holder)) rect->SetSizeDelta({300.0f, height});
    if (count == 0) return;
    SceneObject* original = itemTemplate ? itemTemplate->root() : nullptr;
    if (!original) {
        Log::Error("PopUpSelectItem on " + sceneObject().Path() + ": itemTemplate is not set; no list");
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        const Item& entry = dataHolder->items[i];
        SceneObject* choice = SceneObject::Instantiate(*original, holder->sceneObject());
        choice->name = ItemsNamePrefix + "_" + std::to_string(i);
        choice->transform().SetLocalPosition(glm::vec3(0.0f));
        choice->transform().SetLocalScale(glm::vec3(1.0f));
        if (platform::Image* image = ChoiceImage(choice))
            image->SetSprite(entry.item.sprite);
        else
            Log::Error("PopUpSelectItem: the choice " + choice->name + " has no image \"ItemImage\"");
        if (auto* button = choice->GetComponent<platform::Button>())
            button->onClick.AddListener(this, "ItemSelected", [this] { ItemSelected(); });
        if (auto* state = choice->GetComponent<ItemState>()) state->StateOfItem(entry.lockedType);
        item = choice;
    }
}

void PopUpSelectItem::ItemSelected() {
    PlayClick();
    if (!dataHolder || dataHolder->items.empty()) return;
    SceneObject* pressed = platform::EventSystem::currentSelected();
    if (!pressed) return;
    const int index = pressed->transform().GetSiblingIndex();
    if (index < 0 || static_cast<size_t>(index) >= dataHolder->items.size()) return;
    if (platform::Image* image = target.Get())
        image->SetSprite(dataHolder->items[static_cast<size_t>(index)].item.sprite);
}

void PopUpSelectItem::OnEnable() {
    closing_ = false;
}

void PopUpSelectItem::SelectionDone() {
    // The pop-up stays on screen while it closes: a second tap then must not count again.
    if (closing_) return;
    closing_ = true;
    RaiseDone(*this, actionDoneInPhase.get(), "actionDoneInPhase");
    ClosePopUp(*this, &sceneObject());
}

void PopUpSelectItem::MarkFirstChoice(bool showOnTarget) {
    platform::Transform* holder = contentHolder.Get();
    SceneObject* first = holder && holder->childCount() > 0 ? holder->GetChild(0)->sceneObject() : nullptr;
    if (!first) {
        Log::Warning("PopUpSelectItem on " + sceneObject().Path() + ": no choice to preselect");
        return;
    }
    if (showOnTarget) {
        platform::Image* image = ChoiceImage(first);
        if (image && target) target->SetSprite(image->sprite);
    }
    if (SceneObject* mark = DirectChild(first, "SelectedImage")) mark->SetActive(true);
}

} // namespace game
