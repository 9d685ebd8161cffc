#pragma once

#include "platform/Component.h"
#include "platform/ui/PointerEvents.h"

namespace game {

// A tappable place of the find-the-difference game. Tapped while enabled, it shows its circle
// (its only child), tells the game and switches itself off, so that it counts once.
class Difference : public platform::Component, public platform::PointerClickHandler {
public:
    void OnPointerClick(platform::PointerEventData& e) override;
};

} // namespace game
