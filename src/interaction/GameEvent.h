#pragma once

#include "interaction/ChannelList.h"
#include "platform/DataAsset.h"
#include "platform/Object.h"

#include <vector>

namespace game {

class GameEventListener;

// A channel without an argument, shared by every stage that refers to its asset. It only refers to
// its listeners: the enabled GameEventListener components, in the order they registered.
class GameEvent : public platform::DataAsset {
public:
    // Notifies every registered listener, the last registered first. Walks the live list by index:
    // a listener that unregisters during the raise skips nobody, one that registers is not
    // notified by this raise. Allocates nothing.
    void Rise();
    // Appends, duplicates included.
    void RegisterListener(GameEventListener* listener);
    // Removes the first occurrence; nothing when it is not there.
    void UnregisterListener(GameEventListener* listener);

    const ChannelListeners<GameEventListener>& listeners() const { return listeners_; }

private:
    ChannelListeners<GameEventListener> listeners_;
};

} // namespace game
