/*
 * Steps a counter through a list of scene objects, showing or hiding one per call, and invokes
 * finishedGroupOfItems when the counter reaches the end of the list. Both effects move the same
 * counter, so a new pass has to begin with a reset.
 */
#include "interaction/BasicEffects_ItemGroupManager.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"

namespace game {

REGISTER_TYPE(BasicEffects_ItemGroupManager) {
    type.Base<platform::Component>()
        .Field("items", &BasicEffects_ItemGroupManager::items)
        .Field("finishedGroupOfItems", &BasicEffects_ItemGroupManager::finishedGroupOfItems)
        .Method("SetCounterToZero", &BasicEffects_ItemGroupManager::SetCounterToZero)
        .Method("SetCounterToMax", &BasicEffects_ItemGroupManager::SetCounterToMax)
        .Method("Effect_ActivateOneByOneForward",
                &BasicEffects_ItemGroupManager::Effect_ActivateOneByOneForward)
        .Method("Effect_DeactivateOneByOneForward",
                &BasicEffects_ItemGroupManager::Effect_DeactivateOneByOneForward);
}

platform::SceneObject* BasicEffects_ItemGroupManager::ItemAt(int index) const {
    if (index < 0 || index >= static_cast<int>(items.size())) {
        platform::Log::Warning("BasicEffects_ItemGroupManager on " + sceneObject().Path() +
                               ": items has no entry " + std::to_string(index) +
                               " (the counter needs SetCounterToZero)");
        return nullptr;
    }
    // An entry inside the range can still be null, so callers test the result in either case.
    return items[static_cast<size_t>(index)].Get();
}

// The counter names the item shown now, so the first call from 0 shows items[1]. With three items,
// two calls show items 1 and 2, and the third moves the counter to 3 and announces the end.
void BasicEffects_ItemGroupManager::Effect_ActivateOneByOneForward(bool destroyPrevious) {
    if (destroyPrevious)
        if (platform::SceneObject* previous = ItemAt(counter)) platform::SceneObject::Destroy(previous);
    ++counter;
    const int count = static_cast<int>(items.size());
    platform::Log::Info("Counter: " + std::to_string(counter) + " List count: " + std::to_string(count));
    if (counter < count) {
        if (platform::SceneObject* next = ItemAt(counter)) next->SetActive(true);
        return;
    }
    finishedGroupOfItems.Invoke();
    platform::Log::Info("Group of items finished");
}

// Hides the current item before moving on, so the first call from 0 hides items[0]. With three
// items the third call hides the last one and also announces the end.
void BasicEffects_ItemGroupManager::Effect_DeactivateOneByOneForward(bool destroyPrevious) {
    if (platform::SceneObject* item = ItemAt(counter)) {
        item->SetActive(false);
        if (destroyPrevious) platform::SceneObject::Destroy(item);
    }
    ++counter;
    if (counter == static_cast<int>(items.size())) finishedGroupOfItems.Invoke();
}

} // namespace game
