#pragma once

#include "platform/Component.h"

namespace game {

// A birthday cake: its candles burn ("FlameIdle") whenever the cake is shown, and the child
// blows them out ("BlowCandle") once per showing. The flames are the animation controllers
// below the cake.
class Cake : public platform::Component {
public:
    void OnEnable() override;
    // For authored callbacks (a tap on the cake).
    void BlowCandles();

    bool candlesAreOut() const { return candlesOut; }

private:
    void PlayOnFlames(const char* state);

    bool candlesOut = false;
};

} // namespace game
