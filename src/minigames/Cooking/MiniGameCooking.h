#pragma once

#include "levels/LevelManagerBase.h"
#include "platform/Object.h"
#include "platform/Sequence.h"

#include <memory>

namespace platform {
class AnimationController;
class SceneObject;
} // namespace platform

namespace game {

class GameEvent;

// The cooking pop-up: corn porridge in six steps, one phase of six items. Item 0 is a switch
// turned a quarter turn, 1 and 2 are dragged into the pot, 3 is a switch turned back (usable 3 s
// after the spoon step), 4 and 5 are dragged in; the pot steams, stirs with the spoon and mixes.
// Four seconds after the last step it raises `actionDoneInPhase` and closes its pop-up.
class MiniGameCooking : public LevelManagerBase {
public:
    platform::Ref<platform::AnimationController> pot; // "CornPoridge_Steaming", "_Spoon", "_Mixer"
    std::shared_ptr<GameEvent> actionDoneInPhase;

    // The step script of the one phase, bound to OnActionDone.
    void ActionDone(int compleatedAction);
    // Bound to OnLevelDone: starts the closing sequence.
    void MiniGameFinished();

    void OnCreate() override;
    void OnEnable() override;

private:
    platform::Sequence CookingFinished();
    void TurnSwitch(int item, float degrees);
    void ReleaseItem(int item);
    void PlayPot(const char* state);

    platform::Ref<platform::SceneObject> popup;
};

} // namespace game
