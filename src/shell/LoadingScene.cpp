#include "shell/LoadingScene.h"

#include "platform/Stages.h"
#include "platform/TypeBuilder.h"
#include "shell/GlobalVariables.h"
#include "shell/StageFallback.h"

namespace game {

REGISTER_TYPE(LoadingScene) {
    type.Base<platform::Component>();
}

void LoadingScene::OnStart() {
    // The second this stage shows goes to making the next one ready, its art above all.
    platform::Stages::Prepare(NextStage());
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
