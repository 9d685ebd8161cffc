/*
 * Moves the parent's scroll view in small repeated steps between a ScrollUp or ScrollDown call and
 * StopScrolling. Each direction has its own repeating call, started by name, which ends in Scroll.
 * ToggleInOut is separate and flips the controller's IsOpen flag.
 */
#include "shell/ScrollNavButtons.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/TypeBuilder.h"
#include "platform/animation/AnimationController.h"
#include "platform/ui/ScrollView.h"

namespace game {

// The repeating calls use the names scrollUpInv and scrollDownInv, so a renamed method needs its
// strings changed too.
REGISTER_TYPE(ScrollNavButtons) {
    type.Base<platform::Component>()
        .Field("scrollSpeed", &ScrollNavButtons::scrollSpeed)
        .Method("ToggleInOut", &ScrollNavButtons::ToggleInOut)
        .Method("ScrollUp", &ScrollNavButtons::ScrollUp)
        .Method("ScrollDown", &ScrollNavButtons::ScrollDown)
        .Method("StopScrolling", &ScrollNavButtons::StopScrolling)
        .Method("scrollUpInv", &ScrollNavButtons::scrollUpInv)
        .Method("scrollDownInv", &ScrollNavButtons::scrollDownInv);
}

void ScrollNavButtons::OnCreate() {
    platform::SceneObject* parent = sceneObject().parent();
    scrollRect = parent ? parent->GetComponentInChildren<platform::ScrollView>() : nullptr;
    scrollAnimator = GetComponentInParent<platform::AnimationController>();
}

void ScrollNavButtons::ToggleInOut() {
    if (!scrollAnimator) {
        platform::Log::Warning("ScrollNavButtons on " + sceneObject().Path() + ": no animation controller");
        return;
    }
    scrollAnimator->SetBool("IsOpen", !scrollAnimator->GetBool("IsOpen"));
}

// Cancelling first keeps a second press from stacking another repeating call and doubling the
// speed. The interval is the frame time at the moment of the press and is not updated later.
void ScrollNavButtons::ScrollUp() {
    CancelInvoke("scrollUpInv");
    InvokeRepeating("scrollUpInv", 0.0f, platform::Time::deltaTime());
}

void ScrollNavButtons::ScrollDown() {
    CancelInvoke("scrollDownInv");
    InvokeRepeating("scrollDownInv", 0.0f, platform::Time::deltaTime());
}

void ScrollNavButtons::StopScrolling() {
    CancelInvoke("scrollUpInv");
    CancelInvoke("scrollDownInv");
}

// At a frame time of 0.02 s and scrollSpeed 1, one step up takes a position of 0.50 to 0.52.
void ScrollNavButtons::Scroll(float direction) {
    if (!scrollRect) return;
    const float step = platform::Time::deltaTime() * scrollSpeed * direction;
    scrollRect->SetVerticalNormalizedPosition(scrollRect->verticalNormalizedPosition() + step);
}

void ScrollNavButtons::scrollUpInv() {
    Scroll(1.0f);
    platform::Log::Info("ScrollUp");
}

void ScrollNavButtons::scrollDownInv() {
    Scroll(-1.0f);
    platform::Log::Info("ScrollDown");
}

} // namespace game
