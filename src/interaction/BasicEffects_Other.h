#pragma once

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Sequence.h"

#include <string>

namespace platform {
class Image;
}

namespace game {

// Ready-made actions on its own object for authored callback lists: destroy, enable or pause
// dragging, re-arm targets, animation, fades and fills of its image, hiding for a while, particles.
class BasicEffects_Other : public platform::Component {
public:
    void Effect_Destroy();
    void Effect_EnableDragableItem(bool enabled);
    void Effect_EnableSpecifficTarget(int index);
    void Effect_PlayAnimation(const std::string& animStateName);
    void Effect_StopAnimation();
    void IncreaseAnimatorCounter();
    void Effect_SoftAppear(float ammount);
    void Effect_SoftDisappear(float ammount);
    void Effect_FadeIn(float ammount);
    void Effect_FadeOut(float ammount);
    void Effect_FadeInByAmmount(float ammount);
    void Effect_FadeOutByAmmount(float ammount);
    void Effect_HideImageForPeriodOfTime(float time);
    void Effect_NotDragableForPeriodOfTime(float time);
    void Effect_StopEmitingParticles(bool withChildren);
    void Effect_FillImage(float ammount);
    void PlaySound() {}
    void StopSound() {}

    int tempAnimCounterValue() const { return tempAnimCounter; }

private:
    enum class Run { SoftDisappear, SoftAppear, FadeIn, FadeOut, Fill };
    void Begin(const char* method, Run run, float ammount);
    platform::Sequence Step(Run run);
    platform::Sequence ShowAgainAfter(float time);
    platform::Sequence DraggableAgainAfter(float time);
    // The object's own image (logged when it has none).
    platform::Image* OwnImage(const char* method);

    int tempAnimCounter = 0;
    platform::Ref<platform::Image> tmpImage;
    platform::Color tmpColor{0.0f, 0.0f, 0.0f, 0.0f};
    platform::WaitForEndOfFrame waitForEndOfFrame;
    platform::WaitForFixedStep waitForFixedUpdate;
};

} // namespace game
