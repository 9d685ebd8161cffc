/*
 * Moves the tutorial hand along the points of a drag step. InitialPosition puts it on the first
 * point, StartMoving records which step to follow, and OnFrame then carries it from point to point
 * and fires "EndDragTrigger" after the last. The state between frames is the step's index (-1 when
 * idle), the point being approached and a frame counter that marks the start of a segment.
 */
#include "tutorial/TutorialAnimEvents.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/TypeBuilder.h"
#include "platform/animation/AnimationController.h"
#include "tutorial/TutorialController.h"

#include <glm/glm.hpp>

namespace game {

using platform::Log;

REGISTER_TYPE(TutorialAnimEvents) {
    type.Base<platform::Component>()
        .Method("InitialPosition", &TutorialAnimEvents::InitialPosition)
        .Method("StartMoving", &TutorialAnimEvents::StartMoving);
}

void TutorialAnimEvents::OnCreate() {
    tutorialController = GetComponentInParent<TutorialController>();
    initialDistance = 10.0f;
    if (!tutorialController)
        Log::Warning("TutorialAnimEvents on " + sceneObject().Path() +
                     ": no TutorialController on the hand or above it; the hand stays where it is");
}

void TutorialAnimEvents::InitialPosition() {
    const TutorialStep* step = tutorialController ? tutorialController->GetCurrentStep() : nullptr;
    if (!step) return;
    if (step->positionPoints.empty() || !step->positionPoints[0]) {
        Log::Warning("TutorialAnimEvents on " + sceneObject().Path() + ": step " +
                     std::to_string(tutorialController->currentStepIndex()) + " has no first point");
        return;
    }
    transform().SetPosition(step->positionPoints[0]->position());
}

void TutorialAnimEvents::StartMoving() {
    const TutorialStep* step = tutorialController ? tutorialController->GetCurrentStep() : nullptr;
    if (!step) return;
    MoveTutorialPointer(*step);
}

// Finds the step by comparing addresses, so it must be an element of the controller's own list; a
// copy would not be found. The index is stored rather than a pointer, and MovingStep checks it
// against the list again each frame.
void TutorialAnimEvents::MoveTutorialPointer(const TutorialStep& step) {
    if (step.stepType != TutorialStepType::Drag) {
        Log::Info("Step type is not Drag!");
        return;
    }
    movingStep = -1;
    if (tutorialController) {
        const std::vector<TutorialStep>& steps = tutorialController->tutorialSteps;
        for (size_t i = 0; i < steps.size(); ++i)
            if (&steps[i] == &step) movingStep = static_cast<int>(i);
    }
    if (movingStep < 0) {
        Log::Warning("TutorialAnimEvents on " + sceneObject().Path() +
                     ": the step to move along is not one of the tutorial's");
        return;
    }
    // Point 0 is where the drag begins, so the first goal is point 1.
    targetPoint = 1;
    waitFrames = 1; // the movement starts in the next frame
}

const TutorialStep* TutorialAnimEvents::MovingStep() const {
    if (movingStep < 0 || !tutorialController) return nullptr;
    const auto& steps = tutorialController->tutorialSteps;
    return static_cast<size_t>(movingStep) < steps.size() ? &steps[static_cast<size_t>(movingStep)] : nullptr;
}

// The segment's full length serves as the speed per second, so each segment takes about one
// second, long or short. With 5 units and frames of 0.02 s the hand moves 0.1 per frame.
void TutorialAnimEvents::BeginSegment(const TutorialStep& step) {
    initialDistance = glm::distance(transform().position(),
                                    step.positionPoints[static_cast<size_t>(targetPoint)]->position());
}

void TutorialAnimEvents::OnFrame() {
    const TutorialStep* step = MovingStep();
    if (!step) {
        movingStep = -1;
        return;
    }
    const bool starting = waitFrames > 0;
    // With the value 1 used here the counter drops to 0 and the frame goes on as the first of a
    // segment; a value of 2 would skip one frame first.
    if (waitFrames > 0 && --waitFrames > 0) return;
    const size_t count = step->positionPoints.size();
    // Past the last point the drag is over. A step with a single point ends here at once, as
    // targetPoint starts at 1.
    if (static_cast<size_t>(targetPoint) >= count) {
        movingStep = -1;
        if (auto* hand = GetComponent<platform::AnimationController>()) hand->SetTrigger("EndDragTrigger");
        return;
    }
    const platform::Ref<platform::Transform>& point = step->positionPoints[static_cast<size_t>(targetPoint)];
    if (!point) {
        Log::Warning("TutorialAnimEvents on " + sceneObject().Path() + ": point " +
                     std::to_string(targetPoint) + " of the drag is missing");
        // Jumps past the last point, so the next frame ends the drag with its trigger instead of
        // waiting on the missing point.
        targetPoint = static_cast<int>(count);
        return;
    }
    // Must follow the check above, because BeginSegment reads the point's position without testing
    // it.
    if (starting) BeginSegment(*step);
    const glm::vec3 here = transform().position(), goal = point->position();
    const float length = glm::distance(here, goal);
    if (length > 0.1f) {
        const float stepLength = initialDistance * platform::Time::deltaTime();
        // Going straight to the goal when the step would reach it prevents overshooting: with 0.12
        // left and a step of 0.16 the hand lands on the point. The division is sound because
        // length is above 0.1 here.
        transform().SetPosition(stepLength >= length ? goal : here + (goal - here) / length * stepLength);
        return;
    }
    // On the point: exactly there, a frame's rest, then the next segment.
    transform().SetPosition(goal);
    ++targetPoint;
    waitFrames = 1;
}

} // namespace game
