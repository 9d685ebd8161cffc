#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

#include <glm/glm.hpp>

namespace platform {
class Transform;
}

namespace game {

// A jigsaw piece: an image with a 2D collider and an ItemDrag. It snaps into its own slot the
// moment it touches it, even while it is still being dragged; other slots leave it alone.
// While dragged it is as big as a slot (ScaleToTarget and DragEndedCallback are the targets of
// its ItemDrag's begin and end callbacks).
class PuzzlePiece : public platform::Component {
public:
    platform::Ref<platform::Transform> PartsHolder; // the board: its first child gives a slot's size
    int index = 0;

    void ScaleToTarget();
    void DragEndedCallback();

    // Where the piece lies in the tray when the game is laid out (its first place there).
    glm::vec3 trayPosition() const { return trayPosition_; }

    void OnCreate() override;
    void OnContactBegin(platform::Collider& other) override;

private:
    glm::vec2 sizeDelta{0.0f};
    glm::vec3 trayPosition_{0.0f};
};

} // namespace game
