#include "levels/LearnLevelManager.h"

#include "interaction/GameEventListener_Int.h"
#include "levels/LevelSteps.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/TypeBuilder.h"
#include "platform/ui/Screen.h"
#include "shell/SoundManager.h"

#include <fmt/format.h>

namespace game {

using platform::Log;
using platform::SceneObject;

REGISTER_TYPE(LearnLevelManager) {
    type.Base<CareLevelManager>()
        .Method("CheckLearnMiniGame", &LearnLevelManager::CheckLearnMiniGame)
        .Method("LevelDone", &LearnLevelManager::LevelDone);
}

void LearnLevelManager::FitAspect(float aspect) {
    if (!(aspect <= 1.4f)) return;
    SceneObject* background = SceneObject::FindPath("Canvas/Background");
    if (!background) {
        Log::Error("LearnLevelManager: there is no \"Canvas/Background\" to fit to the screen");
        return;
    }
    background->transform().SetLocalPosition(glm::vec3(0.0f));
}

void LearnLevelManager::OnCreate() {
    FitAspect(platform::Screen::aspect());
    const size_t games = levelConfig.empty() ? 0 : levelConfig[0].itemsInPhase.size();
    miniGamesFinished.assign(games, false);
    Log::Info(std::to_string(games));
    ListenForGames();
    LevelSetUp setUp;
    setUp.firstPhase = LevelSetUp::FirstPhase::None;
    SetUpLevel(setUp);
}

void LearnLevelManager::ListenForGames() {
    auto* listener = GetComponent<GameEventListener_Int>();
    if (!listener) {
        Log::Error(fmt::format("LearnLevelManager on {}: there is no GameEventListener_Int beside it, so no "
                               "finished game is heard",
                               sceneObject().Path()));
        return;
    }
    listener->RemoveListener(this, "CheckLearnMiniGame");
    listener->AddListener(this, "CheckLearnMiniGame", [this](int index) { CheckLearnMiniGame(index); });
}

void LearnLevelManager::CheckLearnMiniGame(int miniGameIndex) {
    Log::Info("Learn mini game doned: " + std::to_string(miniGameIndex));
    if (miniGameIndex < 0 || static_cast<size_t>(miniGameIndex) >= miniGamesFinished.size()) {
        Log::Warning(fmt::format("LearnLevelManager on {}: no launch object has the index {} (there are {}); "
                                 "it is ignored",
                                 sceneObject().Path(), miniGameIndex, miniGamesFinished.size()));
        return;
    }
    const size_t i = static_cast<size_t>(miniGameIndex);
    if (miniGamesFinished[i]) return;
    miniGamesFinished[i] = true;
    ActionDoneInPhase();
    if (SceneObject* launch = ItemOfPhase(0, miniGameIndex)) {
        if (SceneObject* hint = launch->FindChild("HandTutorial"))
            hint->SetActive(false);
        else
            Log::Warning(fmt::format("LearnLevelManager: the launch object {} has no child \"HandTutorial\"",
                                     launch->Path()));
    }
}

void LearnLevelManager::LevelDone() {
    Log::Info("Level is done");
    After(1.0f, [this] {
        if (SoundManager* sound = SoundManager::Instance()) sound->Play_SoundFX(AudioName::LevelDone);
        LevelSteps::SetActive(buttonNext.Get(), true);
        LevelSteps::SetActive(buttonHome.Get(), false);
    });
}

} // namespace game
