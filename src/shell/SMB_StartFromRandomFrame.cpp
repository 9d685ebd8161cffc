#include "shell/SMB_StartFromRandomFrame.h"

#include "platform/Random.h"
#include "platform/TypeBuilder.h"
#include "platform/animation/AnimationController.h"

#include <string>

namespace game {

REGISTER_TYPE(SMB_StartFromRandomFrame) {
    type.Base<platform::StateBehaviour>();
}

void SMB_StartFromRandomFrame::OnStateEnter(platform::AnimationController& controller,
                                            const platform::StateInfo& state, int layer) {
    if (randomized) return;
    // The start is drawn over the state's length in seconds and used as a normalised time; a
    // looping state wraps it, which spreads the objects just as well. It comes from a stream of its
    // own, so that a button more or less on a stage does not move what the games draw (a potion's
    // mission a scripted play knows from the run's seed).
    static platform::RandomStream starts("StartFromRandomFrame");
    constexpr int kSteps = 1000;
    const float start = state.length * static_cast<float>(starts.Range(0, kSteps + 1)) / kSteps;
    const std::string name(state.name);
    controller.Play(name, layer, start);
    randomized = true;
}

} // namespace game
