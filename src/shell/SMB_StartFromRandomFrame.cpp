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
    // looping state wraps it, which spreads the objects just as well.
    const float start = platform::Random::Range(0.0f, state.length);
    const std::string name(state.name);
    controller.Play(name, layer, start);
    randomized = true;
}

} // namespace game
