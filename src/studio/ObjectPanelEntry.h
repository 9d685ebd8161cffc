#pragma once

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/PointerEvents.h"

namespace game {

// An entry of the studio's objects panel: pressing it spawns a copy of `target` under the finger
// (SceneController::ConstuctSpawn), which the same press then drags.
class ObjectPanelEntry : public platform::Component, public platform::PointerDownHandler {
public:
    platform::Ref<platform::SceneObject> target;

    void OnPointerDown(platform::PointerEventData& e) override;
};

} // namespace game
