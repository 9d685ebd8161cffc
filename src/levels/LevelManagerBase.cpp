/*
 * Keeps the progress of a level as two counters and turns reported actions into callbacks.
 * ActionDoneInPhase runs the current phase's handler through OnActionDone, then counts the action,
 * and when the phase is full announces the next phase and finally the end of the level. SetPhase,
 * bound to OnPhaseDone, swaps the handler between phases. The item lookups read the same phase
 * counter, so what they return depends on when they are called.
 */
#include "levels/LevelManagerBase.h"

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Template.h"
#include "platform/Transform.h"
#include "platform/TypeBuilder.h"
#include "shell/GlobalVariables.h"
#include "shell/SoundManager.h"

#include <fmt/format.h>

namespace game {

REGISTER_TYPE(Phase) {
    type.Field("itemsInPhase", &Phase::itemsInPhase);
}

REGISTER_TYPE(IntEvent) {}

REGISTER_TYPE(LevelManagerBase) {
    type.Base<platform::Component>()
        .Field("levelConfig", &LevelManagerBase::levelConfig)
        .Method("ActionDoneInPhase", &LevelManagerBase::ActionDoneInPhase)
        .Method("ResetLevel", &LevelManagerBase::ResetLevel);
}

// The size of itemsInPhase is the number of actions a phase needs; which item caused the action is
// not checked. With 7 items, actions 0 to 6 are passed on, and after action 6 the count is 7,
// which ends the phase. A phase without items ends on its first action, since 1 is not below 0.
void LevelManagerBase::ActionDoneInPhase() {
    if (levelFinished) return;
    if (static_cast<size_t>(phasesDone) >= levelConfig.size()) {
        platform::Log::Error(fmt::format("{} on {}: levelConfig has no phase {}; the action is ignored",
                                         sceneObject().name, sceneObject().Path(), phasesDone));
        return;
    }
    platform::Log::Info(
        fmt::format("{} Action {} done in phase {}", sceneObject().name, actionsDoneInPhase, phasesDone));
    // Runs before either counter moves, so the handler gets a zero-based index and CurrentItem and
    // NextPhaseItem still count from the phase the action belongs to.
    OnActionDone.Invoke(actionsDoneInPhase);
    ++actionsDoneInPhase;
    if (static_cast<size_t>(actionsDoneInPhase) <
        levelConfig[static_cast<size_t>(phasesDone)].itemsInPhase.size())
        return;
    actionsDoneInPhase = 0;
    ++phasesDone;
    // Carries the phase count, also after the last phase: a four-phase level sends 4 here just
    // before OnLevelDone. OnActionDone has finished its call by now, so SetPhase can replace its
    // listeners.
    OnPhaseDone.Invoke(phasesDone);
    if (static_cast<size_t>(phasesDone) < levelConfig.size()) return;
    OnLevelDone.Invoke();
    levelFinished = true;
}

// Calls no listener, so the handler bound last stays on OnActionDone until SetPhase binds another.
void LevelManagerBase::ResetLevel() {
    levelFinished = false;
    actionsDoneInPhase = 0;
    phasesDone = 0;
}

void LevelManagerBase::LogSetPhase(int phaseToSet) const {
    platform::Log::Info(fmt::format("Set Phase: {}", phaseToSet));
}

// Also reached at the normal end of a level, when OnPhaseDone passes an index one past the last
// handler; hence an information line and not an error.
void LevelManagerBase::LogPhaseNotHandled(int phaseToSet) const {
    platform::Log::Info(fmt::format("Phase not handeled: {}", phaseToSet));
}

void LevelManagerBase::LogActionNotHandled(int compleatedAction) {
    platform::Log::Info(fmt::format("Action not handeled: {}", compleatedAction));
}

// Only logs. Binding goes on, but ActionDoneInPhase then stops at its bounds check and no handler
// runs.
void LevelManagerBase::WarnIfNoPhases() const {
    if (levelConfig.empty())
        platform::Log::Error(
            fmt::format("{} on {}: levelConfig is empty; the level has no phases and stays as it is",
                        sceneObject().name, sceneObject().Path()));
}

std::string LevelManagerBase::CharacterTemplatePath() {
    const std::string& chosen = GlobalVariables::selectedCharacter;
    return "Characters/" + (chosen.empty() ? std::string("BabyBoy") : chosen);
}

platform::SceneObject* LevelManagerBase::PlaceBaby(platform::Transform* holder, float scaleX, float scaleY) {
    // Built before the holder is checked so that either error line can name the template.
    const std::string path = CharacterTemplatePath();
    if (!holder) {
        platform::Log::Error(
            fmt::format("{} on {}: characterHolder is not set; the baby \"{}\" is not placed",
                        sceneObject().name, sceneObject().Path(), path));
        return nullptr;
    }
    // Resources logs the missing or broken file itself, with its place.
    std::shared_ptr<platform::Template> character = platform::Resources::Load<platform::Template>(path);
    if (!character || !character->root()) {
        platform::Log::Error(
            fmt::format("{} on {}: the character template \"{}\" could not be loaded; the level has no baby",
                        sceneObject().name, sceneObject().Path(), path));
        return nullptr;
    }
    platform::SceneObject* baby =
        platform::SceneObject::Instantiate(*character->root(), holder->sceneObject());
    baby->transform().SetLocalPosition(glm::vec3(0.0f));
    baby->transform().SetLocalScale(glm::vec3(scaleX, scaleY, 1.0f));
    return baby;
}

void LevelManagerBase::PresentLevelDone(platform::SceneObject* buttonNext,
                                        platform::SceneObject* buttonHome) {
    if (SoundManager* sound = SoundManager::Instance()) sound->Play_SoundFX(AudioName::LevelDone);
    if (buttonNext) buttonNext->SetActive(true);
    if (buttonHome) buttonHome->SetActive(false);
    platform::Log::Info("Level is done");
}

// Callers may pass the result straight to LevelSteps, which skips null. An index outside
// levelConfig and an empty slot get different log lines, to tell a missing entry from an unset
// one. In the last phase NextPhaseItem ends in the first case.
platform::SceneObject* LevelManagerBase::ItemOfPhase(int phase, int item) const {
    if (phase >= 0 && static_cast<size_t>(phase) < levelConfig.size()) {
        const auto& items = levelConfig[static_cast<size_t>(phase)].itemsInPhase;
        if (item >= 0 && static_cast<size_t>(item) < items.size()) {
            if (platform::SceneObject* o = items[static_cast<size_t>(item)].Get()) return o;
            platform::Log::Error(
                fmt::format("{} on {}: item {} of phase {} is not set (or is gone); the step is skipped",
                            sceneObject().name, sceneObject().Path(), item, phase));
            return nullptr;
        }
    }
    platform::Log::Error(fmt::format("{} on {}: levelConfig has no item {} in phase {}; the step is skipped",
                                     sceneObject().name, sceneObject().Path(), item, phase));
    return nullptr;
}

} // namespace game
