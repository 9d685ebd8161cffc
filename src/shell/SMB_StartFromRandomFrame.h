#pragma once

#include "platform/animation/StateBehaviour.h"

namespace game {

// On a looping state: the first entry restarts the state at a random point, so that objects
// sharing one animation do not move in step. Each controller has its own copy, so each object
// randomises once; later entries play normally.
class SMB_StartFromRandomFrame : public platform::StateBehaviour {
public:
    bool randomized = false;

    void OnStateEnter(platform::AnimationController& controller, const platform::StateInfo& state,
                      int layer) override;
};

} // namespace game
