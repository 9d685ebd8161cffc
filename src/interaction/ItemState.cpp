/*
 * Keeps an item's selection mark and lock in line with clicks, its state and the preferences
 * store. A click stores the clicked object's name in the static selectedItemName and raises the
 * static itemSelected, upon which every subscribed item compares that name with its own.
 * UpdateState shows a state: Video opens the item at once if its key is stored, and otherwise
 * turns on the lock and wires its button to WatchVideoForItem. That method subscribes to the ads
 * manager's reward callback, which leads to UnlockItemForVideo, where the lock is hidden and the
 * key saved. Listeners capture the item, so OnDestroy has to remove them from the shared lists.
 */
#include "interaction/ItemState.h"

#include "ads/AdsManager.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"

namespace game {

using platform::Log;
using platform::SceneObject;
using StateOfItemEnum = ItemState::StateOfItemEnum;

REGISTER_TYPE_NAMED(ItemState::StateOfItemEnum, "StateOfItemEnum", StateOfItemEnum) {
    type.Value("Normal", StateOfItemEnum::Normal)
        .Value("Video", StateOfItemEnum::Video)
        .Value("Experience", StateOfItemEnum::Experience)
        .Value("Reward", StateOfItemEnum::Reward)
        .Value("Currency", StateOfItemEnum::Currency);
}

REGISTER_TYPE(ItemState) {
    type.Base<platform::Component>()
        .Field("stateOfItem", &ItemState::stateOfItem)
        .Field("ExpLevelToUnlock", &ItemState::ExpLevelToUnlock)
        .Field("Cost", &ItemState::Cost)
        .Field("RewardDay", &ItemState::RewardDay)
        .Field("VideoID", &ItemState::VideoID)
        .Method("WatchVideoForItem", &ItemState::WatchVideoForItem)
        .Method("UnlockItemForVideo", &ItemState::UnlockItemForVideo)
        .Method("UnlockItemForExperience", &ItemState::UnlockItemForExperience)
        .Method("UnlockItemForReward", &ItemState::UnlockItemForReward)
        .Method("UnlockItemForCurrency", &ItemState::UnlockItemForCurrency)
        .Method("ItemSelected", &ItemState::ItemSelected)
        .Method("UpdateState", &ItemState::UpdateState);
}

namespace {

// Looks one level down only and returns the first child of that name, or null when there is none.
SceneObject* DirectChild(const SceneObject& parent, std::string_view name) {
    for (int i = 0; i < parent.childCount(); ++i)
        if (SceneObject* c = parent.GetChild(i); c->name == name) return c;
    return nullptr;
}

} // namespace

void ItemState::OnCreate() {
    selectedImage = DirectChild(sceneObject(), "SelectedImage");
    // The list is static, so this item hears clicks on other items too and can turn its own mark
    // off.
    itemSelected.AddListener(this, "ItemSelected", [this] { ItemSelected(); });
    itemButton = GetComponent<platform::Button>();
    if (platform::Button* button = itemButton.Get())
        button->onClick.AddListener(this, "SelectItem", [] {
            // Captures no item because it only touches static members. The name must be set before
            // Invoke, since the listeners read it; with nothing selected it becomes empty.
            SceneObject* selected = platform::EventSystem::currentSelected();
            selectedItemName = selected ? selected->name : std::string();
            itemSelected.Invoke();
        });
    // Applies the authored state at creation, which is also when a stored unlock takes effect.
    UpdateState(stateOfItem);
}

void ItemState::StateOfItem(StateOfItemEnum value) {
    stateOfItem = value;
    UpdateState(value);
}

void ItemState::ItemSelected() {
    if (SceneObject* image = selectedImage.Get()) image->SetActive(selectedItemName == sceneObject().name);
}

void ItemState::UpdateState(StateOfItemEnum newState) {
    SceneObject* locked = DirectChild(sceneObject(), "LockedHolder");
    switch (newState) {
    case StateOfItemEnum::Video: {
        Log::Info("Video");
        // The presence of the key is the mark, not its value: UnlockItemForVideo stores 0, and
        // that counts as unlocked.
        if (platform::Preferences::HasKey(sceneObject().name)) {
            // This calls UpdateState again, but with Normal, so the nesting ends after one level.
            UnlockItemForVideo();
            return;
        }
        if (!locked) {
            Log::Warning("ItemState on " + sceneObject().Path() +
                         ": no child \"LockedHolder\" to lock it with");
            return;
        }
        locked->SetActive(true);
        if (auto* button = locked->GetComponent<platform::Button>()) {
            // UpdateState may run for Video more than once; clearing first leaves a single
            // listener, so one tap asks for one video. Other listeners on this button are dropped
            // as well.
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener(this, "WatchVideoForItem", [this] { WatchVideoForItem(); });
        } else {
            Log::Warning("ItemState on " + sceneObject().Path() + ": \"LockedHolder\" has no button");
        }
        if (SceneObject* icon = locked->FindChild("VideoIconImage")) icon->SetActive(true);
        return;
    }
    // This state and the two below only log; the lock stays as it was.
    case StateOfItemEnum::Experience:
        Log::Info("Experience " + sceneObject().name);
        return;
    case StateOfItemEnum::Reward:
        Log::Info("Reward");
        return;
    case StateOfItemEnum::Currency:
        Log::Info("Currency");
        return;
    // Normal, and a number outside the enum, hide the lock. An item without "LockedHolder" has
    // nothing to hide.
    default:
        if (locked) locked->SetActive(false);
        return;
    }
}

void ItemState::WatchVideoForItem() {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) {
        Log::Warning("ItemState on " + sceneObject().Path() + ": no ads manager to offer a video");
        return;
    }
    ads->IsVideoRewardAvailable();
    // Once: a second tap on the lock must not unlock twice or store twice.
    AdsManager::OnVideoRewarded.Remove(this, "UnlockItemForVideo");
    // Nothing is unlocked yet; that waits until the callback is raised.
    AdsManager::OnVideoRewarded.Add(this, "UnlockItemForVideo", [this] { UnlockItemForVideo(); });
}

// Reached from the reward callback and from UpdateState when the key is already stored; in the
// second case the same 0 is simply written again.
void ItemState::UnlockItemForVideo() {
    Log::Info("UnlockItemForVideo");
    // Taken off the list first, so that a later reward for another item does not run this unlock
    // again.
    AdsManager::OnVideoRewarded.Remove(this, "UnlockItemForVideo");
    UpdateState(StateOfItemEnum::Normal);
    // The key is the bare object name: renaming the object loses its unlock, and items with equal
    // names share one.
    platform::Preferences::SetInt(sceneObject().name, 0);
    if (!platform::Preferences::Save())
        Log::Warning("The unlock of \"" + sceneObject().name +
                     "\" could not be saved; it holds until the game ends");
}

void ItemState::UnlockItemForReward() {
    Log::Info("UnlockItemForAds");
}

void ItemState::UnlockItemForCurrency() {
    Log::Info("UnlockItemForCoins");
}

void ItemState::OnDisable() {
    // Goes by the stored state, which an unlock leaves alone, so an item opened by video still
    // logs "Video". Listeners stay registered while the item is disabled.
    switch (stateOfItem) {
    case StateOfItemEnum::Video:
        Log::Info("Video");
        break;
    case StateOfItemEnum::Reward:
        Log::Info("Reward");
        break;
    case StateOfItemEnum::Currency:
        Log::Info("Currency");
        break;
    default:
        break;
    }
}

void ItemState::OnDestroy() {
    // The static list outlives this item, and its listener holds a pointer to it.
    itemSelected.RemoveListener(this, "ItemSelected");
    // A reward that comes after this item is gone has nothing to unlock here.
    AdsManager::OnVideoRewarded.Remove(this, "UnlockItemForVideo");
}

} // namespace game
