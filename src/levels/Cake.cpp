#include "levels/Cake.h"

#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "platform/animation/AnimationController.h"

namespace game {

REGISTER_TYPE(Cake) {
    type.Base<platform::Component>().Method("BlowCandles", &Cake::BlowCandles);
}

namespace {

// Active below the cake: when the cake is shown its OnEnable runs before its flames are brought
// in, so their own flags say whether they are (about to be) active.
bool ActiveBelow(const platform::SceneObject& object, const platform::SceneObject& cake) {
    for (const platform::SceneObject* o = &object; o && o != &cake; o = o->parent())
        if (!o->activeSelf()) return false;
    return true;
}

} // namespace

void Cake::PlayOnFlames(const char* state) {
    for (auto* flame : sceneObject().GetComponentsInChildren<platform::AnimationController>(true))
        if (flame->enabled() && ActiveBelow(flame->sceneObject(), sceneObject())) flame->Play(state, 0, 0.0f);
}

void Cake::OnEnable() {
    PlayOnFlames("FlameIdle");
    candlesOut = false;
}

void Cake::BlowCandles() {
    if (candlesOut) return;
    candlesOut = true;
    PlayOnFlames("BlowCandle");
}

} // namespace game
