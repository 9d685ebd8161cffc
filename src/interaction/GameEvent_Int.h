#pragma once

#include "interaction/ChannelList.h"
#include "platform/DataAsset.h"
#include "platform/Object.h"

#include <cstdint>
#include <vector>

namespace game {

class GameEventListener_Int;

// A channel carrying one integer (the index of the mini-game that finished). The value of the
// last raise is kept in memory only; 0 until the first raise.
class GameEvent_Int : public platform::DataAsset {
public:
    // Stores newValue, then notifies the listeners as GameEvent::Rise does.
    void Rise(int newValue);
    void RegisterListener(GameEventListener_Int* listener);
    void UnregisterListener(GameEventListener_Int* listener);
    int GetValue() const { return value; }

    const ChannelListeners<GameEventListener_Int>& listeners() const { return listeners_; }

private:
    int32_t value = 0;
    ChannelListeners<GameEventListener_Int> listeners_;
};

} // namespace game
