#include "minigames/Puzzle/PuzzleSlot.h"

#include "minigames/Puzzle/PuzzlePiece.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "platform/ui/Image.h"

namespace game {

REGISTER_TYPE(PuzzleSlot) {
    type.Base<platform::Component>().Field("desiredSprite", &PuzzleSlot::desiredSprite);
}

bool PuzzleSlot::RightSprite() const {
    for (int i = 0; i < sceneObject().childCount(); ++i) {
        platform::SceneObject* child = sceneObject().GetChild(i);
        if (!child->GetComponent<PuzzlePiece>()) continue;
        const auto* image = child->GetComponent<platform::Image>();
        return image && !desiredSprite.Empty() && image->sprite == desiredSprite;
    }
    return false;
}

} // namespace game
