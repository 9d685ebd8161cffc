#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

namespace platform {
class SceneObject;
}

namespace game {

// Shows the child what to touch first in a step of a level: `hint` (a hand that taps or drags,
// or a pulse) is shown from the moment `item` starts to wait for the child until the child first
// touches it. An item waits while it is active and can be used: a draggable item released for
// dragging and not done, a button that is interactable, anything else while it is active. Each
// time it starts to wait again (an item released for its next step) the hint comes back.
// The hint never changes the item: its size, its place and what can be tapped stay as they are.
// The component sits on an object that stays active; `hint` is usually its child.
class StepHint : public platform::Component {
public:
    platform::Ref<platform::SceneObject> item;
    platform::Ref<platform::SceneObject> hint;

    // Whether the step is waiting for its first touch (the hint shows).
    bool isShowing() const { return waiting; }

    // Whether `object` can be used now, and whether the child touches it now.
    static bool Waits(const platform::SceneObject& object);
    static bool Touched(const platform::SceneObject& object);

    void OnLateFrame() override;
    void OnDisable() override;

private:
    void Show(bool show);

    bool waiting = false;
    bool itemWaited = false; // the item waited last frame
    bool reported = false;   // the missing item or hint is logged once
};

} // namespace game
