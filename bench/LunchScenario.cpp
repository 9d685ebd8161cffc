/*
 * Brings the lunch level into the state its frame benchmark measures, by driving the level's own
 * objects and simulated pointer input. StartLunchDrag skips the earlier phases, then presses on
 * the spoon, carries it to the mouth and opens a pop-up while the press is still held.
 * LunchSpoonFill reads the bar, both as the last check here and for callers that measure progress.
 * It all works on the global Engine and Input, so the stage must already be running.
 */
#include "LunchScenario.h"

#include "RealStage.h"
#include "interaction/ItemDrag.h"
#include "interaction/TargetCondition_FinishAfterPeriodOfTime.h"
#include "levels/LunchLevelManager.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/ui/Image.h"
#include "shell/MenuManager.h"

namespace bench {

using namespace platform;

namespace {

constexpr const char* kSpoon = "Canvas/Content/AspectFix/Jar/Spoon";
constexpr const char* kMouth = "Canvas/Content/AspectFix/Mouth/Spoon";

void Frames(int n) {
    for (int i = 0; i < n; ++i)
        Engine::Get().StepFrame(1.0f / 60.0f);
}

} // namespace

bool StartLunchDrag(std::string& error) {
    SceneObject* levelObject = SceneObject::Find("LunchLevel");
    auto* level = levelObject ? levelObject->GetComponent<game::LunchLevelManager>() : nullptr;
    SceneObject* canvas = SceneObject::Find("Canvas");
    auto* menus = canvas ? canvas->GetComponent<game::MenuManager>() : nullptr;
    SceneObject* mouth = SceneObject::FindPath(kMouth);
    if (!level || !menus || !mouth) {
        error = "the lunch level is not as expected";
        return false;
    }
    // The stove and the cooking done: the spoon is free.
    level->ActionDoneInPhase();
    level->ActionDoneInPhase();
    menus->ClosePopUpMenu(SceneObject::FindPath("Canvas/PopUps/PopUpCooking"));
    Frames(90);
    mouth->GetComponent<game::TargetCondition_FinishAfterPeriodOfTime>()->periodOfTime =
        120.0f; // a long feed: still filling when the measurement ends
    // Both centres are read once, before the press, because the spoon's own centre moves with the
    // drag.
    auto from = CentreOf(kSpoon), to = CentreOf(kMouth);
    if (!from || !to) {
        error = "the spoon or the mouth is not on screen";
        return false;
    }
    Input::SetPointerPosition(*from);
    // Nothing here releases the pointer, so the spoon is still held when the caller starts
    // measuring.
    Input::SetPointerPressed(true);
    Frames(2);
    // Twenty equal steps, one per frame: i = 1 is 5% of the way and i = 20 lands exactly on the
    // mouth.
    for (int i = 1; i <= 20; ++i) {
        Input::SetPointerPosition(*from + (*to - *from) * (static_cast<float>(i) / 20.0f));
        Frames(1);
    }
    Frames(30);
    menus->ShowPopUpMenu(SceneObject::FindPath("Canvas/PopUps/PopUpMagicPotion", true));
    Frames(90);
    auto* spoon = SceneObject::FindPath(kSpoon)->GetComponent<game::ItemDrag>();
    if (!spoon->isDraggingState() || !spoon->onTargetPlaceState() || LunchSpoonFill() <= 0.0f) {
        error = "the spoon is not held on the mouth";
        return false;
    }
    return true;
}

float LunchSpoonFill() {
    SceneObject* fill = SceneObject::FindPath(std::string(kSpoon) + "/Bar/Fill");
    // Gives 0 when the bar is absent, so this can also be called on stages without a spoon.
    return fill ? static_cast<float>(fill->GetComponent<Image>()->fillAmount) : 0.0f;
}

} // namespace bench
