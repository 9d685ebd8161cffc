#pragma once

#include "platform/CallbackList.h"
#include "platform/Component.h"

#include <vector>

namespace game {

// Shows a list of objects one after another and announces when the list is through.
class BasicEffects_ItemGroupManager : public platform::Component {
public:
    std::vector<platform::Ref<platform::SceneObject>> items;
    platform::CallbackList<> finishedGroupOfItems;

    void SetCounterToZero() { counter = 0; }
    void SetCounterToMax() { counter = static_cast<int>(items.size()) - 1; }
    void Effect_ActivateOneByOneForward(bool destroyPrevious);
    void Effect_DeactivateOneByOneForward(bool destroyPrevious);

    int counterValue() const { return counter; }

private:
    // The item at `index`, or null with a log line when the group has been stepped past its end.
    platform::SceneObject* ItemAt(int index) const;

    int counter = 0;
};

} // namespace game
