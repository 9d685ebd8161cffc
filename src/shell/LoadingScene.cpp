/*
 * Picks the next stage from the shared strings after a short pause, then opens it through the
 * helper that falls back to the main stage.
 */
#include "shell/LoadingScene.h"

#include "platform/TypeBuilder.h"
#include "shell/GlobalVariables.h"
#include "shell/StageFallback.h"

namespace game {

REGISTER_TYPE(LoadingScene) {
    type.Base<platform::Component>();
}

void LoadingScene::OnStart() {
    StartSequence("LoadNext", LoadNext());
}

std::string LoadingScene::NextStage() {
    // Tested before the character, because going home clears the choice and would otherwise lead
    // to "ChooseBaby".
    if (GlobalVariables::sceneToLoad == "MainScene") return "MainScene";
    if (GlobalVariables::selectedCharacter.empty()) return "ChooseBaby";
    return GlobalVariables::sceneToLoad;
}

platform::Sequence LoadingScene::LoadNext() {
    co_await platform::WaitForSeconds(1.0f);
    LoadStageOrMainScene(NextStage());
}

} // namespace game
