/*
 * Registers the pool's list of class names as field "effects".
 */
#include "interaction/EffectsPool.h"

#include "platform/TypeBuilder.h"

namespace game {

REGISTER_TYPE(EffectsPool) {
    type.Base<platform::DataAsset>().Field("effects", &EffectsPool::effects);
}

} // namespace game
