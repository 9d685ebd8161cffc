#pragma once

#include "platform/Component.h"
#include "platform/Object.h"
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

    // Ends a path movement under way; the hand stays where it is.
    void StopMoving() { movingStep = -1; }
    bool isMoving() const { return movingStep >= 0; }

    float distanceOfSegment() const { return initialDistance; }

    void OnCreate() override;
    void OnFrame() override;
    void OnDisable() override { StopMoving(); }

private:
    const TutorialStep* MovingStep() const;
    void BeginSegment(const TutorialStep& step);

    platform::Ref<TutorialController> tutorialController;
    float initialDistance = 10.0f; // world units: the length of the segment being travelled
    // The path movement runs frame by frame in OnFrame (a steady frame allocates nothing): the step
    // it follows, the point it goes to, and the frames it still waits before moving on.
    int movingStep = -1;
    int targetPoint = 0;
    int waitFrames = 0;
};

} // namespace game
