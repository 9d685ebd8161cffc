/*
 * Walks the hand through tutorialSteps: stepCounter picks the step, and a delayed call plays that
 * step's animation once its delay has run out. StartUp begins the first step; after that GoToStep
 * is the one way to another, used by NextStep, by JumpToStep and by a finger release, which enters
 * the current step again. When touches are blocked, the hit testers' states are saved before the
 * first switch-off and put back after the last step, or at once when the component is disabled.
 */
#include "tutorial/TutorialController.h"

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "platform/animation/AnimationController.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/HitTester.h"
#include "tutorial/TutorialAnimEvents.h"

#include <string>

namespace game {

using platform::Log;

// The strings given to Invoke and CancelInvoke below repeat two of these method names,
// playCurrentStepAnimation and RestoreRaycasters; rename them together.
REGISTER_TYPE(TutorialController) {
    type.Base<platform::Component>()
        .Field("tutorialSteps", &TutorialController::tutorialSteps)
        .Field("reInitializeOnEnable", &TutorialController::reInitializeOnEnable)
        .Field("blockEnabled", &TutorialController::blockEnabled)
        .Method("NextStep", &TutorialController::NextStep)
        .Method("JumpToStep", &TutorialController::JumpToStep)
        .Method("DisableRaycasters", &TutorialController::DisableRaycasters)
        .Method("RestoreRaycasters", &TutorialController::RestoreRaycasters)
        .Method("playCurrentStepAnimation", &TutorialController::playCurrentStepAnimation);
}

namespace {

void SetDragThreshold(int pixels) {
    if (auto* events = platform::Engine::Get().GetSystem<platform::EventSystem>())
        events->dragThreshold = pixels;
}

} // namespace

void TutorialController::OnCreate() {
    tutorialAnim = GetComponentInChildren<platform::AnimationController>(true);
    handEvents = GetComponentInChildren<TutorialAnimEvents>(true);
    if (!tutorialAnim)
        Log::Warning("TutorialController on " + sceneObject().Path() +
                     ": no animation controller for the hand below it; the hand stays hidden");
    // raycasterStates is matched to this list by index, so its order and length must not change
    // between a save and a restore.
    raycasters.clear();
    if (platform::SceneObject* canvas = platform::SceneObject::Find("Canvas", true))
        for (platform::HitTester* tester : canvas->GetComponentsInChildren<platform::HitTester>(true))
            raycasters.emplace_back(tester);
    else if (blockEnabled)
        Log::Warning("TutorialController on " + sceneObject().Path() +
                     ": there is no 'Canvas', so no touch can be blocked");
}

void TutorialController::OnEnable() {
    // Enabled again after a finished start, the tutorial keeps stepCounter where it was; with
    // reInitializeOnEnable it goes back to step 0.
    if (initialized && !reInitializeOnEnable) return;
    stepCounter = 0;
    StartSequence("StartUp", StartUp());
}

platform::Sequence TutorialController::StartUp() {
    if (blockEnabled) {
        // The save has to come before the switch-off: taken afterwards it would record the blocked
        // state, and restoring would bring that back.
        SaveRaycasterStates();
        co_await platform::WaitForNextFrame();
        DisableRaycasters();
    }
    const TutorialStep* step = GetCurrentStep();
    if (!step) {
        Log::Warning("TutorialController on " + sceneObject().Path() + ": tutorialSteps is empty");
        co_return;
    }
    Invoke("playCurrentStepAnimation", step->delay);
    co_await platform::WaitForNextFrame();
    initialized = true;
}

void TutorialController::SaveRaycasterStates() {
    raycasterStates.assign(raycasters.size(), false);
    for (size_t i = 0; i < raycasters.size(); ++i)
        raycasterStates[i] = raycasters[i] && raycasters[i]->enabled();
}

const TutorialStep* TutorialController::GetCurrentStep() const {
    // A negative index gives null as well, so JumpToStep(-1) ends the tutorial just as an index
    // past the end does. The pointer leads into tutorialSteps and holds until that vector changes.
    if (stepCounter < 0 || stepCounter >= static_cast<int32_t>(tutorialSteps.size())) return nullptr;
    return &tutorialSteps[static_cast<size_t>(stepCounter)];
}

void TutorialController::PlayHand(const char* state) {
    if (tutorialAnim) tutorialAnim->Play(state, 0, 0.0f);
}

void TutorialController::playCurrentStepAnimation() {
    const TutorialStep* step = GetCurrentStep();
    // From here on a release restarts the step. During the delay set by GoToStep it is ignored, or
    // each tap would put the hand off again.
    inDelay = false;
    if (!step) return;
    PlayHand(NameOf(step->stepType));
}

void TutorialController::OnFrame() {
    if (platform::Input::GetPointerDown()) {
        // The hand gets out of the child's way: a path under way ends where it is.
        if (handEvents) handEvents->StopMoving();
        PlayHand("None");
    }
    if (platform::Input::GetPointerUp() && !inDelay) JumpToStep(stepCounter);
}

void TutorialController::NextStep() {
    GoToStep(stepCounter + 1);
}

void TutorialController::JumpToStep(int index) {
    GoToStep(index);
}

void TutorialController::GoToStep(int index) {
    PlayHand("None");
    // Drops the call still pending from the step being left; otherwise it could show the new step
    // before its own delay is over.
    CancelInvoke("playCurrentStepAnimation");
    inDelay = false;
    stepCounter = index;
    if (const TutorialStep* step = GetCurrentStep()) {
        if (blockEnabled) DisableRaycasters();
        Invoke("playCurrentStepAnimation", step->delay);
        inDelay = true;
        return;
    }
    if (blockEnabled) {
        // With three steps, NextStep at stepCounter 2 sets 3, GetCurrentStep gives null and the
        // touches come back 0.2 seconds later. A release after the end runs through here again, so
        // the pending call is cancelled first to keep it to one.
        CancelInvoke("RestoreRaycasters");
        Invoke("RestoreRaycasters", 0.2f);
    }
}

void TutorialController::DisableRaycasters() {
    SetDragThreshold(kBlockedDragThreshold);
    // All go off first, because the tester of the step's first point may be in the same list and
    // would be lost again if it were switched on before the loop. When that point or its tester is
    // not found, the whole list stays off.
    for (const auto& tester : raycasters)
        if (tester) tester->SetEnabled(false);
    blocking = true;
    const TutorialStep* step = GetCurrentStep();
    std::string failure;
    if (!step)
        failure = "there is no current step (" + std::to_string(stepCounter) + ")";
    else if (step->positionPoints.empty() || !step->positionPoints[0])
        failure = "step " + std::to_string(stepCounter) + " has no first point";
    else if (auto* tester = step->positionPoints[0]->sceneObject()->GetComponent<platform::HitTester>())
        tester->SetEnabled(true);
    else
        failure = "no HitTester on " + step->positionPoints[0]->sceneObject()->Path();
    if (!failure.empty()) Log::Info("Caught exeption in DisableRaycasters: " + failure);
}

void TutorialController::RestoreRaycasters() {
    // Before a save raycasterStates is empty and no tester is touched, though the drag threshold
    // is still reset. Testers that are gone by now are skipped.
    for (size_t i = 0; i < raycasters.size() && i < raycasterStates.size(); ++i)
        if (raycasters[i]) raycasters[i]->SetEnabled(raycasterStates[i]);
    SetDragThreshold(kDragThreshold);
    blocking = false;
}

void TutorialController::OnDisable() {
    // A tutorial that goes away in the middle (its pop-up closed, its stage left) gives the touches
    // back at once: nothing else would, and the child could touch nothing any more.
    if (blocking) RestoreRaycasters();
}

} // namespace game
