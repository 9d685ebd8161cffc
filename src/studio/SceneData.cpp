/*
 * Registers SceneData's fields under string names, which a renamed member must not change.
 */
#include "studio/SceneData.h"

#include "platform/TypeBuilder.h"

namespace game {

REGISTER_TYPE(SceneData) {
    type.Field("index", &SceneData::index)
        .Field("episodes", &SceneData::episodes)
        .Field("sceneIcon", &SceneData::sceneIcon);
}

} // namespace game
