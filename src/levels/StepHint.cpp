#include "levels/StepHint.h"

#include "interaction/ItemDrag.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"

namespace game {

REGISTER_TYPE(StepHint) {
    type.Base<platform::Component>().Field("item", &StepHint::item).Field("hint", &StepHint::hint);
}

bool StepHint::Waits(const platform::SceneObject& object) {
    if (!object.activeInHierarchy()) return false;
    if (const auto* drag = object.GetComponent<ItemDrag>())
        return drag->isActiveAndEnabled() && drag->isDraggable && !drag->itemFinishedState();
    if (const auto* button = object.GetComponent<platform::Button>())
        return button->isActiveAndEnabled() && button->IsInteractable();
    return true;
}

bool StepHint::Touched(const platform::SceneObject& object) {
    if (const auto* drag = object.GetComponent<ItemDrag>(); drag && drag->isDraggingState()) return true;
    if (const auto* button = object.GetComponent<platform::Button>(); button && button->isPressed())
        return true;
    // A press on the item or on anything of it, held or let go this frame.
    const auto* events = platform::Engine::Get().GetSystem<platform::EventSystem>();
    if (!events) return false;
    for (const platform::SceneObject* o = events->pointer().rawPointerPress.Get(); o; o = o->parent())
        if (o == &object) return true;
    return false;
}

void StepHint::OnLateFrame() {
    platform::SceneObject* target = item.Get();
    if (!target || !hint) {
        if (!reported)
            platform::Log::Error("StepHint on " + sceneObject().Path() + ": its " +
                                 (target ? "hint" : "item") + " is not set (or is gone); no hint is shown");
        reported = true;
        waiting = false;
        if (hint) Show(false);
        return;
    }
    const bool waits = Waits(*target);
    if (!waits)
        waiting = false;
    else if (!itemWaited)
        waiting = true; // a step starts
    if (waiting && Touched(*target)) waiting = false;
    itemWaited = waits;
    Show(waiting);
}

void StepHint::OnDisable() {
    waiting = false;
    itemWaited = false;
    if (hint) Show(false);
}

void StepHint::Show(bool show) {
    if (hint->activeSelf() != show) hint->SetActive(show);
}

} // namespace game
