#pragma once

#include "platform/Component.h"

#include <memory>

namespace game {

class GameEvent;
class GameEvent_Int;

// Lets authored callback lists (an item's OnItemDone, a button's click) raise a channel: callback
// entries reach components, not assets.
class GameEventRaiser : public platform::Component {
public:
    std::shared_ptr<GameEvent> gameEvent;
    std::shared_ptr<GameEvent_Int> gameEventInt;

    // Raises gameEvent; a log line naming the object when it is not set.
    void Raise();
    // Raises gameEventInt with `value`; a log line naming the object when it is not set.
    void RaiseInt(int value);
};

} // namespace game
