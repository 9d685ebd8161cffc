#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

namespace game {

// An entry of the objects panel; its icon shows the object it offers.
class ButtonObject : public platform::Component {
public:
    platform::Ref<platform::SceneObject> icon;
};

} // namespace game
