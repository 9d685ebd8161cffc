#pragma once

#include "interaction/TargetConditionBase.h"

namespace game {

// Done only when the item leaves after a stay above `minTime` and below `maxTime`; a stay that
// reaches `maxTime` fails on leaving and clears the timer; a short one keeps its time for the next
// visit. It never disables its collider.
class TargetCondition_RightAmountOfTime : public TargetConditionBase {
public:
    float minTime = 0.0f, maxTime = 0.0f; // seconds
    platform::CallbackList<> event_BecameGoodDone;
    platform::CallbackList<> event_BecameOverDone;
    platform::CallbackList<> event_TargetFail;

    void OnStart() override;
    void TargetCondition(platform::Transform* item) override;
    void TargetReset() override;
    void TargetEffects_Start() override;
    void TargetEffects_Stop() override;
    void ResetTimer() { timer_ = 0.0f; }

    float timer() const { return timer_; }
    ETargetDoneGood tgd() const { return tgd_; }

private:
    float timer_ = 0.0f;
    ETargetDoneGood tgd_ = ETargetDoneGood::UnderDone;
    bool goodDoneFlag_ = false;
    bool overDoneFlag_ = false;
};

} // namespace game
