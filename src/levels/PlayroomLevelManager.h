#pragma once

#include "levels/CareLevelManager.h"
#include "platform/Object.h"

namespace platform {
class AnimationController;
}

namespace game {

// The playroom: one phase among the toys. Four seconds in, the baby kicks and the rails' barrier
// comes down in front of the train; the child puts the wagon on the rails (item 0), which lifts
// the barrier while the robot breaks down; four seconds later the robot (item 1, a button) can be
// tapped and opens its pop-up (item 2, match the colour: the robot's wires); when it is mended
// the teddy bear puts on its party hat, and six seconds after the repair the bear (item 3) can
// be carried to the baby for a hug, which ends the level. The toy box opens the jigsaw, outside
// the phase.
class PlayroomLevelManager : public CareLevelManager {
public:
    // The rails: "TrainIdle" on layer 0, "RampOpen" and "RampClosed" on layer 1.
    platform::Ref<platform::AnimationController> railsAnimator;

    void OnCreate() override;

    void SetPhase(int phaseToSet) override;
    void PhaseOneActions(int compleatedAction);
    void LevelDone() override;

private:
    void PlayOnRails(const char* state, int layer);
};

} // namespace game
