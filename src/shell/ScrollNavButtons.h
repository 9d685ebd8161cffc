#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

namespace platform {
class AnimationController;
class ScrollView;
} // namespace platform

namespace game {

// Buttons that scroll a list while they are held, and slide the panel holding them in and out.
class ScrollNavButtons : public platform::Component {
public:
    // Normalised list heights per second.
    float scrollSpeed = 1.0f;

    void ToggleInOut();
    void ScrollUp();
    void ScrollDown();
    void StopScrolling();

    // One scroll step each; called repeatedly by name while a button is held.
    void scrollUpInv();
    void scrollDownInv();

    void OnCreate() override;
    void OnDisable() override { StopScrolling(); }

private:
    void Scroll(float direction);

    platform::Ref<platform::ScrollView> scrollRect;
    platform::Ref<platform::AnimationController> scrollAnimator;
};

} // namespace game
