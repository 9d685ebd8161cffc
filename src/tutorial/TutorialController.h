#pragma once

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Sequence.h"
#include "tutorial/TutorialStep.h"

#include <cstdint>
#include <vector>

namespace platform {
class AnimationController;
class HitTester;
} // namespace platform

namespace game {

class TutorialAnimEvents;

// An animated hand that shows the child what to do, one authored step after another. The game
// calls NextStep when the child has done what the step shows. A touch anywhere hides the hand;
// releasing shows the current step again after its delay. With `blockEnabled` every interface
// hit tester under "Canvas" is switched off except the one on the current step's first point,
// and no movement counts as a drag, until the tutorial is over.
// The hand is a descendant with an animation controller (states named like TutorialStepType)
// and a TutorialAnimEvents.
class TutorialController : public platform::Component {
public:
    std::vector<TutorialStep> tutorialSteps;
    bool reInitializeOnEnable = false;
    bool blockEnabled = false;

    static constexpr int kBlockedDragThreshold = 250000; // pixels: no movement is a drag
    static constexpr int kDragThreshold = 25;            // pixels: the interface's usual one

    // The child did what the step shows: the next step, after its delay.
    void NextStep();
    // Shows step `index` after its delay; an index past the end ends the tutorial.
    void JumpToStep(int index);
    // The step at stepCounter, or null past the end of the list.
    const TutorialStep* GetCurrentStep() const;
    void DisableRaycasters();
    void RestoreRaycasters();
    void playCurrentStepAnimation();

    int currentStepIndex() const { return stepCounter; }
    bool isInitialized() const { return initialized; }
    bool isInDelay() const { return inDelay; }

    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    platform::Sequence StartUp();
    void GoToStep(int index);
    void PlayHand(const char* state);
    void SaveRaycasterStates();

    platform::Ref<platform::AnimationController> tutorialAnim;
    platform::Ref<TutorialAnimEvents> handEvents;
    int32_t stepCounter = 0;
    std::vector<platform::Ref<platform::HitTester>> raycasters;
    std::vector<bool> raycasterStates;
    bool initialized = false;
    bool inDelay = false;
    bool blocking = false; // the hit testers are switched off by this tutorial now
};

} // namespace game
