#pragma once

#include "platform/DataAsset.h"

#include <string>
#include <vector>

namespace game {

// The registry of effect classes: the name at index v is the class that carries out EffectsEnum
// value v. Loaded by the name "EffectsPool".
class EffectsPool : public platform::DataAsset {
public:
    std::vector<std::string> effects;
};

} // namespace game
