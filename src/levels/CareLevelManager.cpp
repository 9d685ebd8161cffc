#include "levels/CareLevelManager.h"

#include "levels/BabyCharacter.h"
#include "levels/LevelSteps.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "shell/Timer.h"

#include <array>
#include <fmt/format.h>

namespace game {

REGISTER_TYPE(CareLevelManager) {
    type.Base<LevelManagerBase>()
        .Field("thoughts", &CareLevelManager::thoughts)
        .Field("characterHolder", &CareLevelManager::characterHolder)
        .Field("buttonNext", &CareLevelManager::buttonNext)
        .Field("buttonHome", &CareLevelManager::buttonHome)
        .Method("SetPhase", &CareLevelManager::SetPhase)
        .Method("LevelDone", &CareLevelManager::LevelDone);
}

void CareLevelManager::SetPhase(int phaseToSet) {
    static constexpr std::array<PhaseScript<CareLevelManager>, 0> kNoScripts{};
    BindPhaseScript(this, phaseToSet, kNoScripts);
}

void CareLevelManager::LevelDone() {
    PresentLevelDone(buttonNext.Get(), buttonHome.Get());
}

void CareLevelManager::SetUpLevel(const LevelSetUp& setUp) {
    LevelSteps::SetActive(buttonNext.Get(), false);
    LevelSteps::SetActive(buttonHome.Get(), true);
    const bool phases = setUp.firstPhase != LevelSetUp::FirstPhase::None;
    if (phases) {
        BindLevelScript(this, setUp.firstPhase == LevelSetUp::FirstPhase::BeforeBaby);
    } else {
        OnLevelDone.RemoveAllListeners();
        OnLevelDone.AddListener(this, "LevelDone", [this] { LevelDone(); });
    }
    baby_ = PlaceBaby(characterHolder.Get(), setUp.babyScale, setUp.babyScale);
    if (setUp.firstPhase == LevelSetUp::FirstPhase::AfterBaby) SetPhase(0);
    if (setUp.clothes) {
        if (BabyCharacter* character = Character()) character->SetBabyClothes(*setUp.clothes);
    }
}

BabyCharacter* CareLevelManager::Character() const {
    platform::SceneObject* baby = baby_.Get();
    return baby ? baby->GetComponent<BabyCharacter>() : nullptr;
}

void CareLevelManager::Baby(std::string_view state) {
    LevelSteps::PlayOnBaby(baby_.Get(), state);
}

void CareLevelManager::ShowThought(int index) {
    BabyCharacter* character = Character();
    if (!character) return; // a level without its baby was reported at set-up
    if (index < 0 || static_cast<size_t>(index) >= thoughts.size()) {
        platform::Log::Error(fmt::format("{} on {}: thoughts has no entry {}; the thought is not shown",
                                         sceneObject().name, sceneObject().Path(), index));
        return;
    }
    character->ShowThought(thoughts[static_cast<size_t>(index)]);
}

void CareLevelManager::HideThought() {
    if (BabyCharacter* character = Character()) character->HideThought();
}

void CareLevelManager::After(float seconds, std::function<void()> step) {
    Timer::Schedule(this, seconds, std::move(step));
}

} // namespace game
