#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

namespace platform {
class Image;
}

namespace game {

// A colour button of the colouring book: its `color` image shows the colour it selects.
class ButtonColor : public platform::Component {
public:
    platform::Ref<platform::Image> color;

    // Chooses this button's colour in the book named "MiniGameColoringBook" and moves this button
    // out of the column by 20 units, every other one back in line.
    void OnButtonClick();
};

} // namespace game
