#pragma once

#include "minigames/SelectItem/Item.h"
#include "platform/DataAsset.h"

#include <vector>

namespace game {

// An item list: the choices of a selection pop-up (or of a level's category), in display order.
//   {"type": "DataHolder", "items": [{"item": "bath_choices.svg#duck", "lockedType": "Video"}, ...]}
class DataHolder : public platform::DataAsset {
public:
    std::vector<Item> items;
};

} // namespace game
