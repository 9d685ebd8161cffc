#pragma once

#include "platform/Component.h"

namespace game {

// The exit button of a pop-up game: a click sound, then the pop-up the button sits in closes
// through the stage's menu manager. Works in every stage the game's template is placed in.
class PopUpExit : public platform::Component {
public:
    void Close();
};

} // namespace game
