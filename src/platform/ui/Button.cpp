/*
 * Sends pointer clicks and clicks from code through the same check in Click, while the pointer
 * handlers keep the pressed flag.
 */
#include "platform/ui/Button.h"

#include "platform/TypeBuilder.h"
#include "platform/ui/CanvasGroup.h"

namespace platform {

bool Button::IsInteractable() const {
    return interactable && CanvasGroup::InteractableAt(sceneObject());
}

void Button::Click() {
    if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData&) {
    // Assigned rather than just set, so pressing a non-interactable button leaves the flag false.
    pressed_ = IsInteractable();
}

void Button::OnPointerUp(PointerEventData&) {
    pressed_ = false;
}

void Button::OnPointerClick(PointerEventData&) {
    Click();
}

REGISTER_TYPE(Button) {
    type.Base<Component>()
        .Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick)
        .Method("Click", &Button::Click);
}

} // namespace platform
