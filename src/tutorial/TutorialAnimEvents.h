#pragma once

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Sequence.h"
#include "tutorial/TutorialStep.h"

namespace game {

class TutorialController;

// On the tutorial's hand: the targets of the hand animations' events. Moves the hand along a
// drag step's points, about one second per segment whatever its length, then sets the hand
// controller's trigger "EndDragTrigger".
class TutorialAnimEvents : public platform::Component {
public:
    // Puts the hand on the current step's first point.
    void InitialPosition();
    // Starts the path of the current step.
    void StartMoving();
    void MoveTutorialPointer(const TutorialStep& step);

    float distanceOfSegment() const { return initialDistance; }

    void OnCreate() override;

private:
    platform::Sequence MoveTutorialPointerCoroutine(TutorialStep step);

    platform::Ref<TutorialController> tutorialController;
    float initialDistance = 10.0f; // world units: the length of the segment being travelled
};

} // namespace game
