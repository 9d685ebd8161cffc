#pragma once

#include "platform/Component.h"
#include "platform/Sprite.h"

namespace game {

// A place on the jigsaw's board: a 2D trigger area tagged "PuzzleSlot" that takes the piece
// showing `desiredSprite` (the piece becomes its child).
class PuzzleSlot : public platform::Component {
public:
    platform::Sprite desiredSprite;

    // True when the slot holds a piece and that piece shows desiredSprite.
    bool RightSprite() const;
};

} // namespace game
