#include "levels/PlayroomLevelManager.h"

#include "interaction/ItemDrag.h"
#include "levels/LevelSteps.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/TypeBuilder.h"
#include "platform/animation/AnimationController.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "shell/SoundManager.h"

#include <array>

namespace game {

using platform::Log;
using platform::SceneObject;
using S = LevelSteps;

REGISTER_TYPE(PlayroomLevelManager) {
    type.Base<CareLevelManager>()
        .Field("railsAnimator", &PlayroomLevelManager::railsAnimator)
        .Method("PhaseOneActions", &PlayroomLevelManager::PhaseOneActions);
}

namespace {

// The robot's button: on the item or among its descendants.
platform::Button* ButtonOf(SceneObject* item) {
    if (!item) return nullptr;
    auto* button = item->GetComponentInChildren<platform::Button>(true);
    if (!button) Log::Error("Playroom: " + item->Path() + " has no Button on it or below it");
    return button;
}

} // namespace

void PlayroomLevelManager::OnCreate() {
    LevelSetUp setUp;
    setUp.firstPhase = LevelSetUp::FirstPhase::AfterBaby;
    setUp.babyScale = 0.8f;
    SetUpLevel(setUp);
}

void PlayroomLevelManager::SetPhase(int phaseToSet) {
    using Script = PhaseScript<PlayroomLevelManager>;
    static constexpr std::array<Script, 1> kScripts{
        {{"PhaseOneActions", &PlayroomLevelManager::PhaseOneActions}}};
    BindPhaseScript(this, phaseToSet, kScripts);
    if (phaseToSet != 0) return;
    platform::Ref<PlayroomLevelManager> self(this);
    After(4.0f, [self] {
        if (!self) return;
        self->Baby("Action_Kick");
        self->PlayOnRails("RampClosed", 1);
    });
}

void PlayroomLevelManager::PlayOnRails(const char* state, int layer) {
    if (railsAnimator)
        railsAnimator->Play(state, layer, 0.0f);
    else
        Log::Error(sceneObject().name + " on " + sceneObject().Path() + ": railsAnimator is not set; \"" +
                   state + "\" is not played");
}

void PlayroomLevelManager::PhaseOneActions(int compleatedAction) {
    platform::Ref<PlayroomLevelManager> self(this);
    switch (compleatedAction) {
    case 0: {
        PlayOnRails("TrainIdle", 0);
        PlayOnRails("RampOpen", 1);
        Baby("Action_Splash");
        if (SoundManager* sounds = SoundManager::Instance()) sounds->Play_SoundFX(AudioName::RobotBroken);
        After(4.0f, [self] {
            if (!self) return;
            if (platform::Button* robot = ButtonOf(self->CurrentItem(1))) robot->interactable = true;
        });
        break;
    }
    case 1:
        if (platform::Button* robot = ButtonOf(CurrentItem(1))) robot->interactable = false;
        S::OpenPopUp(CurrentItem(2));
        break;
    case 2: {
        SceneObject* robot = CurrentItem(1);
        auto* robotAnimator =
            robot ? robot->GetComponentInChildren<platform::AnimationController>(true) : nullptr;
        if (robotAnimator)
            robotAnimator->Play("RobotIdle", -1, 0.0f);
        else if (robot)
            Log::Error("Playroom: " + robot->Path() +
                       " has no animation controller below it for \"RobotIdle\"");
        After(5.0f, [self] {
            if (!self) return;
            S::PlayOnNearestAnimator(self->CurrentItem(3), "BearHat");
            self->Baby("Action_Splash");
        });
        After(6.0f, [self] {
            if (!self) return;
            SceneObject* bear = self->CurrentItem(3);
            if (SceneObject* target = S::FirstTargetOf(bear))
                if (auto* collider = target->GetComponent<platform::Collider>()) collider->SetEnabled(true);
            S::ItemReset(bear);
        });
        break;
    }
    default:
        LogActionNotHandled(compleatedAction);
    }
}

void PlayroomLevelManager::LevelDone() {
    SceneObject* bear = ItemOfPhase(0, 3);
    S::PlayOnNearestAnimator(bear, "BearIdle");
    if (bear) bear->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    CareLevelManager::LevelDone();
}

} // namespace game
