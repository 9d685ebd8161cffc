/*
 * Switches its own object off on creation when no stage file resolves; a stageName of Farm looks
 * for stages/Farm.json.
 */
#include "shell/ShowIfStageExists.h"

#include "platform/Assets.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"

namespace game {

void ShowIfStageExists::OnCreate() {
    if (!platform::Assets::Resolve("stages/" + stageName + ".json")) sceneObject().SetActive(false);
}

REGISTER_TYPE(ShowIfStageExists) {
    type.Base<platform::Component>().Field("stageName", &ShowIfStageExists::stageName);
}

} // namespace game
