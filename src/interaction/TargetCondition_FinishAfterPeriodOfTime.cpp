/*
 * Counts fixed time steps of work and completes the target once periodOfTime is reached. OnStart
 * first adjusts the period to the trigger kind, then each TargetCondition call either adds a step
 * or finishes. After that, calls are ignored until TargetReset.
 */
#include "interaction/TargetCondition_FinishAfterPeriodOfTime.h"

#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/TypeBuilder.h"

namespace game {

REGISTER_TYPE(TargetCondition_FinishAfterPeriodOfTime) {
    type.Base<TargetConditionBase>()
        .Field("periodOfTime", &TargetCondition_FinishAfterPeriodOfTime::periodOfTime)
        .Field("event_targetCondition", &TargetCondition_FinishAfterPeriodOfTime::event_targetCondition);
}

void TargetCondition_FinishAfterPeriodOfTime::OnStart() {
    // Rubbing needs some time, so an unset period becomes 0.1 s. OnTriggerEnter below drops any
    // authored period, so its first call completes.
    if (effectTriggerEnum == EEffectTriggerEnum::OnRub && periodOfTime == 0.0f) periodOfTime = 0.1f;
    if (effectTriggerEnum == EEffectTriggerEnum::OnTriggerEnter) periodOfTime = 0.0f;
}

void TargetCondition_FinishAfterPeriodOfTime::TargetCondition(platform::Transform*) {
    if (targetDone_) return;
    // The call that fills the timer does not finish yet: with a period of 0.1 and steps of 0.05,
    // calls one and two add time and call three completes.
    if (timer_ < periodOfTime) {
        timer_ += platform::Time::fixedDeltaTime();
        event_targetCondition.Invoke();
        return;
    }
    event_TargetDone.Invoke();
    targetDone_ = true;
    SetOwnColliderEnabled(false);
}

void TargetCondition_FinishAfterPeriodOfTime::TargetReset() {
    timer_ = 0.0f;
    targetDone_ = false;
    SetOwnColliderEnabled(true);
}

void TargetCondition_FinishAfterPeriodOfTime::TargetEffects_Start() {
    platform::Log::Info("TargetEffects_Start");
    event_TargetTriggerEnter.Invoke();
}

void TargetCondition_FinishAfterPeriodOfTime::TargetEffects_Stop() {
    platform::Log::Info("TargetEffects_Stop");
    event_TargetTriggerExit.Invoke();
}

} // namespace game
