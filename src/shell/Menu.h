#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

#include <string>

namespace platform {
class AnimationController;
}

namespace game {

// On every menu and pop-up root: IsOpen drives the authored open and close motions through the
// animation parameter "IsOpen".
class Menu : public platform::Component {
public:
    bool IsOpen() const;
    void SetIsOpen(bool open);

    // Deactivates its own object.
    void ResetObject();
    // Deactivates the active scene object of that name anywhere in the loaded stages.
    void DisableObject(const std::string& name);

    void OnCreate() override;

private:
    platform::Ref<platform::AnimationController> _animtor;
};

} // namespace game
