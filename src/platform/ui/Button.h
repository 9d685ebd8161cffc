#pragma once

#include "platform/CallbackList.h"
#include "platform/Component.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

// A clickable element: a click (press and release on it) invokes `onClick` while the button
// is interactable and no canvas group above says otherwise. Pressing a button selects it
// (EventSystem::currentSelected). `isPressed` is true between its press and the release.
class Button : public Component,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler {
public:
    bool interactable = true;
    CallbackList<> onClick;

    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    // Clicks it from code (the same checks as a pointer click).
    void Click();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

} // namespace platform
