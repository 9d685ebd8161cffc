#pragma once

#include "platform/Component.h"

#include <string>

namespace game {

// Keeps a main-menu entry hidden until the stage it opens is part of the game, so the menu
// never offers a door that leads nowhere.
class ShowIfStageExists : public platform::Component {
public:
    std::string stageName;

    void OnCreate() override;
};

} // namespace game
