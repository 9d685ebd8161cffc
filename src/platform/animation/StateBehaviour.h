#pragma once

#include "platform/Object.h"

#include <string_view>

namespace platform {

class AnimationController;

// The current state of one layer of an animation controller. `name` points into the controller's
// asset and is valid while that asset is held.
struct StateInfo {
    std::string_view name;       // empty when the layer has no state
    float length = 0.0f;         // seconds of the state's clip at speed 1
    float normalizedTime = 0.0f; // time in the state / length; counts on past 1 (loops, held ends)
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

// A hook attached to a state in an animation file by its registered type name. Every controller
// instance gets its own copy of each behaviour (one per state entry in the file), so fields keep
// per-object memory. Hooks run inside AnimationSystem::Animate (frame phase 7):
// - OnStateEnter when the state is entered (by Play or a transition), before the state's first
//   pose is applied. A Play of the same state on the same layer from inside OnStateEnter restarts
//   it at the given time without running the enter hooks again.
// - OnStateUpdate after each pose of the state is applied.
// - OnStateExit when the layer leaves the state (or restarts it with Play).
class StateBehaviour : public Object {
public:
    virtual void OnStateEnter(AnimationController& /*controller*/, const StateInfo& /*state*/,
                              int /*layer*/) {}
    virtual void OnStateUpdate(AnimationController& /*controller*/, const StateInfo& /*state*/,
                               int /*layer*/) {}
    virtual void OnStateExit(AnimationController& /*controller*/, const StateInfo& /*state*/, int /*layer*/) {
    }
};

} // namespace platform
