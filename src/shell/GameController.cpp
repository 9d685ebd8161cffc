#include "shell/GameController.h"

#include "platform/Input.h"
#include "platform/Preferences.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "shell/StageSearch.h"

namespace game {

REGISTER_TYPE(GameController) {
    type.Base<platform::Component>()
        .Field("sceneSelected", &GameController::sceneSelected)
        .Field("episodeSelected", &GameController::episodeSelected);
}

GameController* GameController::Instance() {
    if (!instance) instance = FindFirstInStages<GameController>();
    return instance.Get();
}

void GameController::OnCreate() {
    if (!instance)
        instance = this;
    else if (instance.Get() != this)
        platform::SceneObject::Destroy(&sceneObject());
    if (instance.Get() == this) platform::SceneObject::MakePersistent(&sceneObject());
    // The whole game answers one pointer.
    if (platform::Input::multiTouchEnabled()) platform::Input::SetMultiTouchEnabled(false);
}

void GameController::OnPause(bool paused) {
    // A phone may end a backgrounded game without notice: keep the counters written so far.
    if (paused) platform::Preferences::Save();
}

} // namespace game
