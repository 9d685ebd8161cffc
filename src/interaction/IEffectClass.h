#pragma once

#include "interaction/EffectParameters.h"

namespace game {

// One kind of item effect. DoEffect returns at once; delays and gradual changes continue in a
// timed sequence owned by the effect instance.
class IEffectClass {
public:
    virtual ~IEffectClass() = default;
    virtual void DoEffect(EffectParameters effectParameters) = 0;
};

} // namespace game
