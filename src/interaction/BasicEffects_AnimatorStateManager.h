#pragma once

#include "platform/Component.h"

namespace platform {
class AnimationController;
}

namespace game {

// Counts the integer parameter "Counter" of an animation controller up or down from authored
// callbacks.
class BasicEffects_AnimatorStateManager : public platform::Component {
public:
    platform::Ref<platform::AnimationController> anim; // unset: the one on this object

    void OnStart() override;
    void Effect_IncreaseStateCounter();
    void Effect_DecreaseStateCounter();

private:
    void AddToCounter(int delta);
};

} // namespace game
