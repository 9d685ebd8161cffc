#include "shell/ShowIfStageExists.h"

#include "shell/DayOrder.h"

#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"

namespace game {

void ShowIfStageExists::OnCreate() {
    if (!StageExists(stageName)) sceneObject().SetActive(false);
}

REGISTER_TYPE(ShowIfStageExists) {
    type.Base<platform::Component>().Field("stageName", &ShowIfStageExists::stageName);
}

} // namespace game
