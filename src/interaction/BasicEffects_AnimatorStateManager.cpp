/*
 * Lets callbacks step the "Counter" parameter of an animation controller. OnStart settles which
 * controller is used, and both effects go through AddToCounter, which needs that choice made.
 */
#include "interaction/BasicEffects_AnimatorStateManager.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "platform/animation/AnimationController.h"

namespace game {

REGISTER_TYPE(BasicEffects_AnimatorStateManager) {
    type.Base<platform::Component>()
        .Field("anim", &BasicEffects_AnimatorStateManager::anim)
        .Method("Effect_IncreaseStateCounter",
                &BasicEffects_AnimatorStateManager::Effect_IncreaseStateCounter)
        .Method("Effect_DecreaseStateCounter",
                &BasicEffects_AnimatorStateManager::Effect_DecreaseStateCounter);
}

// A controller already set in anim wins over the one on this object. With neither, the error is
// logged once here and the component stays in place.
void BasicEffects_AnimatorStateManager::OnStart() {
    if (!anim) anim = GetComponent<platform::AnimationController>();
    if (!anim)
        platform::Log::Error("BasicEffects_AnimatorStateManager on " + sceneObject().Path() +
                             ": no animation controller is set in anim or present on the object");
}

void BasicEffects_AnimatorStateManager::AddToCounter(int delta) {
    if (!anim) {
        platform::Log::Warning("BasicEffects_AnimatorStateManager on " + sceneObject().Path() +
                               ": no animation controller, the counter is not changed");
        return;
    }
    // The controller holds the only copy of the count, so changes made elsewhere are respected.
    // There is no lower limit: a decrease at 0 gives -1.
    anim->SetInteger("Counter", anim->GetInteger("Counter") + delta);
}

void BasicEffects_AnimatorStateManager::Effect_IncreaseStateCounter() {
    AddToCounter(1);
}

void BasicEffects_AnimatorStateManager::Effect_DecreaseStateCounter() {
    AddToCounter(-1);
}

} // namespace game
