// ItemDrag: recognising its targets, working on them (touch, stay, rub), the progress bar and
// counting the targets that are done.
#include "interaction/FixedStepWait.h"
#include "interaction/ItemDrag.h"
#include "interaction/TargetConditionBase.h"
#include "interaction/TargetCondition_FinishAfterPeriodOfTime.h"
#include "interaction/TargetCondition_RightAmountOfTime.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Device.h"
#include "platform/ui/Image.h"

namespace game {

using platform::Log;

namespace {
constexpr const char* kNoIndicator = "This target has no child named 'Indicator'... ";
}

void ItemDrag::OnContactBegin(platform::Collider& other) {
    // A second target touched while another is current: the item leaves the current one first,
    // so it never stays subscribed to a target it is not working on.
    if (currentTarget && !IsCurrentTarget(other)) {
        // Only a collider from targets ends the current work; brushing against anything else
        // leaves it running.
        bool listed = false;
        for (const auto& t : targets)
            listed = listed || t.Get() == &other;
        if (listed) LeaveCurrentTarget();
    }
    if (!TargetHit(&other)) return;
    // A local reference, because the start effects may complete the target, and TargetDone then
    // clears currentTarget. It is tested again after the effects in case the target itself is
    // gone.
    platform::Ref<TargetConditionBase> target = currentTarget;
    target->TargetEffects_Start();
    if (!target) return;
    switch (target->effectTriggerEnum) {
    case EEffectTriggerEnum::OnRub:
        // Set before the work starts: CRub and CTriggerStay end at their first check when it is
        // false.
        onTargetPlace = true;
        StartWork(CRub(target));
        break;
    case EEffectTriggerEnum::OnTriggerStay:
        onTargetPlace = true;
        StartWork(CTriggerStay(target));
        break;
    case EEffectTriggerEnum::OnTriggerEnter: {
        // Tested once per contact, and only under a drag; an item that glides into the target does
        // not trigger it.
        if (isDragging) target->TargetCondition(&transform());
        // Comes after TargetCondition, so a counted target that completes at once is already
        // included: the second of four gives a level of 2 / 4 = 0.5.
        if (progressBar) {
            // One target fills the bar; of several, the bar shows the share of targets done.
            const float level = targets.size() <= 1
                                    ? 1.0f
                                    : static_cast<float>(targetsDone) / static_cast<float>(targets.size());
            StartSequence("FillProgressBarUpToAmmount", FillProgressBarUpToAmmount(level));
        }
        break;
    }
    case EEffectTriggerEnum::Never:
        Log::Info("EffectTriggerEnum type not handeled");
        break;
    }
}

void ItemDrag::OnContactEnd(platform::Collider& other) {
    // The index still matches after a target is done, so currentTarget must be set too; otherwise
    // leaving a finished target would stop its effects again.
    if (targets.empty() || !IsCurrentTarget(other) || !currentTarget) return;
    LeaveCurrentTarget();
}

bool ItemDrag::IsCurrentTarget(const platform::Collider& other) const {
    return currentTargetIndex >= 0 && currentTargetIndex < static_cast<int>(targets.size()) &&
           targets[static_cast<size_t>(currentTargetIndex)].Get() == &other;
}

void ItemDrag::LeaveCurrentTarget() {
    platform::Ref<TargetConditionBase> target = currentTarget;
    // Stop first: a condition that completes on exit still reaches TargetDone.
    if (target) target->TargetEffects_Stop();
    // If stopping the effects completed the target, TargetDone has already disconnected it and
    // this call returns at its null check.
    DisconnectFromTarget();
}

bool ItemDrag::TargetHit(platform::Collider* other) {
    for (size_t i = 0; i < targets.size(); ++i) {
        if (targets[i].Get() != other) continue;
        currentTargetIndex = static_cast<int>(i);
        auto* condition = other->GetComponent<TargetConditionBase>();
        if (!condition) {
            Log::Error("You are missing a TargetCondition component");
            return false;
        }
        currentTarget = condition;
        // DisconnectFromTarget removes the entry by this same owner and name, so the two must
        // change together.
        condition->event_TargetDone.AddListener(this, "TargetDone", [this] { TargetDone(); });
        return true;
    }
    return false;
}

TargetConditionBase* ItemDrag::currentTargetCondition() const {
    return currentTarget.Get();
}

TargetConditionBase* ItemDrag::GetCurrentTarget() {
    Log::Info("current target " + (currentTarget ? currentTarget->ToString() : std::string("null")));
    return currentTarget.Get();
}

void ItemDrag::StartWork(platform::Sequence sequence) {
    // One work sequence at a time; two would feed the condition and the bar twice per step.
    if (workSequence.Valid()) StopSequence(workSequence);
    workSequence = StartSequence(std::move(sequence));
}

platform::Sequence ItemDrag::CTriggerStay(platform::Ref<TargetConditionBase> target) {
    for (;;) {
        if (!onTargetPlace || !target) co_return;
        // A game in the background does no work: time away from the screen is not time on a target.
        if (!platform::Device::paused()) {
            if (isDragging) target->TargetCondition(&transform());
            if (progressBar && target) FillProgressBarByAmmount(target.Get());
        }
        FIXED_STEP_WAIT();
    }
}

platform::Sequence ItemDrag::CRub(platform::Ref<TargetConditionBase> target) {
    for (;;) {
        if (!onTargetPlace || !target) co_return;
        currentPointerPos = glm::vec3(platform::Input::pointerPosition(), 0.0f);
        if (isDragging && !platform::Device::paused()) {
            const glm::vec3 d = currentPointerPos - lastFramePointerPos;
            if (glm::dot(d, d) > 0.5f) {
                target->TargetCondition(&transform());
                if (progressBar && target) FillProgressBarByAmmount(target.Get());
            }
            lastFramePointerPos = currentPointerPos;
        }
        FIXED_STEP_WAIT();
    }
}

// Adds one step's share, so that a full period fills one target's part of the bar. With four
// targets, a 2 s period and a 0.02 s step, each call adds 0.02 / (2 * 4) = 0.0025, and 100 calls
// make a quarter.
void ItemDrag::FillProgressBarByAmmount(TargetConditionBase* target) {
    if (!progressBar || !target || targets.empty()) return;
    if (auto* timed = dynamic_cast<TargetCondition_FinishAfterPeriodOfTime*>(target))
        periodOfTime = timed->periodOfTime;
    else if (auto* window = dynamic_cast<TargetCondition_RightAmountOfTime*>(target))
        periodOfTime = window->maxTime;
    else
        periodOfTime = 0.0f;
    // A target without a period fills its share at once instead of dividing by zero.
    ammount = periodOfTime > 0.0f
                  ? platform::Time::fixedDeltaTime() / (periodOfTime * static_cast<float>(targets.size()))
                  : 1.0f / static_cast<float>(targets.size());
    progressBar->fillAmount += ammount;
}

platform::Sequence ItemDrag::FillProgressBarUpToAmmount(float level) {
    co_await platform::WaitForEndOfFrame();
    for (;;) {
        if (!progressBar) co_return;
        const float fill = progressBar->fillAmount;
        // The bar only rises here: a fill already at or above the level stays. The last step may
        // pass the level by less than 0.02.
        if (fill >= level || fill >= 1.0f) co_return;
        progressBar->fillAmount += 0.02f;
        FIXED_STEP_WAIT();
    }
}

// Calling it twice does no harm, as the second call finds no target. The subscription is removed
// through currentTarget, so the reset comes last; currentTargetIndex is kept for
// GoToTargetPosition.
void ItemDrag::DisconnectFromTarget() {
    if (!currentTarget) return;
    currentTarget->event_TargetDone.RemoveListener(this, "TargetDone");
    onTargetPlace = false;
    if (workSequence.Valid()) StopSequence(workSequence);
    workSequence = {};
    currentTarget.Reset();
}

void ItemDrag::TargetDone() {
    Log::Info("Target done");
    if (targetsToBeDone == 1)
        DisableAllIndicators();
    else if (currentTarget)
        ShowIndicator(currentTarget->sceneObject(), false);
    // Read before the disconnect below clears currentTarget. A target with countTarget off leaves
    // the count unchanged.
    if (currentTarget && currentTarget->countTarget) ++targetsDone;
    DisconnectFromTarget();
    // With targetsToBeDone at 2, the first counted target brings targetsDone to 1 and nothing
    // follows; the second makes them equal and finishes the item.
    if (targetsDone == targetsToBeDone && !itemDoneCalled) ItemDone();
}

void ItemDrag::ShowIndicator(platform::SceneObject& target, bool show) {
    platform::SceneObject* indicator = nullptr;
    // Only direct children are searched, and the first match is used.
    for (int i = 0; i < target.childCount() && !indicator; ++i)
        if (target.GetChild(i)->name == "Indicator") indicator = target.GetChild(i);
    if (!indicator) {
        Log::Warning(kNoIndicator);
        return;
    }
    indicator->SetActive(show);
}

void ItemDrag::DisableAllIndicators() {
    // Disabled targets are included, unlike in OnBeginDrag, so an indicator is also hidden when
    // its target was disabled during the drag.
    for (const auto& target : targets)
        if (target) ShowIndicator(target->sceneObject(), false);
}

void ItemDrag::DecreseTargetsToBeDone() {
    --targetsToBeDone;
    // Lowering the goal can finish the item without another contact: with 2 targets done, going
    // from 3 to 2 calls ItemDone.
    if (targetsToBeDone == targetsDone) ItemDone();
}

// Resets the conditions only; targetsDone and the item's lock are left to ItemReset. A target
// without a condition is logged and the rest are still reset.
void ItemDrag::ResetTargets() {
    for (size_t i = 0; i < targets.size(); ++i) {
        auto* condition = targets[i] ? targets[i]->GetComponent<TargetConditionBase>() : nullptr;
        if (condition)
            condition->TargetReset();
        else
            Log::Error("ItemDrag " + sceneObject().name + ": targets[" + std::to_string(i) +
                       "] has no TargetCondition component to reset");
    }
}

} // namespace game
