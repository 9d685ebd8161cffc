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

void TutorialAnimEvents::MoveTutorialPointer(const TutorialStep& step) {
    if (step.stepType != TutorialStepType::Drag) {
        Log::Info("Step type is not Drag!");
        return;
    }
    StartSequence("MoveTutorialPointer", MoveTutorialPointerCoroutine(step));
}

platform::Sequence TutorialAnimEvents::MoveTutorialPointerCoroutine(TutorialStep step) {
    co_await platform::WaitForNextFrame();
    for (size_t i = 0; i + 1 < step.positionPoints.size(); ++i) {
        const platform::Ref<platform::Transform>& point = step.positionPoints[i + 1];
        if (!point) {
            Log::Warning("TutorialAnimEvents on " + sceneObject().Path() + ": point " +
                         std::to_string(i + 1) + " of the drag is missing");
            break;
        }
        initialDistance = glm::distance(transform().position(), point->position());
        while (point && glm::distance(transform().position(), point->position()) > 0.1f) {
            const glm::vec3 here = transform().position();
            const glm::vec3 to = point->position() - here;
            const float length = glm::length(to);
            const float stepLength = initialDistance * platform::Time::deltaTime();
            transform().SetPosition(stepLength >= length ? point->position()
                                                         : here + to / length * stepLength);
            co_await platform::WaitForNextFrame();
        }
        if (!point) break;
        transform().SetPosition(point->position());
        co_await platform::WaitForNextFrame();
    }
    if (auto* hand = GetComponent<platform::AnimationController>()) hand->SetTrigger("EndDragTrigger");
}

} // namespace game
