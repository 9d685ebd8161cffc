#include "minigames/Cooking/MiniGameCooking.h"

#include "interaction/GameEvent.h"
#include "interaction/ItemDrag.h"
#include "minigames/PopUpGame.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/TypeBuilder.h"
#include "platform/animation/AnimationController.h"
#include "platform/ui/Button.h"
#include "shell/Timer.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

using platform::Log;

REGISTER_TYPE(MiniGameCooking) {
    type.Base<LevelManagerBase>()
        .Field("pot", &MiniGameCooking::pot)
        .Field("actionDoneInPhase", &MiniGameCooking::actionDoneInPhase)
        .Method("ActionDone", &MiniGameCooking::ActionDone)
        .Method("MiniGameFinished", &MiniGameCooking::MiniGameFinished);
}

namespace {

void SetButtonOn(platform::SceneObject* item, bool on) {
    if (!item) return;
    if (auto* button = item->GetComponent<platform::Button>())
        button->SetEnabled(on);
    else
        Log::Error(item->Path() + ": a switch without a Button");
}

} // namespace

void MiniGameCooking::OnCreate() {
    popup = PopUpOf(*this);
    // Clearing first drops earlier listeners, so each event ends up with one handler and a step
    // cannot run twice.
    OnLevelDone.RemoveAllListeners();
    OnLevelDone.AddListener(this, "MiniGameFinished", [this] { MiniGameFinished(); });
    OnActionDone.RemoveAllListeners();
    OnActionDone.AddListener(this, "ActionDone", [this](int action) { ActionDone(action); });
}

void MiniGameCooking::OnEnable() {
    ScaleForWideScreen(*this);
    InitializeItemsAfterOpening(*this, true);
}

void MiniGameCooking::TurnSwitch(int item, float degrees) {
    platform::SceneObject* knob = CurrentItem(item);
    if (!knob) return;
    platform::Transform& t = knob->transform();
    // The turn is multiplied onto the current local rotation, so it is relative: a knob at 0
    // degrees about z stands at -90 after step 0, and a second call would add another quarter
    // turn.
    t.SetLocalRotation(t.localRotation() *
                       glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)));
    SetButtonOn(knob, false);
}

void MiniGameCooking::ReleaseItem(int item) {
    platform::SceneObject* object = CurrentItem(item);
    if (!object) return;
    if (auto* drag = object->GetComponent<ItemDrag>())
        drag->ItemReset();
    else
        Log::Error(object->Path() + ": item " + std::to_string(item) + " of the cooking is not an ItemDrag");
}

void MiniGameCooking::PlayPot(const char* state) {
    if (pot)
        pot->Play(state);
    else
        Log::Warning("MiniGameCooking on " + sceneObject().Path() + ": pot is not set");
}

void MiniGameCooking::ActionDone(int compleatedAction) {
    switch (compleatedAction) {
    case 0:
        TurnSwitch(0, -90.0f);
        ReleaseItem(1);
        PlayPot("CornPoridge_Steaming");
        break;
    case 1:
        // The water from the jug shows in the pot, still steaming.
        ReleaseItem(2);
        PlayPot("CornPoridge_Water");
        break;
    case 2: {
        PlayPot("CornPoridge_Spoon");
        platform::Ref<platform::SceneObject> knob = ItemOfPhase(0, 3);
        Timer::Schedule(this, 3.0f, [knob] { SetButtonOn(knob.Get(), true); });
        break;
    }
    case 3:
        // The stove is off: the porridge stops steaming.
        TurnSwitch(3, 90.0f);
        ReleaseItem(4);
        PlayPot("CornPoridge_Cooked");
        break;
    case 4:
        ReleaseItem(5);
        break;
    case 5:
        PlayPot("CornPoridge_Mixer");
        break;
    default:
        LogActionNotHandled(compleatedAction);
        break;
    }
}

void MiniGameCooking::MiniGameFinished() {
    StartSequence("CookingFinished", CookingFinished());
}

platform::Sequence MiniGameCooking::CookingFinished() {
    co_await platform::WaitForSeconds(4.0f);
    RaiseDone(*this, actionDoneInPhase.get(), "actionDoneInPhase");
    ClosePopUp(*this, popup.Get());
}

} // namespace game
