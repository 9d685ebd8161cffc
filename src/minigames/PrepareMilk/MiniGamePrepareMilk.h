#pragma once

#include "levels/LevelManagerBase.h"

#include <memory>

namespace game {

class GameEvent;

// The milk pop-up: four draggable items used one after the other (one phase of four). When the
// last is done it raises `miniGameFinished` and closes its pop-up at once.
class MiniGamePrepareMilk : public LevelManagerBase {
public:
    std::shared_ptr<GameEvent> miniGameFinished;

    // The step script of the one phase, bound to OnActionDone.
    void ActionDone(int compleatedAction);
    // Bound to OnLevelDone.
    void MiniGameFinished();

    void OnCreate() override;
    void OnEnable() override;
};

} // namespace game
