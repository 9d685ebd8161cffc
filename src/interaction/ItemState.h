#pragma once

#include "platform/CallbackList.h"
#include "platform/Component.h"
#include "platform/Object.h"

#include <cstdint>
#include <string>

namespace platform {
class Button;
class SceneObject;
} // namespace platform

namespace game {

// A selectable item button: shows which item of its group was clicked last ("SelectedImage"),
// and can lock the item until the child has watched a rewarded video ("LockedHolder" with its
// video icon, whose own button offers the video). An unlock is remembered in the preferences
// store under the item's scene-object name and holds at every later start.
class ItemState : public platform::Component {
public:
    enum class StateOfItemEnum : int32_t { Normal = 0, Video = 1, Experience = 3, Reward = 4, Currency = 5 };

    StateOfItemEnum stateOfItem = StateOfItemEnum::Normal;
    // Descriptive only; nothing reads them.
    int ExpLevelToUnlock = 0;
    int Cost = 0;
    int RewardDay = 0;
    std::string VideoID;

    // Shared by every item state: raised when any item button is clicked.
    static inline platform::CallbackList<> itemSelected;
    // The scene-object name of the item clicked last ("" until one is).
    static inline std::string selectedItemName;

    StateOfItemEnum StateOfItem() const { return stateOfItem; }
    void StateOfItem(StateOfItemEnum value);
    // Shows `newState` (it is not stored).
    void UpdateState(StateOfItemEnum newState);
    void WatchVideoForItem();
    void UnlockItemForVideo();
    void UnlockItemForExperience() {}
    void UnlockItemForReward();
    void UnlockItemForCurrency();
    void ItemSelected();

    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    platform::Ref<platform::SceneObject> selectedImage;
    platform::Ref<platform::Button> itemButton;
};

} // namespace game
