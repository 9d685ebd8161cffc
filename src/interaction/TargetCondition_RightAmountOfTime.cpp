/*
 * Judges a timed stay when the item leaves. TargetCondition adds up time and moves tgd_ from
 * UnderDone to DoneGood to OverDone, raising an event at each change. TargetEffects_Stop then
 * turns the state reached into done, fail or nothing. The state and its flags last for one visit,
 * while timer_ can carry over to the next.
 */
#include "interaction/TargetCondition_RightAmountOfTime.h"

#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/TypeBuilder.h"

namespace game {

REGISTER_TYPE(TargetCondition_RightAmountOfTime) {
    type.Base<TargetConditionBase>()
        .Field("minTime", &TargetCondition_RightAmountOfTime::minTime)
        .Field("maxTime", &TargetCondition_RightAmountOfTime::maxTime)
        .Field("event_BecameGoodDone", &TargetCondition_RightAmountOfTime::event_BecameGoodDone)
        .Field("event_BecameOverDone", &TargetCondition_RightAmountOfTime::event_BecameOverDone)
        .Field("event_TargetFail", &TargetCondition_RightAmountOfTime::event_TargetFail)
        .Method("ResetTimer", &TargetCondition_RightAmountOfTime::ResetTimer);
}

void TargetCondition_RightAmountOfTime::OnStart() {
    timer_ = 0.0f;
    tgd_ = ETargetDoneGood::UnderDone;
    if (effectTriggerEnum == EEffectTriggerEnum::OnTriggerEnter)
        platform::Log::Error("effectTriggerEnum should be set OnTriggerStay or OnRub for this effect");
}

void TargetCondition_RightAmountOfTime::TargetCondition(platform::Transform*) {
    timer_ += platform::Time::fixedDeltaTime();
    // Tested before minTime, so a timer already at the maximum never counts as good. With minTime
    // 2 and maxTime 4, exactly 2 is still under, anything above it is good, and 4 is over.
    if (timer_ >= maxTime) {
        // The timer keeps growing while the item stays; the flag keeps the event to once per
        // visit.
        if (overDoneFlag_) return;
        platform::Log::Info("OverDoned" + platform::FormatFloat(timer_));
        overDoneFlag_ = true;
        tgd_ = ETargetDoneGood::OverDone;
        event_BecameOverDone.Invoke();
    } else if (timer_ > minTime && !goodDoneFlag_) {
        platform::Log::Info("GoodDoned" + platform::FormatFloat(timer_));
        goodDoneFlag_ = true;
        tgd_ = ETargetDoneGood::DoneGood;
        event_BecameGoodDone.Invoke();
    }
}

void TargetCondition_RightAmountOfTime::TargetReset() {
    timer_ = 0.0f;
    SetOwnColliderEnabled(true);
    tgd_ = ETargetDoneGood::UnderDone;
    goodDoneFlag_ = overDoneFlag_ = false;
}

void TargetCondition_RightAmountOfTime::TargetEffects_Start() {
    platform::Log::Info("TargetEffects_Start");
    event_TargetTriggerEnter.Invoke();
}

void TargetCondition_RightAmountOfTime::TargetEffects_Stop() {
    event_TargetTriggerExit.Invoke();
    if (tgd_ == ETargetDoneGood::OverDone) {
        // Only a failed stay starts again from zero here. After a good or short one the time
        // remains until TargetReset or ResetTimer.
        timer_ = 0.0f;
        event_TargetFail.Invoke();
    } else if (tgd_ == ETargetDoneGood::DoneGood) {
        event_TargetDone.Invoke();
    }
    // Cleared after the outcome was read above, so the next visit can raise its events again.
    tgd_ = ETargetDoneGood::UnderDone;
    goodDoneFlag_ = overDoneFlag_ = false;
}

} // namespace game
