#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

#include <cstdint>

namespace game {

// The studio's menu button: expands and collapses the tool group of the current mode.
class MenuButtonController : public platform::Component {
public:
    platform::Ref<platform::SceneObject> constructButtonGroup;
    platform::Ref<platform::SceneObject> drawButtonGroup;
    platform::Ref<platform::SceneObject> puzzleButtonGroup;
    platform::Ref<platform::SceneObject> constructDrawButtonGroup;
    platform::Ref<platform::SceneObject> icon;
    int32_t state = 0; // 0 collapsed, 1 expanded

    void Click();
    void OnStart() override;
};

} // namespace game
